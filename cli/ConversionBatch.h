#pragma once

#include "app/engine/ConversionScheduler.h"
#include "cli/ConversionJob.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vellumin {

class BatchProgress;
class Interruption;
class ServiceContainer;

// Converts many inputs at once, each read where it is, as a ConversionScheduler decides: up to `jobs`
// on this device (a job that takes every core counts as all of them) and, apart from those, up to
// `serverJobs` on the server. Outcomes are reported in input order; Ctrl-C cancels what runs and
// records what never began.
class ConversionBatch {
public:
    struct Limits {
        int jobs = 1;
        int serverJobs = 4;
    };
    // What to do with each input's options: the raw bytes of a name that is not UTF-8, say.
    using OptionsFor = std::function<ConversionJob::Options(qsizetype index)>;
    // Called in input order, once per input.
    using Report = std::function<void(qsizetype index, const ConversionJob::Outcome& outcome)>;

    ConversionBatch(ServiceContainer& container, Interruption& interruption, std::FILE* err, Limits limits);
    ~ConversionBatch();

    // Runs every input to its end; false when the batch was interrupted.
    bool run(const QStringList& inputs, const OptionsFor& optionsFor, const FileType& outputType, bool quiet,
             const Report& report);

private:
    struct Running {
        std::unique_ptr<ConversionJob> job;
        bool started = false;
    };

    std::optional<ConversionScheduler::Placement> takeUp(int index);
    void begin(int index, bool onServer);
    void ended(int index, const ConversionJob::Outcome& outcome);
    void interrupt();
    std::unique_ptr<ProgressSink> progressFor(int index);

    ServiceContainer& m_container;
    Interruption& m_interruption;
    std::FILE* m_err;
    Limits m_limits;

    QStringList m_inputs;
    OptionsFor m_optionsFor;
    FileType m_outputType;
    bool m_quiet = false;
    Report m_report;
    std::unique_ptr<BatchProgress> m_progress;
    std::unique_ptr<ConversionScheduler> m_scheduler;

    std::map<int, Running> m_running;            // taken up: running or waiting for a place
    std::vector<std::optional<ConversionJob::Outcome>> m_outcomes;
    std::map<int, QElapsedTimer> m_clocks;       // since each running input was taken up
    std::vector<std::unique_ptr<ConversionJob>> m_graveyard; // ended jobs, deleted from the event loop
    qsizetype m_reported = 0;
    bool m_interrupted = false;
    QEventLoop m_loop;
};

} // namespace vellumin
