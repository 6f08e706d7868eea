/*
 * Lets an address through only if it is valid and its scheme is on a short list, then gives it to
 * the installed handler or, without one, to the desktop.
 */
#include "platform/ui/UrlOpener.h"

#include <QDesktopServices>

namespace platform::ui {

namespace {

std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> instance;
    return instance;
}

} // namespace

bool UrlOpener::canOpen(const QUrl& url)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                        QStringLiteral("file")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool UrlOpener::open(const QUrl& url)
{
    // Checked before the handler, so a test handler never receives a refused address.
    if (!canOpen(url))
        return false;
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandlerForTesting(std::function<bool(const QUrl&)> fn)
{
    handler() = std::move(fn);
}

} // namespace platform::ui
