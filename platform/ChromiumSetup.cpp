/*
 * Keeps one callback in a function-local static, which beforeLoad() takes out and runs;
 * setBeforeFirstLoad() therefore has to come first.
 */
#include "platform/ChromiumSetup.h"

#include <utility>

namespace platform {

namespace {
std::function<void()>& preparation()
{
    static std::function<void()> prepare;
    return prepare;
}
} // namespace

void ChromiumSetup::setBeforeFirstLoad(std::function<void()> prepare)
{
    preparation() = std::move(prepare);
}

void ChromiumSetup::beforeLoad()
{
    // The slot is emptied before the call, so a nested beforeLoad() finds nothing to run.
    if (const auto prepare = std::exchange(preparation(), nullptr))
        prepare();
}

} // namespace platform
