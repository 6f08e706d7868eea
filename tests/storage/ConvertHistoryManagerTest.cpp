#include "app/storage/ConvertHistoryManager.h"

#include "app/core/JsonList.h"

#include "handoff/ShareFileManager.h"
#include "platform/defaults/UserDefaults.h"

#include "tests/support/TempHome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

#include <memory>

using namespace vellumin;

class ConvertHistoryManagerTest : public TempHomeTest {};

TEST_F(ConvertHistoryManagerTest, AppendsInOrderAndRecoversFromDamage)
{
    EXPECT_TRUE(ConvertHistoryManager::loadHistory().empty());
    const File job{FileType{QStringLiteral("mp3"), QStringLiteral("MP3")}, QUrl::fromLocalFile(QStringLiteral("/a.mp3")),
                   FileType{QStringLiteral("wav"), QStringLiteral("WAV")}, std::nullopt, true};
    ConvertHistoryManager::append({1, job, ConvertStatus::success, std::nullopt});
    ConvertHistoryManager::append({2, job, ConvertStatus::failed, QStringLiteral("Encode failed")});
    ConvertHistoryManager::append({3, job, ConvertStatus::canceled, std::nullopt});
    const auto history = ConvertHistoryManager::loadHistory();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].status, ConvertStatus::success);
    EXPECT_FALSE(history[0].error);
    EXPECT_EQ(history[1].error, QStringLiteral("Encode failed"));
    EXPECT_EQ(history[2].date, 3);

    // A damaged entry costs only itself: the others stay, and later additions go after them.
    ASSERT_TRUE(platform::UserDefaults::standard()->appendItem(QStringLiteral("convertHistory"), QByteArray("{\"date\":")));
    ConvertHistoryManager::append({4, job, ConvertStatus::unconvertable, std::nullopt});
    const auto kept = ConvertHistoryManager::loadHistory();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[3].status, ConvertStatus::unconvertable);

    // Pages of rows, newest first, for readers that want the end of a long list (the damaged row is the
    // second newest).
    const auto page = ConvertHistoryManager::newest(2, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].date, 3);
    EXPECT_EQ(page[1].date, 2);
}

// A history an earlier version kept as one value is taken over once, whole and in order, and the value
// is left for that version to read after a downgrade.
TEST_F(ConvertHistoryManagerTest, AStoredSingleValueIsTakenOverOnceLosingNothing)
{
    constexpr int kEntries = 1000;
    std::vector<ConvertHistory> old;
    for (int i = 0; i < kEntries; ++i) {
        const File file{FileType{QStringLiteral("wav"), QStringLiteral("WAV")}, QUrl::fromLocalFile(QStringLiteral("/in%1.wav").arg(i)),
                        FileType{QStringLiteral("mp3"), QStringLiteral("MP3")}, QStringLiteral("take%1").arg(i), true};
        // Dates out of order: the order of addition is what is kept.
        old.push_back({double(kEntries - i), file, i % 7 ? ConvertStatus::success : ConvertStatus::failed,
                       i % 7 ? std::nullopt : std::optional(QStringLiteral("Encode failed"))});
    }
    const QByteArray stored = encodeJsonList(old);
    ASSERT_TRUE(platform::UserDefaults::standard()->set(QStringLiteral("kConvertHistoryKey"), stored));

    const File next{FileType{QStringLiteral("flac"), {}}, QUrl::fromLocalFile(QStringLiteral("/next.flac")), FileType{QStringLiteral("ogg"), {}},
                    QStringLiteral("next"), true};
    ConvertHistoryManager::append({5000, next, ConvertStatus::success, std::nullopt});
    const auto history = ConvertHistoryManager::loadHistory();
    ASSERT_EQ(history.size(), std::size_t(kEntries + 1));
    for (int i = 0; i < kEntries; ++i) {
        ASSERT_EQ(history[std::size_t(i)].file.outputName, QStringLiteral("take%1").arg(i));
        ASSERT_EQ(history[std::size_t(i)].toJson(), old[std::size_t(i)].toJson());
    }
    EXPECT_EQ(history.back().file.outputName, QStringLiteral("next"));
    EXPECT_EQ(ConvertHistoryManager::count(), kEntries + 1);
    // The old value is as it was; taking over again adds nothing.
    EXPECT_EQ(platform::UserDefaults::standard()->data(QStringLiteral("kConvertHistoryKey")), stored);
    EXPECT_TRUE(platform::UserDefaults::standard()->adoptValue(QStringLiteral("kConvertHistoryKey"), QStringLiteral("convertHistory"),
                                                               [](const platform::UserDefaults::Value&) {
                                                                   return std::vector<QByteArray>{QByteArray("{}")};
                                                               }));
    EXPECT_EQ(ConvertHistoryManager::count(), kEntries + 1);
}

namespace {

// Starts `writers` processes of store_writer in MODE, lets them go at once, and waits for all of them.
void writeAtOnce(const QString& scratch, const QString& mode, int writers, int count)
{
    const QString start = scratch + QStringLiteral("/go-") + mode;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < writers; ++w) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        processes.back()->start(QStringLiteral(STORE_WRITER),
                                {mode, start, QStringLiteral("w%1-").arg(w), QString::number(count)});
        ASSERT_TRUE(processes.back()->waitForStarted());
    }
    QFile go(start);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
}

} // namespace

// Conversions in several processes (windows, command lines) append at the same instant: every entry
// is kept, once.
TEST_F(ConvertHistoryManagerTest, ManyProcessesAppendingAtOnceLoseNoEntry)
{
    constexpr int kWriters = 6;
    constexpr int kEntries = 150;
    writeAtOnce(scratch(), QStringLiteral("history"), kWriters, kEntries);
    QSet<QString> names;
    for (const ConvertHistory& entry : ConvertHistoryManager::loadHistory())
        names.insert(entry.file.outputName.value_or(QString()));
    EXPECT_EQ(names.size(), kWriters * kEntries);
    EXPECT_EQ(ConvertHistoryManager::loadHistory().size(), std::size_t(kWriters * kEntries)) << "no entry twice";
}

// A conversion's end never waits for the history's disk: with the store locked by another writer the
// entry is queued at once, and this process's readers see it once the lock goes.
TEST_F(ConvertHistoryManagerTest, AnAppendDoesNotWaitForALockedStore)
{
    const File job{FileType{QStringLiteral("wav"), QStringLiteral("WAV")}, QUrl::fromLocalFile(QStringLiteral("/a.wav")),
                   FileType{QStringLiteral("mp3"), QStringLiteral("MP3")}, std::nullopt, true};
    ConvertHistoryManager::append({1, job, ConvertStatus::success, std::nullopt});
    ASSERT_EQ(ConvertHistoryManager::count(), 1);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(platform::UserDefaults::standard()->path()).constData(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> other(raw, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer clock;
    clock.start();
    ConvertHistoryManager::append({2, job, ConvertStatus::failed, QStringLiteral("Encode failed")});
    EXPECT_LT(clock.elapsed(), 500);
    QThread::msleep(300);
    ASSERT_EQ(sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto history = ConvertHistoryManager::loadHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].error, QStringLiteral("Encode failed"));
}

// The hand-over record keeps the last write only; whatever overlaps, it decodes as one of the writes.
TEST_F(ConvertHistoryManagerTest, OverlappingHandOverRecordsLeaveOneWholeRecord)
{
    constexpr int kWriters = 6;
    constexpr int kRecords = 150;
    writeAtOnce(scratch(), QStringLiteral("handoff"), kWriters, kRecords);
    const auto record = ShareFileManager::loadSharedObject();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isLocalUrl);
    const QString name = QUrl(record->urlString).fileName();
    EXPECT_TRUE(name.startsWith(QLatin1Char('w')) && name.endsWith(QStringLiteral("-%1").arg(kRecords - 1)))
        << record->urlString.toStdString();
}
