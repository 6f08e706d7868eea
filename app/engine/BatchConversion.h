#pragma once

#include "app/core/ConvertStatus.h"
#include "app/core/File.h"
#include "app/engine/ConversionScheduler.h"
#include "app/engine/ConvertingState.h"
#include "app/engine/FileConversion.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vellumin {

class ServiceContainer;

// Converts the window's files to one type. Each file runs as a FileConversion (its own attempts,
// history entries and events); one ConversionScheduler decides when and where: up to a job per core
// on this device (pages of a PDF render on every core and count as all of them) and, apart from
// those, up to serverSlots on the server. The results go to Output.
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
    using Limits = ConversionScheduler::Limits;

    BatchConversion(ServiceContainer& container, std::vector<std::shared_ptr<File>> files, Limits limits);
    // Whatever still runs is cancelled and recorded.
    ~BatchConversion() override;

    void start();
    // Running and waiting files end as cancelled, each recorded so.
    void cancel();

    const std::vector<Item>& items() const { return m_items; }
    int count(State state) const;
    int ended() const;
    bool isRunning() const { return m_scheduler.isStarted() && ended() < static_cast<int>(m_items.size()); }
    // The whole batch's progress, 0 to 100: an ended file counts in full.
    double overallPercent() const;

Q_SIGNALS:
    void itemChanged(int index);
    // Once, when every file has ended.
    void finished();

private:
    class Listener;
    friend class Listener;

    std::optional<ConversionScheduler::Placement> takeUp(int index);
    void begin(int index, bool onServer);
    void onPhase(int index, ConvertingState state);
    void onProgress(int index, double percent);
    void onWantServer(int index);
    void onEnd(int index, const FileConversion::Outcome& outcome);
    void end(int index, State state, const QString& reason = {});

    ServiceContainer& m_container;
    std::vector<Item> m_items;
    std::map<int, std::shared_ptr<FileConversion>> m_jobs;
    std::map<int, std::shared_ptr<Listener>> m_listeners;
    std::vector<std::shared_ptr<FileConversion>> m_retired; // ended jobs, let go from the event loop
    ConversionScheduler m_scheduler;
    bool m_cancelled = false;
};

} // namespace vellumin
