/*
 * Brings files of any type into the store and reports the copies to the delegate as a "files"
 * pick. Dialog results and files handed in directly meet in takeAll(), which sends a lone URL
 * through take() and more through a batch copy. The folder of the last dialog pick is shared by
 * all pickers for as long as the process runs.
 */
#include "app/screens/input/DocumentPicker.h"

#include "app/core/Localization.h"
#include "app/screens/input/PickedFileCopy.h"
#include "platform/ui/FileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace vellumin {

namespace {

QString& rememberedFolder()
{
    static QString folder;
    return folder;
}

} // namespace

DocumentPicker::DocumentPicker(DocumentPickerProtocol& delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{
}

QString DocumentPicker::lastFolder()
{
    // The remembered folder may have been removed since, so it is checked again at each use.
    const QString folder = rememberedFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void DocumentPicker::present()
{
    platform::ui::FileDialogRequest request;
    request.multiple = true;
    request.title = Localization::text("Files");
    request.startFolder = lastFolder();
    QPointer<DocumentPicker> self(this);
    platform::ui::FileDialog::open(request, m_delegate.pickerParent(), [self](const QList<QUrl>& urls) {
        if (!self || urls.isEmpty())
            return;
        if (urls.first().isLocalFile())
            rememberedFolder() = QFileInfo(urls.first().toLocalFile()).absolutePath();
        self->takeAll(urls);
    });
}

void DocumentPicker::takeAll(const QList<QUrl>& urls)
{
    if (urls.size() == 1) {
        take(urls.first());
        return;
    }
    // The number of copies decides the callback, not the number of URLs: three URLs that yield one
    // copy are reported as a single file.
    PickedFileCopy::takeAll(urls, this, [this](const QList<QUrl>& copies) {
        if (copies.size() == 1)
            m_delegate.didPickFile(copies.first(), QStringLiteral("files"));
        else
            m_delegate.didPickFiles(copies, QStringLiteral("files"));
    });
}

void DocumentPicker::take(const QUrl& url)
{
    // A URL ending in "a.pdf?x=1" is copied as "a.pdf"; the original is used only if stripping
    // leaves an invalid URL.
    const QUrl plain = url.adjusted(QUrl::RemoveQuery);
    const QUrl source = plain.isValid() ? plain : url;
    PickedFileCopy::take(source, this, [this](const QUrl& copied) { m_delegate.didPickFile(copied, QStringLiteral("files")); });
}

} // namespace vellumin
