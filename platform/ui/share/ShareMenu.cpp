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

ShareMenu::Performer& performer()
{
    static ShareMenu::Performer instance;
    return instance;
}

QPointer<ShareMenu>& current()
{
    static QPointer<ShareMenu> instance;
    return instance;
}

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
    call << QString() << QVariant::fromValue(descriptor) << options;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool showInFileManager(const QUrl& item)
{
    if (hasService(QStringLiteral("org.freedesktop.FileManager1"))) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("/org/freedesktop/FileManager1"),
                                                           QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("ShowItems"));
        call << QStringList{item.toString(QUrl::FullyEncoded)} << QString();
        if (QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return UrlOpener::open(QUrl::fromLocalFile(QFileInfo(item.toLocalFile()).absolutePath()));
}

} // namespace

ShareMenu::ShareMenu(QUrl item, QString subject, QWidget* parent)
    : QMenu(parent)
    , m_item(std::move(item))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("share_menu"));
    setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char*, QString> entries[] = {
        {kOpenWith, tr("Open With…")}, {kShowInFolder, tr("Show in Folder")}, {kCopy, tr("Copy")},
        {kSaveAs, tr("Save As…")}, {kEmail, tr("Send by Email")}};
    for (const auto& [activity, title] : entries) {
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
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible())
            hide();
    });
}

ShareMenu::~ShareMenu()
{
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
    const bool done = performer() ? performer()(activity, m_item, m_subject, owner) : perform(activity, m_item, m_subject, owner);
    finishOnce(activity, done);
}

void ShareMenu::finishOnce(const QString& activity, bool completed)
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(activity, completed);
}

void ShareMenu::setPerformerForTesting(Performer fn)
{
    performer() = std::move(fn);
}

bool ShareMenu::perform(const QString& activity, const QUrl& item, const QString& subject, QWidget* parent)
{
    const QString path = item.toLocalFile();
    if (activity == QLatin1String(kOpenWith))
        return openWithPortal(path) || UrlOpener::open(item);
    if (activity == QLatin1String(kShowInFolder))
        return showInFileManager(item);
    if (activity == QLatin1String(kCopy)) {
        copyToClipboard(item);
        return true;
    }
    if (activity == QLatin1String(kSaveAs)) {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
                              QFileInfo(path).fileName();
        const QString target = QFileDialog::getSaveFileName(parent, tr("Save As"), start);
        return !target.isEmpty() && copyItem(path, target);
    }
    if (activity == QLatin1String(kEmail)) {
        // xdg-email takes only files; a folder goes as its address in the body.
        QStringList arguments{QStringLiteral("--subject"), subject};
        if (QFileInfo(path).isDir())
            arguments << QStringLiteral("--body") << item.toString();
        else
            arguments << QStringLiteral("--attach") << path;
        return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
    }
    return false;
}

void ShareMenu::copyToClipboard(const QUrl& item)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({item});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + item.toEncoded());
    data->setText(item.toLocalFile());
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
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString to = target + QLatin1Char('/') + QDir(source).relativeFilePath(entry);
        if (it.fileInfo().isDir() ? !QDir().mkpath(to) : !QFile::copy(entry, to))
            return false;
    }
    return true;
}

} // namespace platform::ui
