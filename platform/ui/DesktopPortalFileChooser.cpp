/*
 * Asks the desktop portal for files over D-Bus and hands the chosen URLs to a completion. open()
 * creates an object that owns itself; start() subscribes to the request's Response signal and then
 * sends OpenFile without blocking. The answer comes in two stages: the call's reply only says
 * whether the request was accepted, and the later signal carries the choice. A failed call and a
 * received signal both end in finish(), which answers the completion and schedules the deletion.
 */
#include "platform/ui/DesktopPortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QWidget>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's filter: a name and (kind, pattern) pairs, kind 1 for a MIME type.
struct PortalFilter {
    QString name;
    QList<QPair<uint, QString>> patterns;
};
using PortalFilters = QList<PortalFilter>;

// Writes the D-Bus structure (sa(us)): a name, then an array of number and string pairs. The order
// and nesting are the wire format, so operator>> has to read them in just the same way.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter)
{
    argument.beginStructure();
    argument << filter.name;
    // The element type is given up front because the array's signature is needed even when there
    // are no patterns.
    argument.beginArray(qMetaTypeId<QPair<uint, QString>>());
    for (const auto& pattern : filter.patterns) {
        argument.beginStructure();
        argument << pattern.first << pattern.second;
        argument.endStructure();
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter)
{
    argument.beginStructure();
    argument >> filter.name;
    argument.beginArray();
    // Drops whatever the target held, so that it ends up with just the patterns read.
    filter.patterns.clear();
    while (!argument.atEnd()) {
        QPair<uint, QString> pattern;
        argument.beginStructure();
        argument >> pattern.first >> pattern.second;
        argument.endStructure();
        filter.patterns << pattern;
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalFilter)

namespace platform::ui {

bool DesktopPortalFileChooser::isAvailable()
{
    // Asks whether the portal's name has an owner on the bus at this moment. A failed query yields
    // false, like a missing bus.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kService).value();
}

void DesktopPortalFileChooser::open(const FileDialogRequest& request, QWidget* parent, FileDialog::Completion completion)
{
    auto chooser = std::make_unique<DesktopPortalFileChooser>(std::move(completion));
    chooser.release()->start(request, parent); // deletes itself in finish()
}

DesktopPortalFileChooser::DesktopPortalFileChooser(FileDialog::Completion completion)
    : m_completion(std::move(completion))
{
    // The pair, the filter and the list of filters each need their own registration, since Qt
    // looks up the D-Bus signature at each level of nesting. It has to be done before start() puts
    // the filters into a call.
    qDBusRegisterMetaType<QPair<uint, QString>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<PortalFilters>();
}

void DesktopPortalFileChooser::start(const FileDialogRequest& request, QWidget* parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The random number keeps requests that are open together on separate paths, so neither hears
    // the other's answer.
    const QString token = QStringLiteral("vellumin%1").arg(QRandomGenerator::global()->generate());
    // Subscribe before asking, at the path the portal will use, so that no answer is missed.
    QString sender = bus.baseService().mid(1);
    // The portal builds the path from the caller's bus name without its colon and with dots as
    // underscores: ":1.42" becomes "1_42", and the path ends in /request/1_42/ plus the token.
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPath = QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token);
    // The slot is matched by its text at run time, so a change to onResponse()'s parameters has to
    // be made here and in finish() as well.
    bus.connect(kService, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                SLOT(onResponse(uint, QVariantMap)));

    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("multiple"), request.multiple);
    options.insert(QStringLiteral("modal"), true);
    // The portal expects the folder as bytes with a closing zero, so "/tmp" is sent as five bytes.
    if (!request.startFolder.isEmpty())
        options.insert(QStringLiteral("current_folder"), request.startFolder.toUtf8() + '\0');
    if (!request.mimeTypes.isEmpty()) {
        PortalFilter filter{request.title, {}};
        for (const QString& type : request.mimeTypes)
            filter.patterns << qMakePair(1u, type);
        options.insert(QStringLiteral("filters"), QVariant::fromValue(PortalFilters{filter}));
    }
    // The parent's window id is sent in hexadecimal, 42 as "x11:2a", so that the portal can tie
    // its dialog to that window.
    QString window;
    if (parent && parent->window())
        window = QStringLiteral("x11:%1").arg(parent->window()->winId(), 0, 16);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.portal.FileChooser"),
                                                       QStringLiteral("OpenFile"));
    call << window << request.title << options;
    auto* watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call), this).release();
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // Success needs no action here, as the choice is still to come through onResponse().
        QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError())
            finish({});
    });
}

void DesktopPortalFileChooser::onResponse(uint response, const QVariantMap& results)
{
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    QList<QUrl> chosen;
    // Zero means the user confirmed; with any other code the list stays empty, which callers read
    // as cancelled.
    if (response == 0) {
        for (const QString& uri : uris)
            chosen << QUrl(uri);
    }
    finish(chosen);
}

void DesktopPortalFileChooser::finish(const QList<QUrl>& urls)
{
    QDBusConnection::sessionBus().disconnect(kService, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                                             QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    if (m_completion) {
        // The completion is moved out and the member cleared before the call, so a second finish()
        // cannot answer twice.
        auto completion = std::move(m_completion);
        m_completion = nullptr;
        completion(urls);
    }
    // Deferred because finish() runs inside this object's own slot or lambda.
    deleteLater();
}

} // namespace platform::ui
