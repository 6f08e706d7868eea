/*
 * Opens a file dialog and returns the chosen URLs through a completion. open() tries three routes
 * in order: a replacement chooser if one is set, the desktop portal if it is running, and
 * otherwise Qt's own dialog. For Qt's dialog, MIME patterns are first turned into file name globs
 * by nameFilters().
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/DesktopPortalFileChooser.h"
#include "platform/ui/Window.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>

namespace platform::ui {

namespace {

// The preferred size of Qt's dialog, reduced on small screens.
constexpr QSize kChooserSize(900, 600);

FileDialog::Chooser& chooser()
{
    static FileDialog::Chooser instance;
    return instance;
}

bool matches(const QMimeType& type, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        if (pattern.endsWith(QLatin1String("/*"))) {
            if (type.name().startsWith(pattern.chopped(1)))
                return true;
        } else if (type.inherits(pattern)) {
            return true;
        }
    }
    return false;
}

} // namespace

void FileDialog::setChooser(Chooser replacement)
{
    chooser() = std::move(replacement);
}

void FileDialog::open(const FileDialogRequest& request, QWidget* parent, Completion completion)
{
    // A replacement takes the whole request, and neither the portal nor Qt is consulted.
    if (chooser()) {
        chooser()(request, parent, std::move(completion));
        return;
    }
    if (portalRuns())
        openWithPortal(request, parent, std::move(completion));
    else
        openWithQt(request, parent, std::move(completion));
}

QStringList FileDialog::nameFilters(const QString& label, const QStringList& mimeTypes)
{
    // No types means no restriction, so no filter is made.
    if (mimeTypes.isEmpty())
        return {};
    QStringList globs;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
        if (!matches(type, mimeTypes))
            continue;
        for (const QString& glob : type.globPatterns()) {
            // Several types can claim the same suffix; each glob is listed once.
            if (!globs.contains(glob))
                globs << glob;
        }
    }
    globs.sort();
    // The globs *.png and *.jpg under the label "Images" give "Images (*.jpg *.png)".
    return {QStringLiteral("%1 (%2)").arg(label, globs.join(QLatin1Char(' ')))};
}

void FileDialog::openWithQt(const FileDialogRequest& request, QWidget* parent, Completion completion)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, request.startFolder);
    dialog->setObjectName(QStringLiteral("file_dialog"));
    dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Keeps to Qt's widget dialog, which the side bar places and the size set below are meant for.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (!request.sidebarFolders.isEmpty()) {
        QList<QUrl> places;
        for (const QString& folder : request.sidebarFolders)
            places << QUrl::fromLocalFile(folder);
        dialog->setSidebarUrls(places);
    }
    const QStringList filters = nameFilters(request.title, request.mimeTypes);
    // The second entry lets the user reach files whose suffix the MIME database doesn't list for
    // these types.
    if (!filters.isEmpty())
        dialog->setNameFilters(filters + QStringList{QFileDialog::tr("All files (*)")});
    // Qt's own size cuts the name, size and date columns; a desktop file chooser's is larger, within the
    // screen the window is on.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Nine tenths of the available area is the limit: on 800 x 600 the dialog gets 720 x 540,
    // while on 1920 x 1080 it keeps its 900 x 600.
    const QSize room = screen ? screen->availableSize() * 9 / 10 : kChooserSize;
    dialog->resize(kChooserSize.boundedTo(room));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // From here the dialog deletes itself on closing, so the smart pointer has to let go.
    QFileDialog* shown = dialog.release();
    // Qt's own dialog emits urlSelected only when it stands for a native one: the accepted selection
    // is read once it closes, whichever way it was accepted (Open, Enter, a double click).
    QObject::connect(shown, &QFileDialog::finished, shown, [shown, completion](int result) {
        completion(result == QDialog::Accepted ? shown->selectedUrls() : QList<QUrl>{});
    });
    // When the window's content is about to be replaced, the dialog is rejected, and the handler
    // above then answers with an empty list.
    if (auto* window = qobject_cast<Window*>(parent ? parent->window() : nullptr))
        QObject::connect(window, &Window::rootWillBeReplaced, shown, &QDialog::reject);
    // Returns at once; the result comes through the finished signal.
    shown->open();
}

bool FileDialog::portalRuns()
{
    return DesktopPortalFileChooser::isAvailable();
}

void FileDialog::openWithPortal(const FileDialogRequest& request, QWidget* parent, Completion completion)
{
    DesktopPortalFileChooser::open(request, parent, std::move(completion));
}

} // namespace platform::ui
