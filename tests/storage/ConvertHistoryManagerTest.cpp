#include "app/storage/ConvertHistoryManager.h"

#include "platform/defaults/UserDefaults.h"

#include "tests/support/TempHome.h"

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
