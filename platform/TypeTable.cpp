/*
 * Answers which file types are known, what each can be used for and which engines turn one into
 * another, all from one constant table. takes() holds the conversion rules, enginesFor() puts them
 * to each engine in turn, and json() runs that over every pair of rows to write out the whole
 * catalog. Type strings enter through find(), and an unknown one ends as null, false or an empty
 * list rather than an error. A new type therefore needs a row and the right use bits, and a change
 * in takes() reaches the catalog by itself.
 */
#include "platform/TypeTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

using Family = TypeTable::Family;
using Row = TypeTable::Row;

constexpr unsigned kMedia = TypeTable::mediaInput | TypeTable::mediaOutput;
// Besides being readable by the office engine, these types can be converted into one another; the
// second bit is what takes() checks for that.
constexpr unsigned kWord = TypeTable::officeInput | TypeTable::wordProcessing;
constexpr unsigned kSheet = TypeTable::officeInput | TypeTable::spreadsheet;

// Offered outputs first, in the order the catalog lists them; extensions are not trusted, so any demuxer
// of a media type may read a file of any media type.
constexpr Row kRows[] = {
    {"mp3", "MP3 Audio", Family::audio, "mp3", kMedia},
    {"m4a", "M4A Audio", Family::audio, "mov", kMedia},
    {"aac", "AAC Audio", Family::audio, "aac", kMedia},
    {"flac", "FLAC Audio", Family::audio, "flac", kMedia},
    {"oga", "OGA Audio", Family::audio, "ogg", kMedia},
    {"ogg", "OGG Audio", Family::audio, "ogg", kMedia},
    {"wav", "Windows Audio", Family::audio, "wav", kMedia},
    {"wma", "Windows Media", Family::audio, "asf", kMedia},
    {"aiff", "Audio Interchange", Family::audio, "aiff", kMedia},
    {"ac3", "Dolby Digital Audio", Family::audio, "ac3", kMedia},
    {"mp4", "MP4 Video", Family::video, "mov", kMedia},
    {"mov", "QuickTime Movie", Family::video, "mov", kMedia},
    {"mkv", "Matroska Video", Family::video, "matroska", kMedia},
    {"webm", "WebM Video", Family::video, "matroska", kMedia},
    {"avi", "AVI Video", Family::video, "avi", kMedia},
    {"wmv", "Windows Media Video", Family::video, "asf", kMedia},
    {"flv", "Flash Video", Family::video, "flv", kMedia},
    {"mpg", "MPEG Video", Family::video, "mpeg,mpegvideo", kMedia},
    {"ts", "MPEG Transport Stream", Family::video, "mpegts", kMedia},
    {"vob", "DVD Video", Family::video, "mpeg", kMedia},
    {"ogv", "Ogg Video", Family::video, "ogg", kMedia},
    // A GIF is made by the media engine and read back by it, but converted from by the picture engine.
    {"gif", "Animated GIF", Family::animation, "gif", TypeTable::mediaOutput | TypeTable::pictureInput},
    {"png", "PNG Image", Family::picture, nullptr,
     TypeTable::pictureInput | TypeTable::pictureOutput | TypeTable::pdfInput | TypeTable::pageOutput},
    {"jpg", "JPEG Image", Family::picture, nullptr,
     TypeTable::pictureInput | TypeTable::pictureOutput | TypeTable::pdfInput | TypeTable::pageOutput},
    {"webp", "WebP Image", Family::picture, nullptr, TypeTable::pictureInput | TypeTable::pictureOutput},
    {"pdf", "PDF Document", Family::document, nullptr, 0},
    {"docx", "Word Document", Family::document, nullptr, kWord},
    {"odt", "OpenDocument Text", Family::document, nullptr, kWord},
    {"rtf", "Rich Text", Family::document, nullptr, kWord},
    {"txt", "Plain Text", Family::document, nullptr, kWord},
    {"mpeg", nullptr, Family::video, "mpeg,mpegvideo", kMedia},
    {"web", nullptr, Family::video, "matroska", kMedia},
    {"jpeg", nullptr, Family::picture, nullptr,
     TypeTable::pictureInput | TypeTable::pictureOutput | TypeTable::pdfInput | TypeTable::pageOutput},
    {"heic", nullptr, Family::picture, nullptr, TypeTable::pictureInput | TypeTable::pdfInput},
    {"heif", nullptr, Family::picture, nullptr, TypeTable::pictureInput},
    {"bmp", nullptr, Family::picture, nullptr, TypeTable::pictureInput},
    {"tiff", nullptr, Family::picture, nullptr, TypeTable::pictureInput},
    {"tif", nullptr, Family::picture, nullptr, TypeTable::pictureInput},
    {"ico", nullptr, Family::picture, nullptr, TypeTable::pictureInput},
    {"html", nullptr, Family::document, nullptr, TypeTable::pdfInput},
    {"doc", nullptr, Family::document, nullptr, kWord | TypeTable::pdfInput},
    {"xls", nullptr, Family::document, nullptr, kSheet},
    {"xlsx", nullptr, Family::document, nullptr, kSheet},
    {"ods", nullptr, Family::document, nullptr, kSheet},
    {"csv", nullptr, Family::document, nullptr, kSheet},
    {"ppt", nullptr, Family::document, nullptr, TypeTable::officeInput},
    {"pptx", nullptr, Family::document, nullptr, TypeTable::officeInput},
    {"odp", nullptr, Family::document, nullptr, TypeTable::officeInput},
};

bool uses(const Row* row, unsigned use)
{
    // Every bit of use must be set, so a combined mask asks for all of them: gif has mediaOutput
    // but not mediaInput and fails for kMedia. A null row, from a failed find(), has no uses.
    return row && (row->uses & use) == use;
}

QString familyName(Family family)
{
    switch (family) {
    case Family::audio: return QStringLiteral("audio");
    case Family::video: return QStringLiteral("video");
    case Family::animation: return QStringLiteral("animation");
    case Family::picture: return QStringLiteral("picture");
    case Family::document: return QStringLiteral("document");
    }
    // Reached only by a value outside the enumeration; a family added later needs its own case
    // above.
    return {};
}

// The MIME types a file of the row's type is known by: by its name, kept to the family's own kinds,
// since an extension may name unrelated things (".ts" is also a translation source).
QStringList mimeTypesOf(const Row& row)
{
    QString prefix;
    switch (row.family) {
    case Family::audio: prefix = QStringLiteral("audio/"); break;
    case Family::video: prefix = QStringLiteral("video/"); break;
    case Family::animation:
    case Family::picture: prefix = QStringLiteral("image/"); break;
    // The prefix stays empty, which every name starts with, so documents keep all the types found.
    case Family::document: break;
    }
    QStringList names;
    // Only the name is matched, so no such file has to exist. The list can come out empty when the
    // database knows no type of the wanted kind.
    for (const QMimeType& mime : QMimeDatabase().mimeTypesForFileName(QStringLiteral("file.") + QLatin1String(row.type))) {
        if (mime.name().startsWith(prefix) && !names.contains(mime.name()))
            names << mime.name();
    }
    return names;
}

} // namespace

std::span<const Row> TypeTable::rows()
{
    // The span points into static storage and stays valid for the whole run, in table order.
    return kRows;
}

const Row* TypeTable::find(const QString& type)
{
    // Compares whole names without regard to case: "MP4" finds the mp4 row, ".mp4" finds nothing.
    // The result points into the table, so two lookups of one type give the same pointer, which
    // takes() relies on to tell whether input and output are equal.
    const auto row = std::find_if(std::begin(kRows), std::end(kRows), [&](const Row& entry) {
        return type.compare(QLatin1String(entry.type), Qt::CaseInsensitive) == 0;
    });
    return row == std::end(kRows) ? nullptr : row;
}

bool TypeTable::has(const QString& type, Use use)
{
    return uses(find(type), use);
}

// Decides from the two rows alone, without looking at a file. Media and picture accept equal input
// and output, such as mp3 to mp3, while pdf and office refuse it.
bool TypeTable::takes(Engine engine, const QString& input, const QString& output)
{
    const Row* from = find(input);
    const Row* to = find(output);
    if (!from || !to)
        return false;
    switch (engine) {
    // mp4 to gif passes and mp3 to gif does not. gif to mp4 fails here because gif carries no
    // mediaInput.
    case Engine::media:
        // Sound alone makes no animation.
        return uses(from, mediaInput) && uses(to, mediaOutput) &&
               !(to->family == Family::animation && from->family == Family::audio);
    case Engine::picture: return uses(from, pictureInput) && uses(to, pictureOutput);
    case Engine::pdf:
        if (from == to)
            return false;
        // One side has to be pdf itself, whose row carries no use bits and is therefore recognized
        // by name. png to pdf passes through pdfInput and pdf to jpg through pageOutput, but pdf
        // to webp fails. The string_view makes == compare characters instead of addresses.
        return (from->type == std::string_view("pdf") && uses(to, pageOutput)) ||
               (to->type == std::string_view("pdf") && uses(from, pdfInput));
    case Engine::office:
        // Any office input can become a pdf, spreadsheets and presentations included: xlsx to pdf
        // passes here, while xlsx to csv fails below for lack of the wordProcessing bit.
        if (to->type == std::string_view("pdf"))
            return uses(from, officeInput);
        // Writing the old binary format is left to the program that owns it.
        return from != to && to->type != std::string_view("doc") && uses(from, wordProcessing) && uses(to, wordProcessing);
    case Engine::none: break;
    }
    return false;
}

QList<TypeTable::Engine> TypeTable::enginesFor(const QString& input, const QString& output)
{
    QList<Engine> engines;
    // The order here is the order of the result, so doc to pdf gives pdf first and then office.
    // Engine::none is left out, since takes() refuses it anyway.
    for (const Engine engine : {Engine::media, Engine::picture, Engine::pdf, Engine::office}) {
        if (takes(engine, input, output))
            engines << engine;
    }
    return engines;
}

QStringList TypeTable::typesWith(unsigned anyOf)
{
    QStringList types;
    for (const Row& row : kRows) {
        // One shared bit is enough, unlike in has(): mediaInput | pictureInput lists gif for its
        // pictureInput alone. A mask of 0 lists nothing.
        if ((row.uses & anyOf) != 0)
            types << QLatin1String(row.type);
    }
    return types;
}

QString TypeTable::engineName(Engine engine)
{
    switch (engine) {
    case Engine::media: return QStringLiteral("media");
    case Engine::picture: return QStringLiteral("picture");
    case Engine::pdf: return QStringLiteral("pdf");
    case Engine::office: return QStringLiteral("office");
    case Engine::none: break;
    }
    // Also the answer for a value outside the enumeration.
    return QStringLiteral("none");
}

QJsonObject TypeTable::json()
{
    QJsonArray types;
    QJsonArray pairs;
    for (const Row& row : kRows) {
        QJsonObject type{{QStringLiteral("type"), QLatin1String(row.type)},
                         {QStringLiteral("family"), familyName(row.family)},
                         {QStringLiteral("mimeTypes"), QJsonArray::fromStringList(mimeTypesOf(row))}};
        // Rows without a display name get no "name" key at all, and those without demuxers no
        // "demuxers" key, so a reader has to expect either to be absent.
        if (row.name)
            type.insert(QStringLiteral("name"), QLatin1String(row.name));
        if (row.demuxers)
            type.insert(QStringLiteral("demuxers"), QLatin1String(row.demuxers));
        types.append(type);
        // Every row is tried as output for every input, itself included, so the work grows with
        // the square of the table.
        for (const Row& output : kRows) {
            QJsonArray engines;
            for (const Engine engine : enginesFor(QLatin1String(row.type), QLatin1String(output.type)))
                engines.append(engineName(engine));
            // Pairs that no engine takes, such as mp3 to docx, are left out; a reader takes a
            // missing pair as not convertible. doc to pdf is written with the engines "pdf" and
            // "office".
            if (!engines.isEmpty()) {
                pairs.append(QJsonObject{{QStringLiteral("input"), QLatin1String(row.type)},
                                         {QStringLiteral("output"), QLatin1String(output.type)},
                                         {QStringLiteral("engines"), engines}});
            }
        }
    }
    return QJsonObject{{QStringLiteral("types"), types}, {QStringLiteral("pairs"), pairs}};
}

} // namespace platform
