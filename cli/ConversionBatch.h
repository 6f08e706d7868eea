#pragma once

#include "cli/ConversionJob.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vellumin {

class BatchProgress;
class Interruption;
class ServiceContainer;

// Converts many inputs at once: up to `jobs` on this device (a job that takes every core counts as
// all of them) and, apart from those, up to `serverJobs` on the server. An input is imported only
// when it is about to run, so that a long list keeps no more than the running ones open. Outcomes
// are reported in input order; Ctrl-C cancels what runs and records what never began.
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
        int deviceShare = 0; // slots of the device it holds
        bool onServer = false;
        bool started = false;
    };

    void schedule();
    void startNext();
    void begin(qsizetype index, bool onServer);
    void ended(qsizetype index, const ConversionJob::Outcome& outcome);
    void interrupt();
    std::unique_ptr<ProgressSink> progressFor(qsizetype index);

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

    qsizetype m_next = 0;                        // the first input not yet taken up
    std::map<qsizetype, Running> m_running;      // begun or waiting for the server
    std::deque<qsizetype> m_waitingForServer;    // prepared, in order of arrival
    std::vector<std::optional<ConversionJob::Outcome>> m_outcomes;
    std::map<qsizetype, QElapsedTimer> m_clocks; // since each running input was taken up
    std::vector<std::unique_ptr<ConversionJob>> m_graveyard; // ended jobs, deleted from the event loop
    qsizetype m_reported = 0;
    int m_deviceUsed = 0;
    int m_serverUsed = 0;
    bool m_interrupted = false;
    bool m_scheduling = false;
    QEventLoop m_loop;
};

} // namespace vellumin
