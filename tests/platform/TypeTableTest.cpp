#include "platform/TypeTable.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using platform::TypeTable;
using Engine = TypeTable::Engine;

// Which engines take a pair decides where a file goes, what the catalog refuses before an upload and
// what the menus offer: the rules people meet, one case each.
TEST(TypeTableTest, EachPairGoesToTheEnginesThatTakeIt)
{
    const struct {
        const char* input;
        const char* output;
        QList<Engine> engines;
    } cases[] = {
        {"wav", "mp3", {Engine::media}},
        {"MKV", "mp4", {Engine::media}},
        {"mp4", "gif", {Engine::media}},
        {"mp3", "gif", {}}, // sound alone makes no animation
        {"gif", "mp4", {}}, // a GIF is read as a picture
        {"gif", "png", {Engine::picture}},
        {"heic", "jpg", {Engine::picture}},
        {"jpg", "pdf", {Engine::pdf}},
        {"pdf", "png", {Engine::pdf}},
        {"pdf", "pdf", {}},
        {"doc", "pdf", {Engine::pdf, Engine::office}},
        {"xlsx", "pdf", {Engine::office}},
        {"docx", "odt", {Engine::office}},
        {"docx", "doc", {}},
        {"xlsx", "docx", {}},
        {"opus", "mp3", {}}, // no engine reads it
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeTable::enginesFor(QLatin1String(c.input), QLatin1String(c.output)), c.engines) << c.input << " to " << c.output;
}

// The tools read the table as the program prints it: the names, the demuxers and the MIME types by which
// the menus find a file, kept to the type's own family (".ts" is also a translation source).
TEST(TypeTableTest, TheJsonHoldsTheTypesAndThePairs)
{
    const QJsonObject table = TypeTable::json();
    QJsonObject ts;
    int named = 0;
    for (const QJsonValue type : table.value(QStringLiteral("types")).toArray()) {
        if (type[QStringLiteral("type")].toString() == QStringLiteral("ts"))
            ts = type.toObject();
        named += type.toObject().contains(QStringLiteral("name"));
    }
    EXPECT_EQ(named, 30);
    EXPECT_EQ(ts.value(QStringLiteral("name")).toString(), QStringLiteral("MPEG Transport Stream"));
    EXPECT_EQ(ts.value(QStringLiteral("demuxers")).toString(), QStringLiteral("mpegts"));
    EXPECT_EQ(ts.value(QStringLiteral("mimeTypes")).toArray(), QJsonArray{QStringLiteral("video/mp2t")});
    const QJsonArray pairs = table.value(QStringLiteral("pairs")).toArray();
    const QJsonObject docToPdf{{QStringLiteral("input"), QStringLiteral("doc")},
                               {QStringLiteral("output"), QStringLiteral("pdf")},
                               {QStringLiteral("engines"), QJsonArray{QStringLiteral("pdf"), QStringLiteral("office")}}};
    EXPECT_TRUE(pairs.contains(docToPdf));
}

} // namespace
