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
    request.title = Localization::text("Photos");
    request.startFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.sidebarFolders = {QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                              QStandardPaths::writableLocation(QStandardPaths::MoviesLocation),
                              QStandardPaths::writableLocation(QStandardPaths::HomeLocation)};
    request.mimeTypes = {QStringLiteral("image/*"), QStringLiteral("video/*")};
    QPointer<MediaPicker> self(this);
    platform::ui::FileDialog::open(request, m_delegate.pickerParent(), [self](std::optional<QUrl> url) {
        if (self && url)
            self->take(*url);
    });
}

void MediaPicker::take(const QUrl& url)
{
    PickedFileCopy::take(url, this, [this](const QUrl& copied) { m_delegate.didPickFile(copied, QStringLiteral("photos")); });
}

} // namespace vellumin
