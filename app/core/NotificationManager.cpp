/*
 * Builds one request around a whole-second due time and a fresh identifier and passes it to the
 * given center, keeping no state.
 */
#include "app/core/NotificationManager.h"

#include "app/core/Localization.h"
#include "platform/desktop/DesktopNotifications.h"

#include <QUuid>

namespace vellumin {

void NotificationManager::scheduleNotification(bool granted, const QString& body, platform::NotificationCenter& center)
{
    if (!granted)
        return;
    // The trigger matches calendar components down to the second.
    QDateTime due = QDateTime::currentDateTime().addSecs(2);
    // Dropping the milliseconds turns 10:00:02.900 into 10:00:02.000, so the real wait is between
    // one and two seconds.
    due.setTime(QTime(due.time().hour(), due.time().minute(), due.time().second()));
    center.add(platform::NotificationRequest{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                             Localization::text("Vellumin"), body, due});
}

} // namespace vellumin
