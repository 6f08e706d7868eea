/*
 * Turns a notification request into a single-shot timer that sends a Notify call over the session
 * bus when it is due. Pending timers are kept by identifier so that they can be cancelled
 * together, and as children of this object they end with it. Both ways of showing build the same
 * message; they differ in whether they wait for the answer.
 */
#include "platform/desktop/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <QVariantMap>

namespace platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent)
{
}

void DesktopNotifications::requestAuthorization(std::function<void(bool granted)> completion)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The order matters: the bus interface is asked only once the connection is known to stand.
    // The completion runs before this method returns.
    const bool granted = bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
    completion(granted);
}

void DesktopNotifications::add(const NotificationRequest& request)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // A due time already past gives 0, so the request is shown on the next turn of the event loop.
    const qint64 wait = std::max<qint64>(0, QDateTime::currentDateTime().msecsTo(request.due));
    connect(timer, &QTimer::timeout, this, [this, request, timer] {
        // Taken out of the table before deletion, so a later removal of all requests does not meet
        // a dead timer.
        m_pending.remove(request.identifier);
        timer->deleteLater();
        show(request);
    });
    m_pending.insert(request.identifier, timer);
    timer->start(static_cast<int>(wait));
}

void DesktopNotifications::removeAllPendingNotificationRequests()
{
    for (QTimer* timer : std::as_const(m_pending))
        timer->deleteLater();
    m_pending.clear();
}

namespace {

QDBusMessage notifyMessage(const QString& title, const QString& body)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // D-Bus derives the signature from the C++ types, so the casts matter: an unsigned 0 replaces
    // no earlier notification, and -1 leaves the display time to the service.
    message << QStringLiteral("Vellumin") << uint(0) << QStringLiteral("vellumin") << title << body << QStringList()
            << QVariantMap{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}} << int(-1);
    return message;
}

} // namespace

void DesktopNotifications::show(const NotificationRequest& request)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The reply is not awaited, so a slow service does not hold up the event loop.
    bus.asyncCall(notifyMessage(request.title, request.body));
}

void DesktopNotifications::deliverNow(const QString& title, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Blocks for at most 2 seconds, so that the message is not lost when the process ends.
    bus.call(notifyMessage(title, body), QDBus::Block, 2000);
}

} // namespace platform
