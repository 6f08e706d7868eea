#include "app/engine/ResultVerifier.h"

#include "app/engine/WrittenPages.h"

#include "app/core/Localization.h"
#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/BackgroundWork.h"
#include "platform/ffmpeg/FFmpegEngine.h"
#include "platform/image/ImageEngine.h"
#include "platform/image/PictureStructure.h"
#include "platform/pdf/PdfPageRenderer.h"
#include "platform/TypeTable.h"
#include "platform/office/OfficeOpenXml.h"
#include "platform/zip/ZipReader.h"

#include <QByteArrayView>
#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

namespace vellumin {

namespace {

// Every tolerance of the checks. A duration may differ from the input's by the larger of the two
// numbers: encoders pad and trim a frame or two, and a GIF's frames last whole hundredths of a second.
constexpr ResultVerifier::DurationTolerance kMediaDuration{0.5, 0.01};
constexpr ResultVerifier::DurationTolerance kGifDuration{1.0, 0.05};


// Types without a deeper check are read only as far as their first bytes. A type may have several
// signatures; a text type (magic nullptr) passes when its first 4 KiB hold no NUL byte.
constexpr ResultVerifier::Signature kSignatures[] = {
    {"pdf", "%PDF-", 0},
    {"png", "\x89PNG\r\n\x1a\n", 0},
    {"jpg", "\xFF\xD8\xFF", 0},
    {"jpeg", "\xFF\xD8\xFF", 0},
    {"gif", "GIF8", 0},
    {"bmp", "BM", 0},
    {"webp", "WEBP", 8},
    {"tif", "II*", 0},
    {"tif", "MM", 0},
    {"tiff", "II*", 0},
    {"tiff", "MM", 0},
    {"heic", "ftyp", 4},
    {"heif", "ftyp", 4},
    {"zip", "PK\x03\x04", 0},
    {"docx", "PK\x03\x04", 0},
    {"xlsx", "PK\x03\x04", 0},
    {"pptx", "PK\x03\x04", 0},
    {"odt", "PK\x03\x04", 0},
    {"ods", "PK\x03\x04", 0},
    {"odp", "PK\x03\x04", 0},
    {"epub", "PK\x03\x04", 0},
    {"doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0},
    {"xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0},
    {"ppt", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0},
    {"rtf", "{\\rtf", 0},
    {"txt", nullptr, 0},
    {"csv", nullptr, 0},
    {"html", nullptr, 0},
    {"htm", nullptr, 0},
    {"xml", nullptr, 0},
    {"svg", nullptr, 0},
    {"json", nullptr, 0},
    {"md", nullptr, 0},
};

const QStringList kPictureInputs = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("heic"), QStringLiteral("heif")};

QString seconds(double value)
{
    return QString::number(value, 'f', 1);
}

QString localInput(const File& file)
{
    if (!file.isLocalFile || !file.inputUrl.isLocalFile())
        return {};
    const QString path = file.inputUrl.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

// Whether the first bytes are those of type; true for a type with no signature.
bool sniffsAs(const QString& path, const QString& type)
{
    bool known = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    for (const ResultVerifier::Signature& entry : kSignatures) {
        if (type != QLatin1String(entry.type))
            continue;
        known = true;
        if (!entry.magic) {
            if (!head.contains('\0'))
                return true;
            continue;
        }
        const QByteArrayView magic(entry.magic);
        if (head.size() >= entry.offset + magic.size() && QByteArrayView(head).sliced(entry.offset, magic.size()) == magic)
            return true;
    }
    return !known;
}

// What a result the media engine writes must hold: sound where the original has some (an animation
// has none), and picture where it has some unless the type holds sound alone.
std::optional<ResultVerifier::MediaRule> mediaRule(const QString& type)
{
    using platform::TypeTable;
    const TypeTable::Row* row = TypeTable::find(type);
    if (!row || !(row->uses & TypeTable::mediaOutput))
        return std::nullopt;
    const bool animation = row->family == TypeTable::Family::animation;
    return ResultVerifier::MediaRule{row->type, !animation, row->family != TypeTable::Family::audio,
                                     animation ? kGifDuration : kMediaDuration};
}

QByteArray pictureFormat(const QString& type)
{
    if (type == QStringLiteral("png"))
        return "png";
    if (type == QStringLiteral("jpg") || type == QStringLiteral("jpeg"))
        return "jpeg";
    if (type == QStringLiteral("webp"))
        return "webp";
    return {};
}

std::optional<QString> mediaReason(const File& file, const QString& result, const QString& type,
                                   const ResultVerifier::MediaRule& rule)
{
    const platform::FFmpegEngine* engine = platform::FFmpegEngine::shared();
    if (!engine)
        return vellumin::Localization::text("the media engine is missing");
    const platform::MediaFacts made = engine->inspect(result, type, true);
    if (!made.opens)
        return vellumin::Localization::text("it does not open as %1").arg(type.toUpper());
    const QString inputPath = localInput(file);
    const platform::MediaFacts given = inputPath.isEmpty() ? platform::MediaFacts{} : engine->inspect(inputPath, {}, false);
    if (rule.holdsAudio && given.audio && !made.audio)
        return vellumin::Localization::text("it has no sound");
    if (rule.holdsVideo && given.video && !made.video)
        return vellumin::Localization::text("it has no picture");
    if (!made.audio && !made.video)
        return vellumin::Localization::text("it holds neither sound nor picture");
    // A file cut short may still announce its whole length: it lasts as far as its packets go.
    std::optional<double> madeLength = made.durationSeconds;
    if (made.reachedSeconds && (!madeLength || *made.reachedSeconds < *madeLength))
        madeLength = made.reachedSeconds;
    if (made.durationSeconds && madeLength && !given.durationSeconds) {
        const double announced = *made.durationSeconds;
        if (*madeLength < announced - std::max(rule.tolerance.seconds, rule.tolerance.fraction * announced))
            return vellumin::Localization::text("it stops before its end (%1 s of %2 s)").arg(seconds(*madeLength), seconds(announced));
    }
    // A result of sound alone is as long as the input's sound, one of picture alone as its picture.
    std::optional<double> reference = given.durationSeconds;
    if (made.audio && !made.video && given.audioSeconds)
        reference = given.audioSeconds;
    else if (made.video && !made.audio && given.videoSeconds)
        reference = given.videoSeconds;
    if (reference && madeLength) {
        const double original = *reference;
        const double length = *madeLength;
        const double allowed = std::max(rule.tolerance.seconds, rule.tolerance.fraction * original);
        if (length < original - allowed)
            return vellumin::Localization::text("it is shorter than the original (%1 s of %2 s)").arg(seconds(length), seconds(original));
        if (length > original + allowed)
            return vellumin::Localization::text("it is longer than the original (%1 s of %2 s)").arg(seconds(length), seconds(original));
    }
    if (made.tailFault)
        return vellumin::Localization::text("its end does not play");
    return std::nullopt;
}

// What is wrong with a page image: damaged, or of another size than the pages are made at.
struct PageFault {
    std::optional<QSize> size; // nothing: its structure is broken
};

// A page image checked by its structure (PictureStructure), as cheaply as a result of dozens of
// pages needs it: decoding every page whole cost a fifth of the command; a PNG's data is inflated,
// which costs about a third of that, and no pixel is unfiltered.
std::optional<PageFault> pageFault(const QString& path, const QString& type, std::optional<QSize> expected)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return PageFault{};
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return PageFault{};
    const QByteArrayView bytes(mapped, file.size());
    const std::optional<QSize> size = pictureFormat(type) == "png" ? platform::PictureStructure::pngSize(bytes) : platform::PictureStructure::jpegSize(bytes);
    if (!size)
        return PageFault{};
    if (expected && *expected != *size)
        return PageFault{size};
    return std::nullopt;
}

bool fromPdf(const File& file)
{
    return file.inputType.type.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

// The image of a page of a PDF, which is always kPageImageSize.
std::optional<QString> pageImageReason(const QString& result, const QString& type)
{
    constexpr QSize expected = platform::PdfPageRenderer::kPageImageSize;
    const auto fault = pageFault(result, type, expected);
    if (!fault)
        return std::nullopt;
    if (!fault->size)
        return vellumin::Localization::text("it does not decode as %1").arg(type.toUpper());
    return vellumin::Localization::text("it is %1 × %2 pixels, not %3 × %4")
        .arg(fault->size->width())
        .arg(fault->size->height())
        .arg(expected.width())
        .arg(expected.height());
}

std::optional<QString> pictureReason(const File& file, const QString& result, const QString& type)
{
    // The image of a PDF's only page is checked as the pages of a ZIP are.
    if (fromPdf(file))
        return pageImageReason(result, type);
    const platform::ImageEngine* images = platform::ImageEngine::shared();
    if (!images)
        return vellumin::Localization::text("the picture engine is missing");
    const auto size = images->decodedSize(result, pictureFormat(type));
    if (!size)
        return vellumin::Localization::text("it does not decode as %1").arg(type.toUpper());
    const QString inputPath = localInput(file);
    if (inputPath.isEmpty() || !kPictureInputs.contains(file.inputType.type.toLower()))
        return std::nullopt;
    // The converter writes the picture upright, as the input's orientation tag says it is seen. libheif
    // reports a HEIF's size before its rotation: either way round is its size.
    const auto expected = images->uprightSize(inputPath);
    const bool heif = file.inputType.type.startsWith(QStringLiteral("hei"), Qt::CaseInsensitive);
    if (expected && *expected != *size && !(heif && expected->transposed() == *size))
        return vellumin::Localization::text("it is %1 × %2 pixels, not %3 × %4")
            .arg(size->width())
            .arg(size->height())
            .arg(expected->width())
            .arg(expected->height());
    return std::nullopt;
}

// The pages the input holds, where that is known: a picture is one page, a PDF says so.
std::optional<int> inputPages(const File& file)
{
    const QString inputPath = localInput(file);
    const QString type = file.inputType.type.toLower();
    if (kPictureInputs.contains(type))
        return 1;
    if (type == QStringLiteral("pdf") && !inputPath.isEmpty())
        return platform::PdfPageRenderer::pageCount(inputPath);
    return std::nullopt;
}

std::optional<QString> pdfReason(const File& file, const QString& result)
{
    const auto pages = platform::PdfPageRenderer::pageCount(result);
    if (!pages)
        return vellumin::Localization::text("it does not open as PDF");
    if (*pages < 1)
        return vellumin::Localization::text("it has no pages");
    const auto expected = inputPages(file);
    if (expected && *expected != *pages)
        return vellumin::Localization::text("it has %1 pages of %2").arg(*pages).arg(*expected);
    return std::nullopt;
}

// A ZIP of page pictures: every entry's checksum (checked as it is unpacked), every page's structure
// and size, one page for each of the input's.
std::optional<QString> pagesReason(const File& file, const QString& result, const QString& type)
{
    // One page image per page that shows (the renderer leaves out pages too thin to draw), counted in
    // a worker process while the pages are read.
    const QString inputPath = localInput(file);
    std::future<std::optional<int>> shown;
    if (fromPdf(file) && !inputPath.isEmpty())
        shown = std::async(std::launch::async, [inputPath] { return platform::PdfPageRenderer::shownPageCount(inputPath); });
    // Pages packed here are read where they were written; the archive then only has to list them all.
    const std::optional<QString> written = WrittenPages::folderOf(result);
    const QString folder = written ? *written : platform::AppPaths::newWorkFolder();
    struct Removal {
        QString path;
        ~Removal()
        {
            if (!path.isEmpty())
                QDir(path).removeRecursively();
        }
    } removal{written ? QString() : folder};
    if (!written && platform::ZipReader::extractAll(result, folder))
        return vellumin::Localization::text("its archive is damaged");
    std::vector<QString> pages;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.push_back(it.next());
    if (written) {
        const auto listed = platform::ZipReader::entryNames(result);
        const QDir base = QFileInfo(folder).dir();
        if (!listed || std::any_of(pages.begin(), pages.end(), [&](const QString& page) { return !listed->contains(base.relativeFilePath(page)); }))
            return vellumin::Localization::text("its archive is damaged");
    }
    if (pages.empty())
        return vellumin::Localization::text("it holds no pages");
    // In page order: Report_2 before Report_10.
    QCollator order;
    order.setNumericMode(true);
    std::sort(pages.begin(), pages.end(), order);
    // Pages made from a PDF are all of one size.
    const std::optional<QSize> expected = fromPdf(file) ? std::optional(platform::PdfPageRenderer::kPageImageSize) : std::nullopt;
    std::vector<std::optional<PageFault>> faults(pages.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < pages.size(); i = next++)
            faults[i] = pageFault(pages[i], type, expected);
    };
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, pages.size());
    std::vector<std::jthread> threads;
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    threads.clear();
    const auto bad = std::find_if(faults.begin(), faults.end(), [](const auto& fault) { return fault.has_value(); });
    if (bad != faults.end()) {
        const auto page = qsizetype(bad - faults.begin()) + 1;
        if (!(*bad)->size)
            return vellumin::Localization::text("page %1 does not decode as %2").arg(page).arg(type.toUpper());
        return vellumin::Localization::text("page %1 is %2 × %3 pixels, not %4 × %5")
            .arg(page)
            .arg((*bad)->size->width())
            .arg((*bad)->size->height())
            .arg(expected->width())
            .arg(expected->height());
    }
    const std::optional<int> expectedPages = shown.valid() ? shown.get() : std::nullopt;
    if (expectedPages && *expectedPages != static_cast<int>(pages.size()))
        return vellumin::Localization::text("it holds %1 pages of %2").arg(pages.size()).arg(*expectedPages);
    return std::nullopt;
}

std::optional<QString> officeReason(const QString& result, const QString& type)
{
    if (platform::OfficeOpenXml::mimeTypeOf(type).isEmpty())
        return std::nullopt;
    const auto names = platform::ZipReader::entryNames(result);
    if (!names)
        return vellumin::Localization::text("its archive is damaged");
    if (!platform::OfficeOpenXml::isWhole(*names, type))
        return vellumin::Localization::text("it is not a %1 file").arg(type.toUpper());
    return std::nullopt;
}

} // namespace

std::optional<QString> ResultVerifier::reason(const File& file, const QString& result)
{
    const QFileInfo info(result);
    if (!info.isFile() || info.size() == 0)
        return vellumin::Localization::text("it is empty");
    const QString type = file.outputType ? file.outputType->type.toLower() : info.suffix().toLower();
    // Pages of a document arrive as a ZIP of pictures when there are several.
    if (!pictureFormat(type).isEmpty() && info.suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) == 0) {
        if (!sniffsAs(result, QStringLiteral("zip")))
            return vellumin::Localization::text("it is not a ZIP archive of pages");
        return pagesReason(file, result, type);
    }
    if (!sniffsAs(result, type))
        return vellumin::Localization::text("it is not a %1 file").arg(type.toUpper());
    if (const auto rule = mediaRule(type))
        return mediaReason(file, result, type, *rule);
    if (!pictureFormat(type).isEmpty())
        return pictureReason(file, result, type);
    if (type == QStringLiteral("pdf"))
        return pdfReason(file, result);
    // Several documents arrive as a ZIP of them, which is not itself one.
    if (info.suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) != 0)
        return officeReason(result, type);
    return std::nullopt;
}

void ResultVerifier::check(const File& file, const QString& result, std::function<void(std::optional<QString>)> done,
                           const QString& language)
{
    platform::BackgroundWork::start([file, result, language, done = std::move(done)](const std::atomic<bool>&) -> platform::BackgroundWork::Outcome {
        const std::optional<vellumin::Localization::ScopedLanguage> speaking =
            language.isEmpty() ? std::nullopt : std::optional<vellumin::Localization::ScopedLanguage>(std::in_place, language);
        auto outcome = reason(file, result);
        return [done, outcome] { done(outcome); };
    });
}

QString ResultVerifier::missingTextReason()
{
    return vellumin::Localization::text("it holds no text although the document does");
}

QString ResultVerifier::failureText(const QString& reason)
{
    return vellumin::Localization::text("The converted file did not pass its check: %1").arg(reason);
}

bool ResultVerifier::enabled()
{
    const QString value =
        platform::DeploymentSettings::value(platform::DeploymentSettings::Key::VerifyResults).trimmed().toLower();
    return !(value == QStringLiteral("false") || value == QStringLiteral("0") || value == QStringLiteral("no") ||
             value == QStringLiteral("off"));
}

} // namespace vellumin
