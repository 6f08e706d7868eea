#include "app/storage/ConvertHistoryManager.h"

#include "handoff/ShareFileManager.h"
#include "platform/defaults/UserDefaults.h"

#include "tests/support/TempHome.h"

#include <QFile>
#include <QProcess>
#include <QSet>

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

    platform::UserDefaults::standard()->set(QStringLiteral("kConvertHistoryKey"), QByteArray("[{\"date\":1}]"));
    EXPECT_TRUE(ConvertHistoryManager::loadHistory().empty());
    ConvertHistoryManager::append({4, job, ConvertStatus::unconvertable, std::nullopt});
    ASSERT_EQ(ConvertHistoryManager::loadHistory().size(), 1u);
    EXPECT_EQ(ConvertHistoryManager::loadHistory()[0].status, ConvertStatus::unconvertable);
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
