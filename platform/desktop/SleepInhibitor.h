#pragma once

#include <QDBusUnixFileDescriptor>
#include <QString>

namespace platform {

// Keeps the desktop from sleeping (or from blanking the screen) while held: sleep through logind's
// inhibitor lock, else the freedesktop power-management interface; the screen through the
// freedesktop screensaver interface. Without a bus it holds nothing and fails nothing.
class SleepInhibitor {
public:
    enum class Kind { sleep, screensaver };

    explicit SleepInhibitor(Kind kind, QString reason);
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    void hold();
    void release();

private:
    Kind m_kind;
    QString m_reason;
    uint m_cookie = 0;
    QDBusUnixFileDescriptor m_lock; // logind's inhibitor lock, held while open
    bool m_held = false;
};

} // namespace platform
