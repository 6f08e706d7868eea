#pragma once

#include "app/core/ConvertStatus.h"
#include "app/core/File.h"
#include "app/engine/ConvertingState.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vellumin {

class ConvertManager;
class EventManagerProtocol;
class ServiceContainer;

// Converts the window's files to one type: up to deviceJobs on this device at once (pages of a PDF
// render on every core and count as all of them) and, apart from those, up to serverJobs on the
// server. A file the device fails goes to the server as a single conversion does. Each file gets its
// own history entry; the results go to Output.
class BatchConversion : public QObject {
    Q_OBJECT
public:
    enum class State { waiting, converting, onServer, done, failed, canceled };
    struct Item {
        std::shared_ptr<File> file;
        State state = State::waiting;
        double percent = 0;       // of the phase it is in
        QString reason;           // why it failed
        std::optional<QUrl> result; // the stored file, or the folder an archive was unpacked into
    };
    struct Limits {
        int deviceJobs = 1;
        int serverJobs = 4;
        static Limits standard();
    };

    BatchConversion(ServiceContainer& container, std::vector<std::shared_ptr<File>> files, Limits limits);
    // Whatever still runs is cancelled and recorded.
    ~BatchConversion() override;

    void start();
    // Running and waiting files end as cancelled, each recorded so.
    void cancel();

    const std::vector<Item>& items() const { return m_items; }
    int count(State state) const;
    int ended() const;
    bool isRunning() const { return m_started && ended() < static_cast<int>(m_items.size()); }
    // The whole batch's progress, 0 to 100: an ended file counts in full.
    double overallPercent() const;

Q_SIGNALS:
    void itemChanged(int index);
    // Once, when every file has ended.
    void finished();

private:
    class Bridge;
    friend class Bridge;
    struct Running {
        std::shared_ptr<ConvertManager> manager;
        std::shared_ptr<Bridge> bridge;
        int deviceShare = 0;
        bool onServer = false;
        ConvertingState phase = ConvertingState::uploading;
        std::optional<QString> deviceFailure; // why this device gave up, when the server took over
    };

    void schedule();
    void takeUp(int index);
    void begin(int index, bool onServer);
    void onState(int index, ConvertingState state);
    void onProgress(int index, double percent);
    void onFailed(int index, const std::optional<QString>& message);
    void onCompleted(int index, const QUrl& url, bool isLocal);
    void end(int index, State state, const QString& reason = {});
    void record(int index, ConvertStatus status, const std::optional<QString>& error, bool onDevice);

    ServiceContainer& m_container;
    std::shared_ptr<EventManagerProtocol> m_events;
    Limits m_limits;
    std::vector<Item> m_items;
    std::map<int, Running> m_running;
    std::vector<int> m_waitingForServer;
    std::vector<std::shared_ptr<ConvertManager>> m_retired; // ended managers, let go from the event loop
    int m_next = 0;
    int m_deviceUsed = 0;
    int m_serverUsed = 0;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_scheduling = false;
    bool m_finished = false;
};

} // namespace vellumin
