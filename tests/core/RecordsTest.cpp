/*
 * Covers the records behind the conversion history and their helpers: the type catalogs, File and
 * ConvertHistory in JSON, list decoding, file name cleaning, display texts and number parsing.
 * Most tests build a record with song(), or JSON by hand, pass it through toJson() and fromJson(),
 * and compare. Decoding is strict, so a bad field gives no record at all instead of a partly
 * filled one. The creation date test alone works on a real file and therefore has its own fixture.
 */
#include "app/core/ConvertHistory.h"
#include "app/core/DecimalText.h"
#include "app/core/FileTypeCatalog.h"
#include "app/core/HistoryItem.h"
#include "app/core/JsonList.h"
#include "app/core/UnconvertableType.h"

#include "tests/support/TempHome.h"

#include <QFile>
#include <QJsonDocument>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vellumin;

namespace {

// Unreadable text ends up as an empty object, which lacks the required keys. A typing slip in a
// row would therefore look like a refused record.
QJsonValue parse(const char* text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Builds a local file entry without output type or output name. The path is only text; nothing is
// created on disk.
File song(const char* name, const char* type)
{
    const QString t = QString::fromLatin1(type);
    return File{FileType{t, t.toUpper()}, QUrl::fromLocalFile(QStringLiteral("/music/") + QString::fromUtf8(name)),
                std::nullopt, std::nullopt, true};
}

} // namespace

TEST(RecordsTest, BuiltInCatalogHasTheNineTypesInOrder)
{
    const auto types = FileTypeCatalog::builtInOutputTypes();
    ASSERT_EQ(types.size(), 9u);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(types.front(), (FileType{QStringLiteral("mp3"), QStringLiteral("MP3 Audio")}));
    EXPECT_EQ(types.back(), (FileType{QStringLiteral("aiff"), QStringLiteral("Audio Interchange")}));
    QStringList order;
    for (const auto& t : types)
        order << t.type;
    // Joining the types checks content and order at once, and a failure prints the whole sequence.
    EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("mp3,m4a,aac,flac,oga,ogg,wav,wma,aiff"));
}

TEST(RecordsTest, InputCatalogIsShippedAndMatchesCaseSensitively)
{
    // A lower bound, so the shipped catalog can grow without a change here.
    EXPECT_GT(FileTypeCatalog::inputTypes().size(), 20u);
    EXPECT_TRUE(FileTypeCatalog::inputType(QStringLiteral("wav")).has_value());
    EXPECT_TRUE(FileTypeCatalog::inputType(QStringLiteral("pdf")).has_value());
    EXPECT_FALSE(FileTypeCatalog::inputType(QStringLiteral("WAV")).has_value());
}

TEST(RecordsTest, FileWithoutOutputRoundTripsWithoutTheOptionalKeys)
{
    File file = song("Song.m4a", "m4a");
    const QJsonObject json = file.toJson();
    // Unset optionals are left out, not written as null, although decoding accepts null as well.
    EXPECT_FALSE(json.contains(QStringLiteral("outputType")));
    EXPECT_FALSE(json.contains(QStringLiteral("outputName")));
    EXPECT_EQ(json.value(QStringLiteral("inputUrl")).toString(), QStringLiteral("file:///music/Song.m4a"));
    const auto back = File::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, file);

    file.outputType = FileType{QStringLiteral("wav"), QStringLiteral("Windows Audio")};
    file.outputName = QStringLiteral("My song");
    // Compares an optional with a File, so a failed decode counts as unequal and needs no separate
    // check.
    EXPECT_EQ(File::fromJson(file.toJson()), file);
}

TEST(RecordsTest, DecodingRules)
{
    const QString inputType = QStringLiteral(R"("inputType":{"type":"mp3","name":"MP3"})");
    struct Case {
        const char* what;
        QString json;
        bool decodes;
    };
    // Optional fields may be absent or null, and unknown keys are ignored. A required field that
    // is absent, or any field of the wrong type, refuses the whole file; so does an output type
    // without a name, even though the output type itself is optional.
    const Case cases[] = {
        {"complete", QStringLiteral(R"({%1,"inputUrl":"file:///a.mp3","isLocalFile":true})"), true},
        {"null optionals", QStringLiteral(R"({%1,"inputUrl":"file:///a.mp3","isLocalFile":true,"outputType":null,"outputName":null})"), true},
        {"unknown keys", QStringLiteral(R"({%1,"inputUrl":"https://x.org/a.mp3","isLocalFile":false,"extra":[1]})"), true},
        {"missing isLocalFile", QStringLiteral(R"({%1,"inputUrl":"file:///a.mp3"})"), false},
        {"missing inputUrl", QStringLiteral(R"({%1,"isLocalFile":true})"), false},
        {"bool as text", QStringLiteral(R"({%1,"inputUrl":"file:///a.mp3","isLocalFile":"true"})"), false},
        {"invalid url", QStringLiteral(R"({%1,"inputUrl":"http://exa mple.com/a b","isLocalFile":true})"), false},
        {"empty url", QStringLiteral(R"({%1,"inputUrl":"","isLocalFile":true})"), false},
        {"name not text", QStringLiteral(R"({%1,"inputUrl":"file:///a.mp3","isLocalFile":true,"outputName":3})"), false},
        {"broken output type", QStringLiteral(R"({%1,"inputUrl":"file:///a.mp3","isLocalFile":true,"outputType":{"type":"wav"}})"), false},
    };
    for (const Case& c : cases) {
        // Puts the shared input type in place of %1, so each row spells out only what it tests.
        const QByteArray text = c.json.arg(inputType).toUtf8();
        EXPECT_EQ(File::fromJson(parse(text.constData())).has_value(), c.decodes) << c.what;
    }
}

TEST(RecordsTest, StoredUrlsReadTheSameAfterEverySave)
{
    // Texts that QUrl accepts but writes otherwise: the first save changes them, later ones must not.
    for (const char* url : {"https://files.example.com/u/a.docx#part#2", "http###s://files.example.com/a.pdf",
                            "file:///music/Song.m4a#t=10", "https://x.org/a%2Fb.mp3?x=%23"}) {
        const QJsonObject stored{{QStringLiteral("inputType"), QJsonObject{{QStringLiteral("type"), QStringLiteral("mp3")},
                                                                          {QStringLiteral("name"), QStringLiteral("MP3")}}},
                                 {QStringLiteral("inputUrl"), QString::fromLatin1(url)},
                                 {QStringLiteral("isLocalFile"), false}};
        // The first decode may change how the address is written. From there on, saving and
        // reading must change nothing, in the record or in its JSON.
        const auto first = File::fromJson(stored);
        ASSERT_TRUE(first) << url;
        const auto second = File::fromJson(first->toJson());
        ASSERT_TRUE(second) << url;
        // The escaped characters matter here: if %23 were saved as a plain "#", the next read
        // would take the rest as a fragment.
        EXPECT_EQ(*second, *first) << url;
        EXPECT_EQ(second->toJson(), first->toJson()) << url;
    }
}

TEST(RecordsTest, OutsideFileNamesAreCleanedToOnePlainName)
{
    const auto repeat = [](const QString& piece, int times) { return piece.repeated(times); };
    const QString nul(QChar(0));
    // A name may take 255 bytes in UTF-8, and shortening keeps the extension. With ".mp3", 251
    // bytes remain for the x's. With ".png", 251 / 4 leaves 62 whole emoji, so the result is 252
    // bytes, not 255. An extension too long to keep is cut itself: "a." plus 253 more. A name of
    // dots only becomes empty, so callers have to expect an empty result.
    const struct {
        const char* what;
        QString given;
        QString cleaned;
    } cases[] = {
        {"plain", QStringLiteral("Song.mp3"), QStringLiteral("Song.mp3")},
        {"separator", QStringLiteral("a/b.mp3"), QStringLiteral("a-b.mp3")},
        {"hidden", QStringLiteral(".bashrc"), QStringLiteral("bashrc")},
        {"dots only", QStringLiteral("..."), QString()},
        {"dots and spaces first", QStringLiteral(" . hidden.wav  "), QStringLiteral("hidden.wav")},
        {"control characters", QStringLiteral("a") + nul + QStringLiteral("b\n\t.mp3\x7f"), QStringLiteral("ab.mp3")},
        {"long", repeat(QStringLiteral("x"), 300) + QStringLiteral(".mp3"), repeat(QStringLiteral("x"), 251) + QStringLiteral(".mp3")},
        // Whole characters: 125 two-byte ones and ".flac" are 255 bytes.
        {"long, two-byte characters", repeat(QStringLiteral("é"), 200) + QStringLiteral(".flac"),
         repeat(QStringLiteral("é"), 125) + QStringLiteral(".flac")},
        {"long, four-byte characters", repeat(QStringLiteral("😀"), 100) + QStringLiteral(".png"),
         repeat(QStringLiteral("😀"), 62) + QStringLiteral(".png")},
        {"an extension that leaves no room", QStringLiteral("a.") + repeat(QStringLiteral("y"), 300),
         QStringLiteral("a.") + repeat(QStringLiteral("y"), 253)},
    };
    for (const auto& c : cases) {
        const QString cleaned = cleanFileName(c.given);
        EXPECT_EQ(cleaned, c.cleaned) << c.what;
        // Counts bytes, not characters: Linux file systems commonly limit a name to 255 bytes.
        EXPECT_LE(cleaned.toUtf8().size(), 255) << c.what;
    }
}

TEST(RecordsTest, HistoryStatusCodes)
{
    // A quarter is exact in binary, so the date can be compared for equality after the trip
    // through JSON.
    ConvertHistory entry{1700000000.25, song("a.mp3", "mp3"), ConvertStatus::canceled, std::nullopt};
    const QJsonObject json = entry.toJson();
    EXPECT_EQ(json.value(QStringLiteral("status")).toInt(), 2);
    EXPECT_FALSE(json.contains(QStringLiteral("error")));
    EXPECT_EQ(ConvertHistory::fromJson(json), entry);

    // Codes just outside the range, a fraction, and numbers beyond 64 bits. C++ leaves converting
    // an out-of-range double to an integer undefined, so the range has to be checked on the double
    // first. The last value is 2 to the power of 64, which would become 0 if it wrapped round, and
    // so pass for a valid code.
    for (double code : {-1.0, 4.0, 1.5, 1e300, -1e300, 9.3e18, -9.3e18, 1.8446744073709552e19}) {
        QJsonObject bad = json;
        bad.insert(QStringLiteral("status"), code);
        EXPECT_FALSE(ConvertHistory::fromJson(bad)) << code;
    }
    // Out of range in the stored text itself, as a damaged store would hold it.
    const auto stored = QJsonDocument::fromJson(
        QJsonDocument(json).toJson().replace("\"status\": 2", "\"status\": 1e300"));
    // The replacement relies on the indented form that toJson() writes by default. If it matched
    // nothing, the entry would still decode and the next check would fail, so the slip would show.
    ASSERT_TRUE(stored.isObject());
    EXPECT_FALSE(ConvertHistory::fromJson(stored.object()));
    QJsonObject noDate = json;
    noDate.remove(QStringLiteral("date"));
    // The date is required, unlike the error, which the entry above does without.
    EXPECT_FALSE(ConvertHistory::fromJson(noDate));
}

TEST(RecordsTest, ListsDecodeAllOrNothing)
{
    EXPECT_EQ(decodeJsonList<UnconvertableType>(QByteArray(R"([{"input":"a","output":"b"}])"))->size(), 1u);
    // The second entry has no output, and that costs the valid first one too.
    EXPECT_FALSE(decodeJsonList<UnconvertableType>(QByteArray(R"([{"input":"a","output":"b"},{"input":"c"}])")));
    EXPECT_FALSE(decodeJsonList<FileType>(QByteArray("not json")));
    // The object would be a valid element, but the outer value has to be an array.
    EXPECT_FALSE(decodeJsonList<FileType>(QByteArray(R"({"type":"a","name":"b"})")));
}

TEST(RecordsTest, UsageLinesAndDisplayNames)
{
    File job = song("Song.m4a", "m4a");
    // The name comes from the address without its extension, followed by the type in capitals.
    EXPECT_EQ(job.inputDisplayName(), QStringLiteral("Song.M4A"));
    // With no output type the dot stays and nothing follows it; the usage line says UNKNOWN
    // instead.
    EXPECT_EQ(job.outputDisplayName(), QStringLiteral("Song."));
    EXPECT_EQ((ConvertHistory{0, job, ConvertStatus::canceled, std::nullopt}.usageLine()),
              QStringLiteral("M4A to UNKNOWN: Cancelled"));

    job.outputType = FileType{QStringLiteral("wav"), QStringLiteral("Windows Audio")};
    EXPECT_EQ(job.outputDisplayName(), QStringLiteral("Song.WAV"));
    EXPECT_EQ((ConvertHistory{0, job, ConvertStatus::success, std::nullopt}.usageLine()),
              QStringLiteral("M4A to WAV: Success"));
    EXPECT_EQ((ConvertHistory{0, job, ConvertStatus::failed, QStringLiteral("Encode failed")}.usageLine()),
              QStringLiteral("M4A to WAV: Error-Encode failed"));
    EXPECT_EQ((ConvertHistory{0, job, ConvertStatus::unconvertable, std::nullopt}.usageLine()),
              QStringLiteral("M4A to WAV: Unconvertable"));

    job.outputName = QStringLiteral("Renamed");
    // The chosen name replaces only the part before the dot; the extension still comes from the
    // output type.
    EXPECT_EQ(job.outputDisplayName(), QStringLiteral("Renamed.WAV"));
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the test that needs a scratch folder
// gets a suite of its own.
class HistoryItemTest : public TempHomeTest {};

TEST_F(HistoryItemTest, CreationDateIsTheFileSystemsAndNowOnceTheFileIsGone)
{
    const QString path = scratch() + QStringLiteral("/x.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A modification date far from the creation date, so that the two cannot be mixed up.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC), QFileDevice::FileModificationTime));
    file.close();
    // Asks the kernel directly for the creation date, so that the expected value does not come
    // from the code under test.
    struct statx attributes {};
    ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &attributes), 0);
    // The kernel sets this bit only if it could supply the creation date; without it the time
    // fields mean nothing.
    ASSERT_TRUE(attributes.stx_mask & STATX_BTIME) << "the scratch folder's file system keeps no creation dates";
    // Seconds and nanoseconds become whole milliseconds, the resolution of QDateTime: 12 s and
    // 345678901 ns give 12345 ms.
    const QDateTime born = QDateTime::fromMSecsSinceEpoch(attributes.stx_btime.tv_sec * 1000 + attributes.stx_btime.tv_nsec / 1000000);
    // Once the clock has moved on, "now" and the creation date differ.
    ASSERT_TRUE(waitUntil([&] { return QDateTime::currentDateTime() > born.addMSecs(20); }));

    const HistoryItem item(QUrl::fromLocalFile(path), false);
    EXPECT_EQ(item.creationDate(), born);
    ASSERT_TRUE(QFile::remove(path));
    const QDateTime before = QDateTime::currentDateTime();
    // The item was made while the file existed, so the date has to be looked up on each call. A
    // remembered creation date would be at least 20 ms older than "before" and fail here.
    EXPECT_GE(item.creationDate(), before);
}

TEST(RecordsTest, DecimalTextIsOneNumberAndNothingElse)
{
    // Accepts an optional minus, digits and one point, with digits needed on only one side of it.
    // Spaces, line breaks, exponents and words are refused, so nothing is trimmed or partly read.
    // The empty braces mean that no value is expected.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"50", 50.0},  {"42.5", 42.5},          {"-3", -3.0},          {".5", 0.5},          {"7.", 7.0},
        {"50\n", {}}, {"\n50", {}},           {"50 ", {}},           {"5e3", {}},          {"", {}},
        {"1.2.3", {}}, {"NaN", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(decimalValue(QString::fromLatin1(text)), value) << text;
}
