/*
 * Asks the desktop over D-Bus to hold off sleep or screen blanking, and later takes the request
 * back. hold() keeps either a file descriptor from logind or a numeric cookie from a session
 * service, and release() gives back whichever it finds. m_held pairs the two calls, and the
 * destructor releases what is still held.
 */
#include "platform/desktop/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace platform {

namespace {

struct Interface {
    QString service;
    QString path;
    QString name;
};

// hold() and release() must both get the address here, because a cookie means something only to
// the service that issued it.
Interface interfaceFor(SleepInhibitor::Kind kind)
{
    if (kind == SleepInhibitor::Kind::screensaver)
        return {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                QStringLiteral("org.freedesktop.ScreenSaver")};
    return {QStringLiteral("org.freedesktop.PowerManagement"), QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"),
            QStringLiteral("org.freedesktop.PowerManagement.Inhibit")};
}

} // namespace

SleepInhibitor::SleepInhibitor(Kind kind, QString reason)
    : m_kind(kind)
    , m_reason(std::move(reason))
{
}

SleepInhibitor::~SleepInhibitor()
{
    release();
}

void SleepInhibitor::hold()
{
    if (m_held)
        return;
    // Set before any bus is tried, so after a failed attempt further hold() calls do nothing until
    // release() clears it.
    m_held = true;
    if (m_kind == Kind::sleep) {
        // logind is there on every systemd desktop, GNOME included; the older session interface
        // is the fallback.
        QDBusConnection system = QDBusConnection::systemBus();
        if (system.isConnected()) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
            message << QStringLiteral("sleep:idle") << QStringLiteral("Vellumin") << m_reason << QStringLiteral("block");
            // Blocks the calling thread for up to 2000 ms; with the session call below, a sleep
            // hold can take about 4 seconds if neither service answers.
            const QDBusReply<QDBusUnixFileDescriptor> reply = system.call(message, QDBus::Block, 2000);
            if (reply.isValid() && reply.value().isValid()) {
                m_lock = reply.value();
                return;
            }
        }
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const Interface i = interfaceFor(m_kind);
    QDBusMessage message = QDBusMessage::createMethodCall(i.service, i.path, i.name, QStringLiteral("Inhibit"));
    message << QStringLiteral("Vellumin") << m_reason;
    const QDBusReply<uint> reply = bus.call(message, QDBus::Block, 2000);
    if (reply.isValid())
        m_cookie = reply.value();
}

void SleepInhibitor::release()
{
    if (!m_held)
        return;
    m_held = false;
    m_lock = QDBusUnixFileDescriptor(); // closing the descriptor ends logind's lock
    // A lock from logind or a failed request leaves the cookie at 0, so there is nothing to
    // UnInhibit.
    if (m_cookie == 0)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const Interface i = interfaceFor(m_kind);
    QDBusMessage message = QDBusMessage::createMethodCall(i.service, i.path, i.name, QStringLiteral("UnInhibit"));
    message << m_cookie;
    // No reply is awaited, so a slow service does not hold up the destructor.
    bus.asyncCall(message);
    m_cookie = 0;
}

} // namespace platform
