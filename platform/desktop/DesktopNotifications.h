#pragma once

#include <QObject>
#include <QString>

#include <QDateTime>
#include <QHash>

#include <functional>

class QTimer;

namespace platform {

// One local notification to show at a given time.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QDateTime due;
};

// Where notification requests go: the desktop's notification service, or a recorder in tests.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;
    virtual void add(const NotificationRequest& request) = 0;
    virtual void removeAllPendingNotificationRequests() = 0;
    // Calls back with whether notifications can be shown.
    virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;
};

// freedesktop Notifications over D-Bus; a pending request is a timer in this process. Without a
// session bus nothing is shown and nothing fails.
class DesktopNotifications : public QObject, public NotificationCenter {
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    void add(const NotificationRequest& request) override;
    void removeAllPendingNotificationRequests() override;
    void requestAuthorization(std::function<void(bool granted)> completion) override;

    // Shows one notification at once and waits (briefly) until the service has it: for a process that
    // ends right after. Needs an application object; without a session bus it does nothing.
    static void deliverNow(const QString& title, const QString& body);

private:
    void show(const NotificationRequest& request);

    QHash<QString, QTimer*> m_pending;
};

} // namespace platform
