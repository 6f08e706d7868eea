#include "app/engine/LocalFileConverter.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QFileInfo>

using namespace vellumin;

namespace {

File job(const char* in, const char* out)
{
    const QString i = QString::fromLatin1(in);
    return File{FileType{i, i}, QUrl::fromLocalFile(QStringLiteral("/x/a.") + i),
                FileType{QString::fromLatin1(out), QString::fromLatin1(out)}, std::nullopt, true};
}

// A provider that answers as told and reports only when the test says so.
struct ScriptedProvider : LocalConversionProtocol {
    bool accepts = true;
    int converts = 0;
    bool canConvert(const File&) override { return accepts; }
    void convert(const File&) override { ++converts; }
    void cancel() override {}
    void finish(const QString& path)
    {
        if (auto d = delegate.lock())
            d->didFinishLocalConversion(QUrl::fromLocalFile(path));
    }
};

// Records what it hears in a log that outlives it.
struct Manager : LocalFileConverterProtocol {
    std::shared_ptr<std::vector<QString>> log = std::make_shared<std::vector<QString>>();
    std::vector<QString>& calls = *log;
    void didFinishLocalConversion(const QUrl& url) override { calls.push_back(QStringLiteral("finish ") + url.toLocalFile()); }
    void didFailLocalConversion(const QString& message) override { calls.push_back(QStringLiteral("fail ") + message); }
    void didUpdateLocalProgress(double percent) override { calls.push_back(QStringLiteral("progress ") + QString::number(percent)); }
};

} // namespace

TEST(LocalFileConverterTest, PairsTheDispatcherAcceptsToday)
{
    auto manager = std::make_shared<Manager>();
    auto dispatcher = LocalFileConverter::create(manager);
    struct Case {
        const char* in;
        const char* out;
        std::optional<LocalConversionProvider> chosen;
    };
    const Case cases[] = {
        {"mp3", "wav", LocalConversionProvider::ffmpeg},
        {"mov", "mp4", LocalConversionProvider::ffmpeg},
        {"mp3", "pdf", std::nullopt},
        {"gif", "mp4", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dispatcher->selectProvider(job(c.in, c.out)), c.chosen) << c.in << " to " << c.out;
        EXPECT_EQ(dispatcher->canConvert(job(c.in, c.out)), c.chosen.has_value());
    }
    // No provider: convert starts nothing and reports nothing.
    dispatcher->convert(job("mp3", "pdf"));
    EXPECT_EQ(dispatcher->localConversionProvider, nullptr);
    EXPECT_TRUE(manager->calls.empty());
}

TEST(LocalFileConverterTest, PrefersEarlierCasesAndMakesFreshProviders)
{
    std::vector<LocalConversionProvider> asked;
    std::vector<std::shared_ptr<ScriptedProvider>> made;
    auto factory = [&](LocalConversionProvider which) -> std::shared_ptr<LocalConversionProtocol> {
        asked.push_back(which);
        auto provider = std::make_shared<ScriptedProvider>();
        provider->accepts = which != LocalConversionProvider::uikit;
        made.push_back(provider);
        return provider;
    };
    auto manager = std::make_shared<Manager>();
    auto dispatcher = LocalFileConverter::create(manager, factory);
    dispatcher->verifyResults = false; // the scripted results are names, not files
    dispatcher->convert(job("mp3", "wav"));
    // uikit refuses, ffmpeg accepts, pdf is never asked; then a new ffmpeg provider runs the job.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], LocalConversionProvider::uikit);
    EXPECT_EQ(asked[1], LocalConversionProvider::ffmpeg);
    EXPECT_EQ(asked[2], LocalConversionProvider::ffmpeg);
    EXPECT_EQ(made[1]->converts, 0);
    EXPECT_EQ(made[2]->converts, 1);
    EXPECT_EQ(dispatcher->localConversionProvider, made[2]);

    // A second conversion replaces the provider; a late outcome of the first is still forwarded.
    auto first = made[2];
    dispatcher->convert(job("mp3", "wav"));
    EXPECT_NE(dispatcher->localConversionProvider, first);
    first->finish(QStringLiteral("/tmp/late.WAV"));
    ASSERT_EQ(manager->calls.size(), 1u);
    EXPECT_EQ(manager->calls[0], QStringLiteral("finish /tmp/late.WAV"));

    // A manager that is gone hears nothing: the dispatcher does not keep it alive, and does not call it.
    const auto log = manager->log;
    const std::weak_ptr<Manager> gone = manager;
    manager.reset();
    EXPECT_TRUE(gone.expired());
    std::static_pointer_cast<ScriptedProvider>(dispatcher->localConversionProvider)->finish(QStringLiteral("/tmp/x"));
    EXPECT_EQ(log->size(), 1u);
}

class LocalFileConverterCheckTest : public TempHomeTest {};

// An engine's result is checked before the manager hears of it: one that fails is removed and reported
// as a failure that says why, so that the job goes on to the server as after any failure.
TEST_F(LocalFileConverterCheckTest, AResultThatFailsItsCheckIsAFailureAndGoes)
{
    const QString input = scratchFile(QStringLiteral("talk.wav"), {});
    ASSERT_TRUE(MediaFixture::tone(input, 3));
    ASSERT_TRUE(MediaFixture::tone(scratch() + QStringLiteral("/made.wav"), 3));
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("sine=duration=3"), scratch() + QStringLiteral("/made.mp3")));
    struct Case {
        const char* result;
        bool verify;
        const char* heard;
    };
    const Case cases[] = {
        {"made.mp3", true, "finish"},
        {"made.wav", true, "fail The converted file did not pass its check: it does not open as MP3"},
        {"made.wav", false, "finish"},
    };
    for (const Case& c : cases) {
        // A copy of its own: a result that fails is removed.
        const QString result = scratch() + QStringLiteral("/result-%1-").arg(c.verify) + QString::fromLatin1(c.result);
        ASSERT_TRUE(QFile::copy(scratch() + QLatin1Char('/') + QString::fromLatin1(c.result), result));
        auto provider = std::make_shared<ScriptedProvider>();
        auto manager = std::make_shared<Manager>();
        auto dispatcher = LocalFileConverter::create(manager, [&](LocalConversionProvider) { return provider; });
        dispatcher->verifyResults = c.verify;
        File file = job("wav", "mp3");
        file.inputUrl = QUrl::fromLocalFile(input);
        dispatcher->convert(file);
        provider->finish(result);
        ASSERT_TRUE(waitUntil([&] { return !manager->calls.empty(); }, 30000)) << c.result;
        const QString expected = QString::fromUtf8(c.heard) == QStringLiteral("finish") ? QStringLiteral("finish ") + result
                                                                                         : QString::fromUtf8(c.heard);
        EXPECT_EQ(manager->calls, std::vector<QString>{expected}) << c.result;
        // A result that failed is gone; one that passed stays for the manager to place.
        EXPECT_EQ(QFileInfo::exists(result), expected.startsWith(QStringLiteral("finish"))) << c.result;
    }
}
