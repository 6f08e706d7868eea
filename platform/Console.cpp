/*
 * Writes text in the local encoding to standard error; one mutex spans the text and its newline,
 * so lines from several threads do not mix.
 */
#include "platform/Console.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::atomic<bool> gEnabled{true};
std::mutex gMutex;
} // namespace

void Console::line(const QString& text)
{
    if (!gEnabled)
        return;
    const QByteArray bytes = text.toLocal8Bit();
    const std::lock_guard lock(gMutex);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

void Console::setEnabled(bool enabled)
{
    gEnabled = enabled;
}

} // namespace platform
