#pragma once

#include <QString>

namespace platform {
class NotificationCenter;
}

namespace vellumin {

class NotificationManager {
public:
    // With permission, schedules one notification titled "Vellumin" two seconds from now.
    static void scheduleNotification(bool granted, const QString& body, platform::NotificationCenter& center);
};

} // namespace vellumin
