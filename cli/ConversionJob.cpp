/*
 * Takes one input from its checks to a stored result. prepare() imports the input and runs the
 * validator, whose answers come back through m_passed and m_refusal, and then builds the
 * conversion. After start() the events arrive through Bridge, and onEnd() turns the last one into
 * an Outcome that finish() keeps and reports. A device failure can put a wait in between, which
 * startOnServer() ends. Once m_outcome is set the job is over, and later calls to cancel(),
 * finish() or startOnServer() do nothing.
 */
#include "cli/ConversionJob.h"

#include "app/core/AnalyticsEvents.h"
#include "app/engine/ConversionRecorder.h"
#include "app/core/EventManager.h"
#include "app/core/File.h"
#include "app/core/FileTypeCatalog.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/storage/LocalFileManager.h"
#include "cli/ProgressDisplay.h"
#include "platform/AppPaths.h"
#include "platform/office/OfficeOpenXml.h"
#include "platform/zip/ZipReader.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vellumin {

namespace {

QString phaseName(ConvertingState state)
{
    switch (state) {
    case ConvertingState::uploading: return Localization::text("uploading");
    case ConvertingState::convert: return Localization::text("converting");
    case ConvertingState::download: return Localization::text("downloading");
    case ConvertingState::localConverting: return Localization::text("converting on this device");
    default: return Localization::text("working");
    }
}

// A coarse kind of content, to tell a mislabelled file from a real one.
QString kindOf(const QMimeType& type)
{
    // An empty kind means no opinion, and problemWithInput() then lets the file pass.
    if (!type.isValid() || type.isDefault())
        return {};
    const QString name = type.name();
    // Sound and video share one kind, since the same container, Ogg for instance, can hold either.
    if (name.startsWith(QStringLiteral("audio/")) || name.startsWith(QStringLiteral("video/")))
        return QStringLiteral("media");
    if (name.startsWith(QStringLiteral("image/")))
        return QStringLiteral("image");
    if (name == QStringLiteral("application/pdf"))
        return QStringLiteral("pdf");
    // Office documents, OpenDocument and Office Open XML alike, are ZIP archives inside.
    if (type.inherits(QStringLiteral("application/zip")))
        return QStringLiteral("zip");
    // Asked after the image test, because SVG inherits from text/plain through XML and is to count
    // as an image.
    if (type.inherits(QStringLiteral("text/plain")))
        return QStringLiteral("text");
    return {};
}

bool isWebAddress(const QString& input)
{
    return input.startsWith(QStringLiteral("http://")) || input.startsWith(QStringLiteral("https://"));
}

} // namespace

// The job's end of its conversion; the conversion holds it weakly.
class ConversionJob::Bridge : public FileConversion::Delegate {
public:
    explicit Bridge(ConversionJob& job) : m_job(job) {}
    void didChangePhase(ConvertingState state) override { m_job.m_progress->phase(phaseName(state)); }
    void didUpdateProgress(double percent) override { m_job.m_progress->percent(percent); }
    void didUpdateStatus() override { m_job.m_progress->busy(); }
    void didWantServer(const QString&) override { m_job.onWantServer(); }
    void didEnd(const FileConversion::Outcome& outcome) override { m_job.onEnd(outcome); }

private:
    ConversionJob& m_job;
};

ConversionJob::ConversionJob(ServiceContainer& container, std::FILE* err)
    : m_container(container)
    , m_err(err)
{
}

ConversionJob::~ConversionJob() = default;

QString ConversionJob::cleanName(const QString& name)
{
    // The dot is among the dropped characters, so this takes a name without its extension: "a.b?c"
    // becomes "abc".
    static const QString dropped = QStringLiteral(".[]{}?<>!@#$%^&:;*\"");
    QString cleaned;
    for (const QChar c : name) {
        if (!dropped.contains(c))
            cleaned += c;
    }
    // Spaces at either end, separators, control characters and a length past the file system's go.
    return cleanFileName(cleaned);
}

std::optional<QString> ConversionJob::problemWithInput(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Localization::text("no such file");
    if (info.isDir())
        return Localization::text("is a folder, not a file");
    if (!info.isFile() || ::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return Localization::text("cannot be read");
    if (info.size() == 0)
        return Localization::text("the file is empty");
    const QMimeDatabase mime;
    // A descriptor path such as /proc/self/fd/7 has no extension, so nothing is claimed and the
    // comparison below does not apply to it.
    const QString claimed = kindOf(mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension));
    QMimeType content = mime.mimeTypeForFile(info, QMimeDatabase::MatchContent);
    // An office document is a ZIP by its first bytes; its parts tell which kind.
    if (content.name() == QStringLiteral("application/zip")) {
        if (const auto names = platform::ZipReader::entryNames(path)) {
            // This sharpens the message, not the verdict: a .docx renamed to .pdf is refused as
            // zip against pdf either way, but the text can then name the kind of document.
            if (const QString kind = platform::OfficeOpenXml::kindOf(*names); !kind.isEmpty())
                content = mime.mimeTypeForName(platform::OfficeOpenXml::mimeTypeOf(kind));
        }
    }
    const QString actual = kindOf(content);
    // Kinds are compared, not exact types. JPEG data in a .png file passes, image against image,
    // while a PDF named .jpg is refused.
    if (!claimed.isEmpty() && !actual.isEmpty() && claimed != actual)
        return Localization::text("this is a %1, not what the extension .%2 says").arg(content.comment(), info.suffix());
    return std::nullopt;
}

std::optional<QString> ConversionJob::importInput(const QString& input)
{
    const auto events = m_container.resolve<EventManagerProtocol>();
    if (isWebAddress(input)) {
        const QUrl url(input, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            return Localization::text("not a valid web address");
        // Query and fragment would spoil the extension: report.pdf?page=2 is to be read as
        // report.pdf.
        const FileName name = FileName::of(url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
        // Without a base name the output name stays unset unless one was given; without a folder
        // deliver() knows there is no place beside the input.
        m_inputBaseName.reset();
        m_inputFolder.reset();
        m_file = std::make_shared<File>(File{FileTypeCatalog::inputTypeFor(name), url, std::nullopt, std::nullopt, false});
        return std::nullopt;
    }
    QString path = input.startsWith(QStringLiteral("file:")) ? QUrl(input).toLocalFile() : input;
    QString fileName = QFileInfo(path).fileName();
    m_inputFolder = QFileInfo(path).absolutePath();
    // A name that is not UTF-8 cannot pass through text: the file is opened by its bytes and read
    // through the descriptor, which stays open for the whole job.
    if (m_options.rawInput) {
        m_input = platform::FileDescriptor(::open(m_options.rawInput->constData(), O_RDONLY | O_CLOEXEC));
        if (!m_input.isOpen())
            return errno == ENOENT ? Localization::text("no such file") : Localization::text("cannot be read");
        // This path leads to the opened file in this process alone, and as long as m_input stays
        // open.
        path = QStringLiteral("/proc/self/fd/%1").arg(m_input.get());
        const QByteArray& raw = *m_options.rawInput;
        // The decoded name serves for the type and the output name, not for opening. Without a
        // slash lastIndexOf() gives -1, and mid(0) keeps the whole name.
        fileName = QString::fromUtf8(raw.mid(raw.lastIndexOf('/') + 1));
        m_inputFolder = QFileInfo(QFile::decodeName(raw)).absolutePath();
    }
    if (const auto problem = problemWithInput(path))
        return problem;
    const QFileInfo info(path);
    const FileName name = FileName::split(fileName);
    m_inputBaseName = name.base;
    // The file is read where it is: a conversion from the command line or a file manager leaves no copy
    // behind in the app home.
    if (events)
        events->logEvent(QString::fromLatin1(AnalyticsEvents::filePicked),
                         {{QStringLiteral("source"), QStringLiteral("files")}, {QStringLiteral("file_extension"), name.extension}});
    const QUrl inPlace = QUrl::fromLocalFile(m_input.isOpen() ? path : info.absoluteFilePath());
    m_file = std::make_shared<File>(File{FileTypeCatalog::inputTypeFor(name), inPlace, std::nullopt, std::nullopt, true});
    return std::nullopt;
}

// m_passed starts false and validationDidPass() alone sets it. It is read as soon as the validator
// returns, so the callbacks must have run by then, a question on the terminal included.
bool ConversionJob::validate(const std::vector<ConverValidatorType>& rules)
{
    m_passed = false;
    m_refusal.reset();
    ConverValidator(m_container, *this).validate(m_file, rules);
    return m_passed;
}

// The rules run in two rounds, because the second needs the output type. An outcome returned here
// is the caller's to report: m_outcome stays empty and the done callback is not called.
std::optional<ConversionJob::Outcome> ConversionJob::prepare(const QString& input, const Options& options)
{
    m_options = options;
    m_outcome.reset();
    if (const auto problem = importInput(input))
        return Outcome::failed(*problem);
    if (!validate({ConverValidatorType::versionLimit, ConverValidatorType::sizeLimit}))
        return Outcome::failed(m_refusal.value_or(QStringLiteral("refused")));
    m_file->outputType = options.outputType;
    // Named after the file the person gave, not after its copy in Imported (which may carry "-1").
    m_file->outputName = options.outputName ? options.outputName : m_inputBaseName;
    m_file->options = options.conversion;
    if (!validate({ConverValidatorType::prohibited, ConverValidatorType::typeCombinationLimit,
                   ConverValidatorType::typeDistinctionLimit}))
        return Outcome::failed(m_refusal.value_or(QStringLiteral("refused")));
    // m_bridge is the owner; held in a local variable, the bridge would be gone on return and the
    // events lost.
    m_bridge = std::make_shared<Bridge>(*this);
    m_conversion = FileConversion::create(m_container, m_file, m_bridge);
    m_conversion->setVerifyResults(m_options.verify);
    m_conversion->setServerOnly(options.onServer);
    return std::nullopt;
}

ConversionScheduler::Placement ConversionJob::placement() const
{
    return m_conversion ? m_conversion->placement() : ConversionScheduler::Placement::server;
}

// Needs a prepare() that returned nothing, since m_conversion is used unchecked. The callbacks are
// stored first, so that an event raised inside m_conversion->start() finds them.
void ConversionJob::start(std::unique_ptr<ProgressSink> progress, Done done, std::function<void()> wantsServer)
{
    m_progress = std::move(progress);
    m_done = std::move(done);
    m_wantsServer = std::move(wantsServer);
    m_conversion->start();
}

void ConversionJob::startOnServer()
{
    if (m_outcome)
        return;
    m_progress->phase(phaseName(ConvertingState::uploading));
    m_conversion->startOnServer();
}

void ConversionJob::onWantServer()
{
    // With a callback the job waits here until startOnServer() is called; without one it goes to
    // the server at once.
    m_progress->phase(Localization::text("waiting for the server"));
    if (m_wantsServer)
        m_wantsServer();
    else
        startOnServer();
}

void ConversionJob::onEnd(const FileConversion::Outcome& outcome)
{
    switch (outcome.status) {
    case ConvertStatus::success: {
        m_progress->percent(100);
        QString note;
        // The result is already stored at this point. deliver() moves it on if asked, and a failed
        // move still counts as a success, with a note.
        const QString result = deliver(outcome.result ? outcome.result->toLocalFile() : QString(), note);
        finish(Outcome::converted(result, note));
        return;
    }
    case ConvertStatus::canceled:
        finish(Outcome::cancelled());
        return;
    default: {
        Outcome failed = Outcome::failed(failureText(outcome.error));
        failed.device = outcome.deviceFailure;
        failed.serverUnexplained = outcome.serverUnexplained;
        finish(std::move(failed));
        return;
    }
    }
}

QString ConversionJob::failureText(const QString& reason) const
{
    QString text = reason;
    // A full disk makes every step fail with texts that hide it; say it first.
    const QStorageInfo disk(platform::AppPaths::home());
    // The disk counts as full when less is free than the input's size, with 1 MiB as the floor. A
    // 5 MiB input with 3 MiB free gets the disk text, a 200 KiB one does not. A web address has no
    // local size and falls to the floor.
    const qint64 needed = std::max<qint64>(QFileInfo(m_file->inputUrl.toLocalFile()).size(), 1024 * 1024);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed)
        text = Localization::text("the disk holding %1 is full: %2").arg(platform::AppPaths::home(), text);
    return text;
}

// Returns where the result lies in the end. A folder given outright wins over beside; with
// neither, the result stays where it is, and a failed move returns the old path with a note.
QString ConversionJob::deliver(const QString& placed, QString& note) const
{
    std::optional<QString> folder = m_options.outputFolder;
    if (!folder && m_options.beside) {
        if (!m_inputFolder) {
            note = Localization::text("a web address has no folder to put the result beside; it is in %1")
                       .arg(LocalFileManager::outputFolder().toLocalFile());
            return placed;
        }
        folder = m_inputFolder;
    }
    if (!folder)
        return placed;
    if (const auto moved = LocalFileManager::moveInto(QUrl::fromLocalFile(placed), *folder, m_file->outputBaseName()))
        return moved->toLocalFile();
    note = notDelivered(*folder, placed, LocalFileManager::outputFolder().toLocalFile());
    return placed;
}

QString ConversionJob::notDelivered(const QString& folder, const QString& result, const QString& keptIn)
{
    const QStorageInfo disk(folder);
    // Inferred from sizes at this moment: 4 MB free for a 10 MB result reads as full, while a
    // volume that cannot be queried gets the other message.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < QFileInfo(result).size())
        return Localization::text("%1 is full; the result is in %2").arg(folder, keptIn);
    return Localization::text("%1 cannot be written to; the result is in %2").arg(folder, keptIn);
}

void ConversionJob::cancel()
{
    if (m_outcome)
        return;
    if (m_conversion && !m_conversion->isEnded()) {
        m_conversion->cancel(); // records it; its end comes back through onEnd
        return;
    }
    // No live conversion is left to report an end, so the job ends itself.
    finish(Outcome::cancelled());
}

void ConversionJob::recordNeverStarted(ServiceContainer& container, const QString& input, const FileType& outputType)
{
    const bool web = isWebAddress(input);
    // The record is built from the input's text alone, be it a web address, a file: address or a
    // plain path; the file is not opened or checked.
    const QUrl url = web ? QUrl(input) : input.startsWith(QStringLiteral("file:")) ? QUrl(input) : QUrl::fromLocalFile(input);
    const FileName name = web ? FileName::of(url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment))
                              : FileName::split(QFileInfo(url.toLocalFile()).fileName());
    File file{FileTypeCatalog::inputTypeFor(name), url, outputType, name.base, !web};
    ConversionRecorder::record(container.resolve<EventManagerProtocol>().get(), file, ConvertStatus::canceled,
                               std::nullopt, false);
}

void ConversionJob::finish(Outcome outcome)
{
    if (m_outcome)
        return;
    m_outcome = std::move(outcome);
    if (m_progress)
        m_progress->finish();
    // The callback gets a reference into this job, so it must not destroy the job while it runs;
    // ConversionBatch sets the job aside and deletes it later.
    if (const Done done = std::move(m_done))
        done(*m_outcome);
}

void ConversionJob::validationDidPass(const std::shared_ptr<File>&)
{
    m_passed = true;
}

void ConversionJob::validationDidFindUnconvertable(ConverValidatorType, const std::shared_ptr<File>&)
{
    // This refusal is recorded here; those that come through present() or showError() just leave
    // their text in m_refusal.
    ConversionRecorder::record(m_container.resolve<EventManagerProtocol>().get(), *m_file, ConvertStatus::unconvertable,
                               std::nullopt, false);
    m_refusal = QStringLiteral("%1 cannot be converted to %2")
                    .arg(m_file->inputType.type.toUpper(), m_file->outputType ? m_file->outputType->type.toUpper() : QString());
}

void ConversionJob::present(const Alert& alert)
{
    const QString text = alert.title.value_or(alert.message.value_or(QString()));
    // The one alert that lets a job go on asks for a confirmation: --yes, or a question on a terminal.
    const auto proceed = std::find_if(alert.actions.begin(), alert.actions.end(), [](const AlertAction& action) {
        // Known by its identifier, not its wording. If that string changed, every confirmation
        // would turn into a refusal.
        return action.accessibilityIdentifier == QStringLiteral("cap_convert_distinction_convert");
    });
    if (proceed == alert.actions.end()) {
        m_refusal = text;
        return;
    }
    bool yes = m_options.assumeYes;
    const auto& remembered = m_options.typeChangeAnswer;
    // The shared slot may be absent, not yet answered, or hold an answer. With none of these and
    // no terminal to ask on, the answer stays no.
    if (!yes && remembered && remembered->has_value()) {
        yes = **remembered;
    } else if (!yes && ::isatty(STDIN_FILENO) && ProgressDisplay::isTerminal(m_err)) {
        std::fprintf(m_err, "%s [y/N] ", text.toLocal8Bit().constData());
        std::fflush(m_err);
        char answer[16] = {};
        // The first letter decides, so "yes" and "Y" agree; an empty line or the end of input
        // means no.
        yes = std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
        // A no is kept too, so a batch asks once and treats later inputs alike.
        if (remembered)
            *remembered = yes;
    }
    // validate() still returns m_passed, so the job goes on if the handler leads to
    // validationDidPass().
    if (yes && proceed->handler)
        proceed->handler();
    else
        m_refusal = text + QStringLiteral(" (pass --yes to convert anyway)");
}

void ConversionJob::showError(const QString& text)
{
    // Not printed here: during prepare() the text comes back as the error of its outcome.
    m_refusal = text;
}

void ConversionJob::showInformation(const QString& text)
{
    std::fprintf(m_err, "%s\n", text.toLocal8Bit().constData());
}

bool ConversionJob::canOpenUrl(const QUrl& url)
{
    return url.isValid() && !url.isEmpty();
}

void ConversionJob::openUrl(const QUrl& url)
{
    // The address is printed for the person to open; no browser is started.
    std::fprintf(m_err, "%s\n", url.toString().toLocal8Bit().constData());
}

} // namespace vellumin
