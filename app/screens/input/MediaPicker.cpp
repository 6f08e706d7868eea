/*
 * Asks for images and videos in a file dialog and hands the delegate copies from the store, not
 * the files chosen. One pick goes through take to didPickFile, several go through
 * PickedFileCopy::takeAll to didPickFiles, and both report "photos" as the source.
 */
#include "app/screens/input/MediaPicker.h"

#include "app/core/Localization.h"
#include "app/screens/input/PickedFileCopy.h"
#include "platform/ui/FileDialog.h"

#include <QPointer>
#include <QStandardPaths>

namespace vellumin {

MediaPicker::MediaPicker(MediaPickerProtocol& delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{
}

void MediaPicker::present()
{
    platform::ui::FileDialogRequest request;
    request.multiple = true;
    request.title = Localization::text("Photos");
    request.startFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.sidebarFolders = {QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                              QStandardPaths::writableLocation(QStandardPaths::MoviesLocation),
                              QStandardPaths::writableLocation(QStandardPaths::HomeLocation)};
    request.mimeTypes = {QStringLiteral("image/*"), QStringLiteral("video/*")};
    // The picker may be destroyed before the dialog answers, so its callback holds a QPointer and
    // tests it. An empty list changes nothing.
    QPointer<MediaPicker> self(this);
    platform::ui::FileDialog::open(request, m_delegate.pickerParent(), [self](const QList<QUrl>& urls) {
        if (!self || urls.isEmpty())
            return;
        if (urls.size() == 1) {
            self->take(urls.first());
            return;
        }
        PickedFileCopy::takeAll(urls, self, [self](const QList<QUrl>& copies) {
            if (self)
                self->m_delegate.didPickFiles(copies, QStringLiteral("photos"));
        });
    });
}

void MediaPicker::take(const QUrl& url)
{
    // A bare this is enough here: it is also the context, and the answer is dropped once the
    // context is gone.
    PickedFileCopy::take(url, this, [this](const QUrl& copied) { m_delegate.didPickFile(copied, QStringLiteral("photos")); });
}

} // namespace vellumin
