#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace platform::ui {

// What a source asks of the file dialog: one file or several, starting in a folder, of some kinds.
struct FileDialogRequest {
    QString title;
    QString startFolder;
    // Places offered beside the start folder, where the dialog has a side bar.
    QStringList sidebarFolders;
    // MIME type patterns ("image/*", "audio/*"); empty: any file.
    QStringList mimeTypes;
    bool multiple = false;
};

// The desktop's open-file dialog: the desktop portal's when one runs on the session bus, Qt's own
// otherwise. The answer arrives later on the main thread; an empty list when cancelled.
class FileDialog {
public:
    using Completion = std::function<void(const QList<QUrl>&)>;
    using Chooser = std::function<void(const FileDialogRequest&, QWidget* parent, Completion)>;

    static void open(const FileDialogRequest& request, QWidget* parent, Completion completion);

    // Replaces every dialog until reset with an empty chooser (tests answer with a chosen path).
    static void setChooser(Chooser chooser);

    // The name filters Qt's dialog shows for MIME patterns: one entry listing every known suffix.
    static QStringList nameFilters(const QString& label, const QStringList& mimeTypes);

    // Qt's own dialog, whatever the session offers: the fallback where no portal runs.
    static void openWithQt(const FileDialogRequest& request, QWidget* parent, Completion completion);

private:
    static bool portalRuns();
    static void openWithPortal(const FileDialogRequest& request, QWidget* parent, Completion completion);
};

} // namespace platform::ui
