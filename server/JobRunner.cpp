/*
 * Takes one job from its source address to a stored result or a failure text. The input is fetched
 * first, then converted either in a separate converter process or by LibreOffice, for which jobs
 * queue at a gate; LibreOffice's results pass further checks before they count. The steps are
 * chained by callbacks that hold weak pointers, so a late one finds the runner gone or sees m_done
 * and does no further work on the job. succeed, fail and conversionStopped report the outcome
 * through m_finished, while cancel reports separately, once no converter process is left running.
 */
#include "server/JobRunner.h"

#include "app/core/Localization.h"

#include "app/core/File.h"
#include "app/engine/ResultVerifier.h"
#include "platform/AppPaths.h"
#include "platform/MainThread.h"
#include "platform/ProcessTemporaryFolder.h"
#include "platform/office/OfficeConverter.h"
#include "platform/pdf/PdfPageRenderer.h"
#include "server/ConversionWorker.h"
#include "server/JobTexts.h"
#include "server/OfficeGate.h"
#include "server/ServerLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThreadPool>
#include <QTimer>

namespace server {

namespace {

// A type identifier becomes part of a file name: only letters and digits.
bool safeType(const QString& type) {
    // Keeps separators and dots out of the path built in start: "docx" passes, "../x" does not.
    // The test against 128 is needed because isLetterOrNumber also accepts letters beyond ASCII.
    if (type.isEmpty() || type.size() > 16)
        return false;
    return std::all_of(type.begin(), type.end(),
                       [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

} // namespace

// The steps call weak_from_this, which works only once a shared_ptr owns the runner; so nothing is
// started in the constructor, and start is a separate call.
std::shared_ptr<JobRunner> JobRunner::create(JobStore::Job job, Setup setup, JobStore& store,
                                             OfficeGate& gate, Finished finished) {
    return std::shared_ptr<JobRunner>(
        new JobRunner(std::move(job), std::move(setup), store, gate, std::move(finished)));
}

JobRunner::JobRunner(JobStore::Job job, Setup setup, JobStore& store, OfficeGate& gate, Finished finished)
    : m_job(std::move(job))
    , m_setup(std::move(setup))
    , m_store(store)
    , m_gate(gate)
    , m_finished(std::move(finished)) {}

JobRunner::~JobRunner() {
    leaveOffice();
}

void JobRunner::start() {
    m_clock.start();
    // Must come before the input type is used in a file name.
    if (!safeType(m_job.inputType) || !safeType(m_job.outputType)) {
        fail(translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The file type is not one this server knows.")));
        return;
    }
    QDir().mkpath(m_setup.folder);
    m_input = m_setup.folder + QStringLiteral("/input.") + m_job.inputType.toLower();
    std::weak_ptr<JobRunner> weak = weak_from_this();
    // One clock for the whole job: fetching, waiting at the gate, converting and checking. The
    // timer is not stopped when the job ends; it then finds the runner gone, or fail returns at
    // m_done.
    QTimer::singleShot(m_setup.timeoutMs, [weak] {
        if (const auto self = weak.lock())
            self->fail(self->translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The conversion took too long and was stopped.")));
    });
    // The fetch begins inside this constructor, on its own thread, and its completion comes back
    // on the main thread.
    m_fetcher = std::make_unique<InputFetcher>(QUrl(m_job.url), m_input, m_setup.limits,
                                               [weak](std::optional<QString> error, qint64 size) {
                                                   if (const auto self = weak.lock())
                                                       self->didFetch(std::move(error), size);
                                               });
}

// The step between fetching and converting. A job that ended in the meantime must not be set to
// converting again.
void JobRunner::didFetch(std::optional<QString> error, qint64 size) {
    if (m_done)
        return;
    if (error) {
        fail(*error);
        return;
    }
    m_inputSize = size;
    m_store.setInputSize(m_job.id, size);
    m_store.setState(m_job.id, JobStore::State::converting);
    convert();
}

void JobRunner::convert() {
    if (platform::OfficeConverter::takes(m_job.inputType, m_job.outputType)) {
        // The work gets the runner as an argument instead of capturing it, so a job waiting in the
        // queue does not keep its runner alive.
        inOffice([](JobRunner& self) { self.convertWithOffice(); });
        return;
    }
    vellumin::File file;
    file.inputType = vellumin::FileType{m_job.inputType, m_job.inputType.toUpper()};
    file.inputUrl = QUrl::fromLocalFile(m_input);
    file.outputType = vellumin::FileType{m_job.outputType, m_job.outputType.toUpper()};
    // Named after the job, so that jobs running at once never write the same file.
    file.outputName = m_job.id;
    // This engine is only asked whether the pair of types is possible, so that an impossible one
    // is refused without starting a process. It is dropped again before the conversion, which runs
    // in the child.
    m_engine = vellumin::LocalFileConverter::create(
        std::static_pointer_cast<LocalFileConverterProtocol>(shared_from_this()));
    if (!m_engine->canConvert(file)) {
        // The placeholders are filled after the lookup, because the text with %1 and %2 is the
        // key.
        fail(translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting %1 files to %2 is not possible."))
                 .arg(m_job.inputType.toUpper(), m_job.outputType.toUpper()));
        return;
    }
    m_engine.reset();
    // In a process of its own: a file that crashes the converter or runs into a limit costs only
    // this job.
    std::weak_ptr<JobRunner> weak = weak_from_this();
    // The child gets its whole order on the command line: the mode option, the file description as
    // compact JSON, the job's folder and the language for its messages.
    m_conversion = std::make_unique<ConversionProcess>(
        m_setup.converterProgram,
        QStringList{QString::fromLatin1(ConversionWorker::kOption),
                    QString::fromUtf8(QJsonDocument(file.toJson()).toJson(QJsonDocument::Compact)), m_setup.folder,
                    m_job.language},
        m_setup.processLimits,
        ConversionProcess::Handlers{[weak](double percent) {
                                        if (const auto self = weak.lock())
                                            self->didUpdateLocalProgress(percent);
                                    },
                                    [weak](const ConversionProcess::End& end) {
                                        if (const auto self = weak.lock())
                                            self->conversionEnded(end);
                                    }});
    // Set before start, so that an end reported from within start would not be overwritten. If the
    // flag stayed true after the process ended, cancel would wait for a report that no longer
    // comes.
    m_engineRunning = true;
    m_conversion->start();
}

// For the first two kinds the child itself reported, and end.text is the path of the result or the
// failure message. Any other kind means that it ended without such a report.
void JobRunner::conversionEnded(const ConversionProcess::End& end) {
    using Kind = ConversionProcess::End::Kind;
    switch (end.kind) {
    case Kind::converted:
        didFinishLocalConversion(QUrl::fromLocalFile(end.text));
        return;
    case Kind::failed:
        didFailLocalConversion(end.text);
        return;
    default:
        conversionStopped(end);
    }
}

// Handles a child that hit a limit, died by a signal or left no result. It reports the outcome
// itself instead of through fail, which has no way to ask for a retry.
void JobRunner::conversionStopped(const ConversionProcess::End& end) {
    m_engineRunning = false;
    // The job was ended earlier and its outcome is settled; what remains is to clean up and to
    // tell a waiting cancel.
    if (m_done) {
        release();
        return;
    }
    using Kind = ConversionProcess::End::Kind;
    QString reason;
    switch (end.kind) {
    case Kind::outOfMemory:
        // Bytes to MiB for the message: 536870912 is shown as 512.
        reason = translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The converter stopped on this file: it needed more than its %1 MiB of memory."))
                     .arg(m_setup.processLimits.memoryBytes / (1024 * 1024));
        break;
    case Kind::outOfCpu:
        reason = translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The converter stopped on this file: it used more than its %1 seconds of processor time."))
                     .arg(m_setup.processLimits.cpuSeconds);
        break;
    case Kind::signalled:
        reason = translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The converter stopped on this file: signal %1."))
                     .arg(end.signal);
        break;
    default:
        reason = translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The converter stopped on this file without a result."));
    }
    logLine(QStringLiteral("job %1: %2").arg(m_job.id, reason));
    // Sets m_done, so the timeout cannot report a second outcome. m_engineRunning is already
    // false, so the ended process is not stopped again.
    stopWork();
    release();
    // A crash may have been the machine's (the kernel's memory killer): the job gets its claims. A
    // limit is the file's own and would be reached again.
    const bool retry = end.kind == Kind::signalled && m_job.claims < JobStore::kMaxClaims;
    Outcome outcome{false, reason, {}, m_inputSize, 0, static_cast<double>(m_clock.elapsed()) / 1000.0, m_job.started, retry};
    if (m_finished)
        m_finished(m_job.id, outcome);
}

void JobRunner::inOffice(std::function<void(JobRunner&)> work) {
    std::weak_ptr<JobRunner> weak = weak_from_this();
    OfficeGate* gate = &m_gate;
    m_inOffice = true;
    // The callback may come long after this call, when the job has ended or the runner is gone;
    // both are tested before the work starts.
    m_gate.enter([weak, gate, work = std::move(work)] {
        const auto self = weak.lock();
        if (!self || self->m_done) {
            if (self)
                self->m_inOffice = false;
            gate->leave();
            return;
        }
        work(*self);
    });
}

void JobRunner::convertWithOffice() {
    m_office = std::make_unique<platform::OfficeConverter>(nullptr, m_setup.officeLedger);
    std::weak_ptr<JobRunner> weak = weak_from_this();
    const QString outputFolder = m_setup.folder + QStringLiteral("/office");
    // The time given to LibreOffice counts from here, while the timer set in start has been
    // running since before the fetch.
    m_office->convert(m_input, m_job.outputType.toLower(), outputFolder, m_setup.timeoutMs,
                      [weak](std::optional<QString> result) {
                          const auto self = weak.lock();
                          if (!self)
                              return;
                          // The gate is left before the result is checked, so that the next
                          // document need not wait for the checks.
                          self->leaveOffice();
                          if (result)
                              self->checkOfficeResult(*result);
                          else
                              self->fail(self->translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The document could not be converted.")));
                      });
}

// First check of a LibreOffice result. A job that is already done takes the first branch too,
// where succeed returns at once.
void JobRunner::checkOfficeResult(const QString& result) {
    if (m_done || !vellumin::ResultVerifier::enabled()) {
        succeed(result);
        return;
    }
    vellumin::File file;
    file.inputType = vellumin::FileType{m_job.inputType, m_job.inputType.toUpper()};
    file.inputUrl = QUrl::fromLocalFile(m_input);
    file.outputType = vellumin::FileType{m_job.outputType, m_job.outputType.toUpper()};
    std::weak_ptr<JobRunner> weak = weak_from_this();
    // The engine's results are checked by LocalFileConverter; LibreOffice's are checked here, before
    // the job is reported complete.
    vellumin::ResultVerifier::check(
        file, result,
        [weak, result](std::optional<QString> reason) {
            const auto self = weak.lock();
            // m_done needs no test here: checkOfficeText and fail both look at it, and a rejected
            // result is removed in either case.
            if (!self)
                return;
            if (!reason) {
                self->checkOfficeText(result);
                return;
            }
            QFile::remove(result);
            const vellumin::Localization::ScopedLanguage speaking(self->m_job.language);
            self->fail(vellumin::ResultVerifier::failureText(*reason));
        },
        m_job.language);
}

// A PDF that shows no text although the document holds some is no result. Whether the PDF holds text
// is cheap to tell (a worker process reads it); only when it holds none is LibreOffice asked for the
// document's text, in a second run.
void JobRunner::checkOfficeText(const QString& result) {
    // An empty format means that there is no text export for this input type, so there is nothing
    // to compare the PDF with and it is accepted.
    const QString textFormat = platform::OfficeConverter::textFormat(m_job.inputType);
    if (m_done || m_job.outputType.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0 || textFormat.isEmpty()) {
        succeed(result);
        return;
    }
    std::weak_ptr<JobRunner> weak = weak_from_this();
    // Reading the PDF would hold up the main thread, so it runs on the pool. The runner is touched
    // only after the answer is posted back.
    QThreadPool::globalInstance()->start([weak, result, textFormat] {
        // Of the three answers, true and none accept the PDF; only false leads to the second
        // LibreOffice run.
        const std::optional<bool> holdsText = platform::PdfPageRenderer::holdsText(result);
        platform::MainThread::post([weak, result, textFormat, holdsText] {
            const auto self = weak.lock();
            if (!self || self->m_done)
                return;
            // A PDF whose text cannot be read was still opened by the check before.
            if (holdsText.value_or(true)) {
                self->succeed(result);
                return;
            }
            // The place at the gate was given up after the first run, so the job queues again.
            self->inOffice([result, textFormat](JobRunner& runner) { runner.exportOfficeText(result, textFormat); });
        });
    });
}

// The exported text serves only as evidence. It goes into a subfolder of the office folder, which
// succeed removes along with the rest.
void JobRunner::exportOfficeText(const QString& result, const QString& textFormat) {
    m_office = std::make_unique<platform::OfficeConverter>(nullptr, m_setup.officeLedger);
    std::weak_ptr<JobRunner> weak = weak_from_this();
    m_office->convert(m_input, textFormat, m_setup.folder + QStringLiteral("/office/text"), m_setup.timeoutMs,
                      [weak, result](std::optional<QString> text) {
                          const auto self = weak.lock();
                          if (!self)
                              return;
                          self->leaveOffice();
                          // No text export (LibreOffice failed at it) cannot tell against the PDF.
                          if (text && platform::OfficeConverter::holdsText(*text)) {
                              QFile::remove(result);
                              const vellumin::Localization::ScopedLanguage speaking(self->m_job.language);
                              self->fail(vellumin::ResultVerifier::failureText(vellumin::ResultVerifier::missingTextReason()));
                              return;
                          }
                          self->succeed(result);
                      });
}

// Reached from the LibreOffice callbacks, from stopWork and from the destructor; the flag lets
// only the first of these calls after entering leave the gate. It is cleared before the call, so
// nothing that leave sets off finds it still set.
void JobRunner::leaveOffice() {
    if (!m_inOffice)
        return;
    m_inOffice = false;
    m_gate.leave();
}

void JobRunner::didFinishLocalConversion(const QUrl& convertedFile) {
    // Cleared first, since a failure in succeed leads to stopWork, which would otherwise try to
    // stop a process that has ended.
    m_engineRunning = false;
    if (m_done) {
        // The conversion finished although the job had already ended, by a timeout for instance;
        // its output has no taker.
        QFile::remove(convertedFile.toLocalFile());
        release();
        return;
    }
    succeed(convertedFile.toLocalFile());
}

void JobRunner::didFailLocalConversion(const QString& message) {
    m_engineRunning = false;
    if (m_done) {
        release();
        return;
    }
    fail(message);
}

void JobRunner::didUpdateLocalProgress(double percent) {
    // Progress that arrives after the end is dropped, and a value out of range is cut: 104.2 is
    // stored as 100.
    if (!m_done)
        m_store.setProgress(m_job.id, std::clamp(percent, 0.0, 100.0));
}

// Moves the produced file to its final name in the job's folder and reports success. It can still
// end in fail when the file cannot be stored.
void JobRunner::succeed(const QString& producedFile) {
    if (m_done)
        return;
    m_store.setState(m_job.id, JobStore::State::exporting);
    // The suffix comes from the file produced, not from the type asked for: Report.PDF becomes
    // result.pdf, and a name without a suffix becomes result.bin.
    const QString extension = QFileInfo(producedFile).suffix().toLower();
    const QString result = m_setup.folder + QStringLiteral("/result.") +
                           (extension.isEmpty() ? QStringLiteral("bin") : extension);
    // Neither rename nor copy of QFile overwrites an existing file, so an earlier result must go
    // first.
    QFile::remove(result);
    // If renaming fails, the file is copied; the copy counts only when the original could be
    // removed as well.
    if (!QFile::rename(producedFile, result) &&
        !(QFile::copy(producedFile, result) && QFile::remove(producedFile))) {
        QFile::remove(producedFile);
        fail(translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The converted file could not be stored.")));
        return;
    }
    // Only after the move, because a LibreOffice result lies inside this folder.
    QDir(m_setup.folder + QStringLiteral("/office")).removeRecursively();
    QFile::remove(m_input);
    // Set only now that the file is stored: set earlier, it would make the fail above return
    // without reporting anything.
    m_done = true;
    Outcome outcome{true,
                    {},
                    result,
                    m_inputSize,
                    QFileInfo(result).size(),
                    static_cast<double>(m_clock.elapsed()) / 1000.0,
                    m_job.started,
                    false};
    if (m_finished)
        m_finished(m_job.id, outcome);
}

// QT_TRANSLATE_NOOP only marks a literal for the translators; the lookup is made here, when the
// job runs, in the job's own language.
QString JobRunner::translated(const char* englishText) const {
    return JobTexts::text(m_job.language, englishText);
}

// The first call settles the job, and later ones do nothing. The outcome may be reported while a
// converter process is still being stopped; the callback given to cancel tells when that is over.
void JobRunner::fail(const QString& message) {
    if (m_done)
        return;
    stopWork();
    // The fetcher's, the engine's and the checks' texts come as the app's English keys; those made
    // here are in the job's language already, and no key.
    Outcome outcome{false, JobTexts::text(m_job.language, message), {}, m_inputSize, 0, static_cast<double>(m_clock.elapsed()) / 1000.0, m_job.started, false};
    if (m_finished)
        m_finished(m_job.id, outcome);
}

// Ends the job without calling m_finished; released is posted once no converter process runs. It
// is stored before stopWork, because the report that the process ended looks for it.
void JobRunner::cancel(std::function<void()> released) {
    m_released = std::move(released);
    stopWork();
    // With a process still running, release is left to the callback of its stop.
    if (!m_engineRunning)
        release();
}

void JobRunner::stopWork() {
    m_done = true;
    // Waits for the fetch thread, which hears the cancel. This also runs inside the fetcher's own
    // completion when a fetch failed; that holds because the posted closure owns its copy of the
    // completion.
    m_fetcher.reset();
    // A stopped process reports once nothing of it runs any more; its partial output goes then.
    if (m_engineRunning && m_conversion) {
        std::weak_ptr<JobRunner> weak = weak_from_this();
        // The flag stays true until this callback, which keeps cancel from reporting while the
        // process can still write into the job's folder.
        m_conversion->stop([weak] {
            if (const auto self = weak.lock()) {
                self->m_engineRunning = false;
                self->release();
            }
        });
    }
    // Ends LibreOffice with it.
    m_office.reset();
    leaveOffice();
}

// Clears leftovers on disk, then answers a waiting cancel. It may run more than once for a job,
// and without a cancel it only cleans up.
void JobRunner::release() {
    // The scratch folders of conversion processes that ended, this one's among them.
    platform::ProcessTemporaryFolder::sweep(platform::AppPaths::home() + QStringLiteral("/tmp"));
    // Whatever an engine of this process left behind under the job's name.
    const QDir scratch(platform::AppPaths::temporaryFolder());
    // convert names the output after the job's id, so the files to remove begin with it.
    for (const QFileInfo& entry : scratch.entryInfoList({m_job.id + QStringLiteral("*")},
                                                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    // Taken out and cleared, so that a second release does not call it again; a moved-from
    // function is not sure to be empty.
    if (auto released = std::move(m_released)) {
        m_released = nullptr;
        // Posted rather than called, so that the receiver can drop this runner without destroying
        // it under a method that is still running.
        platform::MainThread::post(std::move(released));
    }
}

} // namespace server
