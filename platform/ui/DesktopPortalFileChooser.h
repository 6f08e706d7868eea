#pragma once

#include "platform/ui/FileDialog.h"

#include <QObject>
#include <QVariantMap>

namespace platform::ui {

// One open-file request to the desktop portal (org.freedesktop.portal.FileChooser) over the session
// bus. It deletes itself once the portal answers or the call fails.
class DesktopPortalFileChooser : public QObject {
    Q_OBJECT
public:
    explicit DesktopPortalFileChooser(FileDialog::Completion completion);
    // True when a portal with a file chooser is on the session bus.
    static bool isAvailable();
    static void open(const FileDialogRequest& request, QWidget* parent, FileDialog::Completion completion);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    void start(const FileDialogRequest& request, QWidget* parent);
    void finish(const QList<QUrl>& urls);

    FileDialog::Completion m_completion;
    QString m_requestPath;
};

} // namespace platform::ui
