#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vellumin {

// Turns Ctrl-C (SIGINT) into a signal on the main thread's event loop.
class Interruption : public QObject {
    Q_OBJECT
public:
    explicit Interruption(QObject* parent = nullptr);
    ~Interruption() override;

    bool happened() const { return m_happened; }

Q_SIGNALS:
    void interrupted();

private:
    QSocketNotifier* m_notifier = nullptr;
    bool m_happened = false;
};

} // namespace vellumin
