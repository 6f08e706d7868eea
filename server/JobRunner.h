#pragma once

#include "app/engine/LocalFileConverter.h"
#include "server/ConversionProcess.h"
#include "server/InputFetcher.h"
#include "server/JobStore.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class OfficeConverter;
class OfficeProcessLedger;
}

namespace server {

class OfficeGate;

// Runs one job on the main thread: fetches its input into the job's folder, converts it with the
// engine's providers in a process of its own (ConversionProcess) or with LibreOffice, and leaves the
// result beside it. Reports progress and the end
// to the job table; calls finished once, unless cancelled first.
class JobRunner : public vellumin::LocalFileConverterProtocol, public std::enable_shared_from_this<JobRunner> {
public:
    struct Setup {
        QString folder; // the job's own folder
        InputFetcher::Limits limits;
        int timeoutMs = 0;
        std::shared_ptr<platform::OfficeProcessLedger> officeLedger; // where LibreOffice runs are recorded
        QString converterProgram; // started with ConversionWorker::kOption for each conversion
        ConversionProcess::Limits processLimits;
    };
    struct Outcome {
        bool ok = false;
        QString error;
        QString resultPath;
        qint64 inputSize = 0;
        qint64 resultSize = 0;
        double seconds = 0;
        double claimed = 0; // the job's start time of this claim: names its stored result
        // The job's own conversion process ended without a result and the job may be claimed again:
        // it goes back to the queue, this claim counted.
        bool retry = false;
    };
    using Finished = std::function<void(const QString& id, const Outcome& outcome)>;

    static std::shared_ptr<JobRunner> create(JobStore::Job job, Setup setup, JobStore& store, OfficeGate& gate,
                                             Finished finished);
    ~JobRunner() override;

    void start();
    const QString& language() const { return m_job.language; }
    // Stops the work; finished is not called. released runs on the main thread once nothing of the
    // job runs or lies in the engine's scratch folder any more.
    void cancel(std::function<void()> released = {});


    void didFinishLocalConversion(const QUrl& convertedFile) override;
    void didFailLocalConversion(const QString& message) override;
    void didUpdateLocalProgress(double percent) override;

private:
    JobRunner(JobStore::Job job, Setup setup, JobStore& store, OfficeGate& gate, Finished finished);
    void didFetch(std::optional<QString> error, qint64 size);
    void convert();
    void conversionEnded(const ConversionProcess::End& end);
    void conversionStopped(const ConversionProcess::End& end);
    void convertWithOffice();
    void leaveOffice();
    // Runs work once this job's turn at LibreOffice has come, unless the job ended before.
    void inOffice(std::function<void(JobRunner&)> work);
    void checkOfficeResult(const QString& result);
    void checkOfficeText(const QString& result);
    void exportOfficeText(const QString& result, const QString& textFormat);
    void succeed(const QString& producedFile);
    // The app's English text in the job's language.
    QString translated(const char* englishText) const;
    void fail(const QString& message);
    void stopWork();
    void release();

    JobStore::Job m_job;
    Setup m_setup;
    JobStore& m_store;
    OfficeGate& m_gate;
    Finished m_finished;
    QString m_input;
    qint64 m_inputSize = 0;
    QElapsedTimer m_clock;
    std::unique_ptr<InputFetcher> m_fetcher;
    std::shared_ptr<vellumin::LocalFileConverter> m_engine;
    std::unique_ptr<ConversionProcess> m_conversion;
    std::unique_ptr<platform::OfficeConverter> m_office;
    std::function<void()> m_released;
    bool m_inOffice = false;
    bool m_engineRunning = false;
    bool m_done = false;
};

} // namespace server
