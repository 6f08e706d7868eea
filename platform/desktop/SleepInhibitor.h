#pragma once

#include <QString>

namespace platform {

// Keeps the desktop from sleeping (or from blanking the screen) while held, through the freedesktop
// inhibit interfaces on the session bus. Without a session bus it holds nothing and fails nothing.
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
    bool m_held = false;
};

} // namespace platform
