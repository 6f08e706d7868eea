/*
 * Turns HTML, doc files and pictures into PDF, and PDF pages into pictures. convert picks one of
 * four routes by input type, and their results meet in report, which hands the delegate either a
 * file URL or one fixed failure text. HTML and doc jobs wait for a callback and keep their record
 * in m_file; picture and PDF jobs run on a background worker and leave a stop flag in m_stop. Each
 * route holds a shared pointer to the provider until its outcome is in, so the provider must be
 * owned by a shared_ptr.
 */
#include "app/engine/PdfConversionProvider.h"

#include "app/engine/EncoderSettings.h"
#include "app/engine/WrittenPages.h"

#include "app/core/Localization.h"
#include "app/storage/LocalFileManager.h"
#include "platform/AppPaths.h"
#include "platform/BackgroundWork.h"
#include "platform/MainThread.h"
#include "platform/TypeTable.h"
#include "platform/image/ImageEngine.h"
#include "platform/office/OfficeConverter.h"
#include "platform/pdf/HtmlPdfPrinting.h"
#include "platform/pdf/PdfPageRenderer.h"
#include "platform/zip/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace vellumin {

namespace {

// Only marked for translation here; report looks the text up when a job fails, so it follows the
// language in force then.
constexpr char kNotSupported[] =
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Export failed, file content not supported by local conversion.");

// A folder of the conversion's own, so that conversions that run at once never meet over a name.
QString temporaryFolder()
{
    return platform::AppPaths::newWorkFolder();
}

// QSaveFile writes to a temporary file and puts it in place on commit. A failed open or a short
// write ends the chain before commit, so no partial file appears under path.
bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

PdfConversionProvider::PdfConversionProvider()
    : m_supportedOutputFileTypes(QStringList{QStringLiteral("pdf")} + platform::TypeTable::typesWith(platform::TypeTable::pageOutput))
    , m_supportedInputFileTypes(QStringList{QStringLiteral("pdf")} + platform::TypeTable::typesWith(platform::TypeTable::pdfInput))
{
}

PdfConversionProvider::~PdfConversionProvider() = default;

// Decided from the type table alone, without opening the file. A record with no output type is
// refused.
bool PdfConversionProvider::canConvert(const File& file)
{
    return file.outputType && platform::TypeTable::takes(platform::TypeTable::Engine::pdf, file.inputType.type, file.outputType->type);
}

// The types named here have to keep up with what the table accepts for this engine: an accepted
// input type without a branch ends in the failure report.
void PdfConversionProvider::convert(const File& file)
{
    const QString input = file.inputType.type.toLower();
    if (input == QStringLiteral("html"))
        convertHtml(file);
    else if (input == QStringLiteral("doc"))
        convertDoc(file);
    else if (input == QStringLiteral("jpeg") || input == QStringLiteral("jpg") || input == QStringLiteral("png") ||
             input == QStringLiteral("heic"))
        convertImage(file);
    else if (input == QStringLiteral("pdf"))
        convertPdf(file);
    else
        report(std::nullopt);
}

// Each step serves different routes: the flag is for worker jobs and is null until one has
// started, the reset ends a doc job, and the emptied m_file tells a late HTML callback that its
// output is no longer wanted.
void PdfConversionProvider::cancel()
{
    if (m_stop)
        m_stop->store(true);
    // LibreOffice would work on for minutes; ending it also drops its callback, which holds this provider.
    m_office.reset();
    m_file.reset();
}

void PdfConversionProvider::report(std::optional<QUrl> result)
{
    // The delegate is weak: once the receiver is gone the outcome is dropped, and the file, if
    // there is one, stays on disk.
    const auto receiver = delegate.lock();
    if (!receiver)
        return;
    if (result)
        receiver->didFinishLocalConversion(*result);
    else
        receiver->didFailLocalConversion(Localization::text(kNotSupported));
}

void PdfConversionProvider::convertHtml(const File& file)
{
    m_file = file;
    platform::HtmlPdfPrinting::prepareEnvironment();
    m_printer = platform::HtmlPdfPrinting::make();
    auto self = shared_from_this();
    if (!m_printer) { // the page module is missing or broken: this job fails, reported as they all are
        platform::MainThread::post([self] { self->report(std::nullopt); });
        return;
    }
    // A load that fails or takes too long is reported as a failure, so every conversion ends with one report.
    m_printer->print(file.inputUrl, kLoadTimeoutMs, [self](std::optional<QByteArray> pdf) {
        // m_file is empty here after cancel; the PDF is then discarded and the job reported as
        // failed.
        if (!pdf || !self->m_file) {
            self->report(std::nullopt);
            return;
        }
        const QString path = temporaryFolder() + QLatin1Char('/') + self->m_file->outputDisplayName();
        // A file that could not be written (full disk, read-only folder) is a failure, not a result.
        self->report(writeAtomically(path, *pdf) ? std::optional(QUrl::fromLocalFile(path)) : std::nullopt);
    });
}

void PdfConversionProvider::convertDoc(const File& file)
{
    m_file = file;
    m_office = std::make_unique<platform::OfficeConverter>();
    const QString workFolder = temporaryFolder(); // LibreOffice's own, removed whole afterwards
    auto self = shared_from_this();
    m_office->convertToPdf(file.inputUrl.toLocalFile(), workFolder, kOfficeTimeoutMs,
                           [self, workFolder](std::optional<QString> pdf) {
                               std::optional<QUrl> result;
                               if (pdf && self->m_file) {
                                   // The PDF moves to a second folder because workFolder is
                                   // deleted below; the move must come before that removal.
                                   const QString path = temporaryFolder() + QLatin1Char('/') + self->m_file->outputDisplayName();
                                   // QFile::rename does not overwrite, so a file already under
                                   // that name would make it fail.
                                   QFile::remove(path);
                                   if (QFile::rename(*pdf, path))
                                       result = QUrl::fromLocalFile(path);
                               }
                               QDir(workFolder).removeRecursively();
                               // Still empty if there was no PDF, the job was cancelled or the
                               // move failed; all three become the same failure report.
                               self->report(result);
                           });
}

void PdfConversionProvider::convertImage(const File& file)
{
    // A photo is decoded (and a HEIC's picture encoded again) on a worker; the outcome comes back here.
    const QString input = file.inputUrl.toLocalFile();
    // Name and encoder details are read before the work starts, so the worker uses its own copies
    // and never touches m_file.
    const QString name = file.outputDisplayName();
    const auto details = EncoderSettings::pictureDetails(file.options);
    auto self = shared_from_this();
    m_stop = platform::BackgroundWork::start([self, input, name, details](const std::atomic<bool>& stop) -> platform::BackgroundWork::Outcome {
        const platform::ImageEngine* images = platform::ImageEngine::shared();
        const auto pdf = images ? images->pdfPage(input, details) : std::nullopt;
        // A stopped job returns an empty outcome: nothing is written and report is not called.
        if (stop)
            return {};
        std::optional<QUrl> result;
        if (pdf) {
            const QString path = temporaryFolder() + QLatin1Char('/') + name;
            if (writeAtomically(path, *pdf))
                result = QUrl::fromLocalFile(path);
        }
        return [self, result] { self->report(result); };
    });
}

void PdfConversionProvider::convertPdf(const File& file)
{
    const QString input = file.inputUrl.toLocalFile();
    // A name set on the record wins over the input's own base name.
    const QString base = file.outputName ? *file.outputName : urlBaseName(file.inputUrl);
    const QString extension = file.outputType ? file.outputType->type.toLower() : QString();
    auto self = shared_from_this();
    // Wraps a result in the function that reports it, so that the worker's exits below only return
    // and the delegate is not called from the worker.
    const auto finish = [self](std::optional<QUrl> result) -> platform::BackgroundWork::Outcome {
        return [self, result] { self->report(result); };
    };
    // Pages render in worker processes; this thread only waits for them.
    m_stop = platform::BackgroundWork::start([input, base, extension, finish](const std::atomic<bool>&) {
        const auto pageCount = platform::PdfPageRenderer::pageCount(input);
        if (!pageCount || *pageCount < 1)
            return finish(std::nullopt);
        const QString folder = temporaryFolder();
        // One page gives a bare picture, more give an archive: Report.pdf to png becomes
        // Report.png with one page and Report.zip with three.
        if (*pageCount < 2) {
            const QString path = folder + QLatin1Char('/') + base + QLatin1Char('.') + extension;
            return finish(platform::PdfPageRenderer::renderFirstPage(input, extension, path) ? std::optional(QUrl::fromLocalFile(path))
                                                                                              : std::nullopt);
        }
        // The pages get a subfolder of their own beside the archive, so packing that folder cannot
        // pick up the archive being written.
        const QString pages = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        LocalFileManager::ensureDirectory(QUrl::fromLocalFile(pages));
        // A page that renders to nothing is left out rather than costing the whole document.
        const auto written = platform::PdfPageRenderer::renderPages(input, *pageCount, extension, pages, base);
        // Only a document with no page written fails here: of five pages with two left out, the
        // other three are still packed.
        if (!written || *written == 0)
            return finish(std::nullopt);
        const QString archive = folder + QLatin1Char('/') + base + QStringLiteral(".zip");
        // packFolder's result is true when packing went wrong, hence the failure inside the
        // branch.
        if (platform::ZipWriter::packFolder(pages, archive))
            return finish(std::nullopt);
        // Lets ResultVerifier read the pictures where they lie instead of unpacking the archive.
        // It must happen before the result is reported, since the check starts from that report,
        // and the pages folder has to stay on disk for it.
        WrittenPages::remember(archive, pages);
        return finish(QUrl::fromLocalFile(archive));
    });
}

} // namespace vellumin
