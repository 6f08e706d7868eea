/*
 * Sorts an item by its MIME type and shows it in a preview window where the kind allows, falling
 * back to the desktop's default application when the kind has no preview or the window ends up
 * without content.
 */
#include "platform/ui/preview/FilePreview.h"

#include "platform/ui/UrlOpener.h"
#include "platform/ui/preview/PreviewWindow.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace platform::ui {

FilePreview::Kind FilePreview::kindOf(const QUrl& item)
{
    const QFileInfo info(item.toLocalFile());
    if (!item.isLocalFile() || !info.exists())
        return Kind::other;
    if (info.isDir())
        return Kind::folder;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (type.name() == QStringLiteral("application/pdf"))
        return Kind::pdf;
    // SVG is not treated as an image; it goes on to the tests below.
    if (type.name().startsWith(QStringLiteral("image/")) && type.name() != QStringLiteral("image/svg+xml"))
        return Kind::image;
    // Inheritance also catches types derived from plain text, such as source code.
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::text;
    if (type.name().startsWith(QStringLiteral("audio/")) || type.name().startsWith(QStringLiteral("video/")))
        return Kind::media;
    return Kind::other;
}

QString FilePreview::defaultApplication(const QUrl& item)
{
    const QFileInfo info(item.toLocalFile());
    const QString mime = info.isDir() ? QStringLiteral("inode/directory") : QMimeDatabase().mimeTypeForFile(info).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    // Blocks the caller for up to three seconds; a timeout, a failed start or a non-zero exit
    // counts as no application.
    if (!query.waitForFinished(3000) || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

bool FilePreview::present(const QUrl& item, QWidget* parent)
{
    const Kind kind = kindOf(item);
    if (kind == Kind::image || kind == Kind::pdf || kind == Kind::text || kind == Kind::media) {
        auto window = std::make_unique<PreviewWindow>(item, parent ? parent->window() : nullptr);
        if (window->isShowingContent()) {
            // From here the window frees itself on closing; one without content is destroyed at
            // the end of this block instead.
            window.release()->show();
            return true;
        }
    }
    // An address that is not a local file has an empty path here and is refused.
    if (!QFileInfo::exists(item.toLocalFile()) || defaultApplication(item).isEmpty())
        return false;
    return UrlOpener::open(item);
}

} // namespace platform::ui
