#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vellumin {

// Turns Ctrl-C (SIGINT), SIGTERM and SIGHUP into a signal on the main thread's event loop.
class Interruption : public QObject {
    Q_OBJECT
public:
    explicit Interruption(QObject* parent = nullptr);
    ~Interruption() override;

    bool happened() const { return m_happened; }
    // The person asked to stop by other means than a signal (a notification's Cancel): as Ctrl-C.
    void request();
    // The exit status of a process ended by the signal that came: 128 + its number.
    int exitStatus() const { return 128 + m_signal; }

Q_SIGNALS:
    void interrupted();

private:
    QSocketNotifier* m_notifier = nullptr;
    bool m_happened = false;
    int m_signal = 0;
};

} // namespace vellumin
