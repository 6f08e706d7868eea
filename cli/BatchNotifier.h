#pragma once

#include <QEventLoop>
#include <QObject>
#include <QStringList>

namespace vellumin {

// A batch started from a file manager has no terminal: it tells its progress in a desktop
// notification that is replaced as files end and offers Cancel, and ends with one that gives the
// count, the failures with their reasons and an action that opens the results' folder.
class BatchNotifier : public QObject {
    Q_OBJECT
public:
    explicit BatchNotifier(int total, QObject* parent = nullptr);
    ~BatchNotifier() override;

    void progress(int ended, int failed);
    // The last notification; the folder is opened if the person asks within a while.
    void finish(int converted, const QStringList& problems, const QString& folder);
    // Waits for an answer to the last notification: its action, its closing, or a minute.
    void waitForAnswer();

Q_SIGNALS:
    void cancelRequested();

private Q_SLOTS:
    void onAction(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    void answered();
    uint notify(const QString& summary, const QString& body, const QStringList& actions, int percent, int timeoutMs);

    int m_total;
    uint m_id = 0;
    QString m_folder;
    bool m_answered = false;
    QEventLoop* m_waiting = nullptr; // while waitForAnswer runs
};

} // namespace vellumin
