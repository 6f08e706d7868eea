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
    m_held = true;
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
    if (m_cookie == 0)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const Interface i = interfaceFor(m_kind);
    QDBusMessage message = QDBusMessage::createMethodCall(i.service, i.path, i.name, QStringLiteral("UnInhibit"));
    message << m_cookie;
    bus.asyncCall(message);
    m_cookie = 0;
}

} // namespace platform
