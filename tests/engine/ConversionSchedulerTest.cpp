/*
 * Feeds a ConversionScheduler a scripted list of placements and compares the order in which files
 * begin, without converting anything. Schedule supplies the hooks: one answers where a file goes,
 * one logs each begin, one notes that everything has ended. A test starts the scheduler, tells it
 * which files ended or want the server, and reads the log with take() after each step.
 */
#include "app/engine/ConversionScheduler.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

using namespace vellumin;
using Placement = ConversionScheduler::Placement;

namespace {

// Records what the scheduler starts, as "3d" (file 3 on the device) or "1s" (file 1 on the server).
struct Schedule {
    // Indexed by file number. An empty entry stands for a file that is refused while it is
    // prepared.
    std::vector<std::optional<Placement>> placements;
    QStringList begun;
    bool allEnded = false;
    // The hooks capture this, so a Schedule has to stay at the address where it was built.
    std::unique_ptr<ConversionScheduler> scheduler;

    Schedule(std::vector<std::optional<Placement>> files, ConversionScheduler::Limits limits)
        : placements(std::move(files))
    {
        scheduler = std::make_unique<ConversionScheduler>(
            static_cast<int>(placements.size()), limits,
            ConversionScheduler::Hooks{[this](int index) {
                                           const auto placement = placements[std::size_t(index)];
                                           // Calls back into the scheduler while it is still
                                           // waiting for this hook's answer, so ended() has to
                                           // cope with being entered from there.
                                           if (!placement)
                                               scheduler->ended(index); // refused while prepared
                                           return placement;
                                       },
                                       [this](int index, bool onServer) {
                                           begun << QStringLiteral("%1%2").arg(index).arg(onServer ? 's' : 'd');
                                       },
                                       [this] { allEnded = true; }});
    }
    QString take()
    {
        // Empties the log as it is read, so the next expectation sees just what the step in
        // between set off.
        const QString joined = begun.join(QLatin1Char(' '));
        begun.clear();
        return joined;
    }
};

} // namespace

// Files waiting for the server hold no device place: the device takes up the next files meanwhile.
TEST(ConversionSchedulerTest, TheDeviceKeepsWorkingWhileTheServerIsFull)
{
    // The limits are two files on the device, then one on the server.
    Schedule run({Placement::server, Placement::server, Placement::device, Placement::device, Placement::device}, {2, 1});
    run.scheduler->start();
    EXPECT_EQ(run.take(), QStringLiteral("0s 2d 3d")) << "file 1 waits for the server, the device runs two";
    run.scheduler->ended(2);
    EXPECT_EQ(run.take(), QStringLiteral("4d"));
    run.scheduler->ended(0);
    EXPECT_EQ(run.take(), QStringLiteral("1s"));
    for (int index : {1, 3, 4})
        run.scheduler->ended(index);
    EXPECT_TRUE(run.allEnded);
}

TEST(ConversionSchedulerTest, PagesTakeEveryCoreAndAFailureOnTheDeviceFreesItsPlaces)
{
    Schedule run({Placement::everyCore, Placement::device, Placement::device, std::nullopt, Placement::device}, {2, 1});
    run.scheduler->start();
    EXPECT_EQ(run.take(), QStringLiteral("0d")) << "a PDF's pages use every core";
    // The pages fail on the device: the server takes them, and the device its next files.
    run.scheduler->wantsServer(0);
    // Leaving the device frees both of its places at once, so files 1 and 2 start together.
    EXPECT_EQ(run.take(), QStringLiteral("0s 1d 2d"));
    run.scheduler->ended(1);
    EXPECT_EQ(run.take(), QStringLiteral("4d")) << "file 3 ended while it was prepared";
    EXPECT_FALSE(run.allEnded);
    for (int index : {0, 2, 4})
        run.scheduler->ended(index);
    EXPECT_TRUE(run.allEnded);
}

TEST(ConversionSchedulerTest, TheServerTakesFilesWhileTheDeviceIsBusyAndAStopNamesWhatNeverBegan)
{
    Schedule run({Placement::device, Placement::server, Placement::server, Placement::device, Placement::device}, {1, 1});
    run.scheduler->start();
    EXPECT_EQ(run.take(), QStringLiteral("0d 1s")) << "the server takes a file while the device is busy";
    const std::vector<int> never = run.scheduler->stop();
    // File 1 holds the one server place and file 0 the one device place, so file 2 and files 3 and
    // 4 were still waiting.
    EXPECT_EQ(never, (std::vector<int>{2, 3, 4}));
    run.scheduler->ended(0);
    run.scheduler->ended(1);
    EXPECT_EQ(run.take(), QString()) << "nothing starts after a stop";
    EXPECT_FALSE(run.allEnded);
    // Files that never began must be reported as ended too before allEnded is set.
    for (int index : never)
        run.scheduler->ended(index);
    EXPECT_TRUE(run.allEnded);
}
