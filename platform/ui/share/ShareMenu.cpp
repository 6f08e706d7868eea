/*
 * Builds a popup menu of share actions and carries out the chosen one through D-Bus, file dialogs,
 * the clipboard or a mail helper process. A triggered entry passes its activity string to
 * choose(), which runs the replacement performer if one is set and perform() otherwise, then hands
 * the result to finishOnce(). Dismissal and destruction end in finishOnce() too, and m_finished
 * lets only the first of these calls emit the signal. The performer and the pointer to the current
 * menu are process-wide, kept in function-local statics.
 */
#include "platform/ui/share/ShareMenu.h"

#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace platform::ui {

namespace {

// An empty function is the normal state here and makes choose() fall back to perform().
ShareMenu::Performer& performer()
{
    static ShareMenu::Performer instance;
    return instance;
}

// The QPointer resets itself when the menu is destroyed, so presented() then gives null instead of
// a dangling pointer.
QPointer<ShareMenu>& current()
{
    static QPointer<ShareMenu> instance;
    return instance;
}

// Tells whether the name has an owner on the session bus right now. The connection is tested first
// because interface() is null without one.
bool hasService(const QString& name)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(name).value();
}

// The portal's application chooser for the file.
bool openWithPortal(const QString& path)
{
    if (!hasService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return false;
    // The portal takes an open descriptor, not a path. O_CLOEXEC keeps it from being inherited by
    // processes started meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd); // the descriptor object holds its own copy
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.OpenURI"),
                                                       QStringLiteral("OpenFile"));
    QVariantMap options{{QStringLiteral("ask"), true}};
    // The arguments must keep the order OpenFile declares: parent window, descriptor, options. The
    // "ask" option requests the chooser even where a default application is set.
    call << QString() << QVariant::fromValue(descriptor) << options;
    // Blocks for up to 5000 ms. A reply means that the portal took the request, not that the user
    // picked an application; an error or timeout gives false, and perform() then tries UrlOpener.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// A copy of each item in the folder under a name nothing there has ("Song-1.mp3" beside "Song.mp3").
bool copyInto(const QList<QUrl>& items, const QString& folder)
{
    bool all = true;
    for (const QUrl& item : items) {
        const QFileInfo source(item.toLocalFile());
        // A folder's whole name is its base, since a dot there starts no extension: a second
        // "v1.2" becomes "v1.2-1", while a second file "a.tar.gz" becomes "a.tar-1.gz".
        const QString base = source.isDir() ? source.fileName() : source.completeBaseName();
        const QString suffix = source.isDir() || source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
        QString target = folder + QLatin1Char('/') + source.fileName();
        // The first free number wins: with "Song.mp3" and "Song-1.mp3" present, n = 2 gives
        // "Song-2.mp3". Earlier copies count as well, so two sources with the same file name get
        // different targets.
        for (int n = 1; QFileInfo::exists(target); ++n)
            target = folder + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(n) + suffix;
        // copyItem() stands left of && so that it runs even after an earlier failure: one failed
        // item makes the result false but does not stop the rest.
        all = ShareMenu::copyItem(source.filePath(), target) && all;
    }
    return all;
}

// Falls back to opening the first item's parent folder when the file manager service is absent or
// its call fails. The list must not be empty, which perform() checks beforehand.
bool showInFileManager(const QList<QUrl>& items)
{
    if (hasService(QStringLiteral("org.freedesktop.FileManager1"))) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("/org/freedesktop/FileManager1"),
                                                           QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("ShowItems"));
        QStringList uris;
        for (const QUrl& item : items)
            uris << item.toString(QUrl::FullyEncoded);
        call << uris << QString();
        if (QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return UrlOpener::open(QUrl::fromLocalFile(QFileInfo(items.first().toLocalFile()).absolutePath()));
}

} // namespace

ShareMenu::ShareMenu(QUrl item, QString subject, QWidget* parent)
    : ShareMenu(QList<QUrl>{std::move(item)}, std::move(subject), parent)
{
}

ShareMenu::ShareMenu(QList<QUrl> items, QString subject, QWidget* parent)
    : QMenu(parent)
    , m_items(std::move(items))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("share_menu"));
    // This acts on close(), not on hide(), which is why the aboutToHide handler below calls
    // close() itself.
    setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char*, QString> entries[] = {
        {kOpenWith, tr("Open With…")}, {kShowInFolder, tr("Show in Folder")}, {kCopy, tr("Copy")},
        {kSaveAs, tr("Save As…")}, {kEmail, tr("Send by Email")}};
    for (const auto& [activity, title] : entries) {
        // Both sides are pointers, so this compares addresses, not text. It matches because the
        // table holds the very array kOpenWith.
        if (m_items.size() > 1 && activity == kOpenWith)
            continue;
        QAction* entry = addAction(title);
        const QString type = QString::fromLatin1(activity);
        entry->setObjectName(QStringLiteral("share_") + type);
        entry->setData(type);
        connect(entry, &QAction::triggered, this, [this, type] { choose(type); });
    }
    connect(this, &QMenu::aboutToHide, this, [this] {
        // A chosen entry triggers after the menu hides: wait one turn before calling it dismissed.
        QTimer::singleShot(0, this, [this] {
            finishOnce(QString(), false);
            close();
        });
    });
    // hide() emits aboutToHide, so leaving the application runs the same dismissal path as a click
    // outside the menu.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible())
            hide();
    });
}

ShareMenu::~ShareMenu()
{
    // Covers a menu destroyed without being closed, for example along with its parent. After an
    // earlier report this does nothing.
    finishOnce(QString(), false);
}

ShareMenu* ShareMenu::presented()
{
    return current().data();
}

void ShareMenu::present(QWidget* anchor)
{
    current() = this;
    // A menu of a screen that a new stack replaces goes with it.
    if (auto* window = qobject_cast<Window*>(parentWidget() ? parentWidget()->window() : nullptr))
        connect(window, &Window::rootWillBeReplaced, this, &QMenu::hide);
    // The menu flips above the anchor when it would pass the bottom of the usable screen area. For
    // an anchor at y 1000, 30 high, and a menu 200 high on an area ending at 1079, 1030 + 200 is
    // too low, so it opens at 800.
    QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    if (anchor && anchor->screen()) {
        const QRect area = anchor->screen()->availableGeometry();
        if (at.y() + sizeHint().height() > area.bottom())
            at = anchor->mapToGlobal(QPoint(0, -sizeHint().height()));
    }
    popup(at);
}

QAction* ShareMenu::action(const QString& activity) const
{
    for (QAction* entry : actions()) {
        if (entry->data().toString() == activity)
            return entry;
    }
    return nullptr;
}

void ShareMenu::choose(const QString& activity)
{
    QWidget* owner = parentWidget();
    const bool done = performer() ? performer()(activity, m_items, m_subject, owner) : perform(activity, m_items, m_subject, owner);
    finishOnce(activity, done);
}

void ShareMenu::finishOnce(const QString& activity, bool completed)
{
    if (m_finished)
        return;
    // Set before the signal goes out, so a slot that closes or deletes the menu cannot cause a
    // second report.
    m_finished = true;
    Q_EMIT finished(activity, completed);
}

void ShareMenu::setPerformerForTesting(Performer fn)
{
    performer() = std::move(fn);
}

bool ShareMenu::perform(const QString& activity, const QList<QUrl>& items, const QString& subject, QWidget* parent)
{
    if (items.isEmpty())
        return false;
    const QString path = items.first().toLocalFile();
    if (activity == QLatin1String(kOpenWith))
        return openWithPortal(path) || UrlOpener::open(items.first());
    if (activity == QLatin1String(kShowInFolder))
        return showInFileManager(items);
    if (activity == QLatin1String(kCopy)) {
        copyToClipboard(items);
        return true;
    }
    if (activity == QLatin1String(kSaveAs)) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (items.size() > 1) {
            const QString folder = QFileDialog::getExistingDirectory(parent, tr("Save To Folder"), documents);
            return !folder.isEmpty() && copyInto(items, folder);
        }
        const QString target = QFileDialog::getSaveFileName(parent, tr("Save As"), documents + QLatin1Char('/') + QFileInfo(path).fileName());
        return !target.isEmpty() && copyItem(path, target);
    }
    if (activity == QLatin1String(kEmail)) {
        // xdg-email takes only files; a folder goes as its address in the body.
        QStringList arguments{QStringLiteral("--subject"), subject};
        QStringList folders;
        for (const QUrl& item : items) {
            if (QFileInfo(item.toLocalFile()).isDir())
                folders << item.toString();
            else
                arguments << QStringLiteral("--attach") << item.toLocalFile();
        }
        if (!folders.isEmpty())
            arguments << QStringLiteral("--body") << folders.join(QLatin1Char('\n'));
        // True means that the helper process started; whether a message is sent is not known here.
        return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
    }
    return false;
}

void ShareMenu::copyToClipboard(const QList<QUrl>& items)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(items);
    QByteArray gnome = "copy";
    QStringList paths;
    for (const QUrl& item : items) {
        gnome += '\n' + item.toEncoded();
        paths << item.toLocalFile();
    }
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    data->setText(paths.join(QLatin1Char('\n')));
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool ShareMenu::copyItem(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    if (QFileInfo::exists(target))
        return false;
    if (!from.isDir())
        return QFile::copy(source, target);
    if (!QDir().mkpath(target))
        return false;
    // Without the Hidden flag dot-files would be left out of the copy. Each entry keeps its place
    // below the source: "/a/x/y.txt" copied from "/a" to "/b" lands at "/b/x/y.txt".
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString to = target + QLatin1Char('/') + QDir(source).relativeFilePath(entry);
        // The first failure ends the copy, and what was copied up to then stays at the target.
        if (it.fileInfo().isDir() ? !QDir().mkpath(to) : !QFile::copy(entry, to))
            return false;
    }
    return true;
}

} // namespace platform::ui
