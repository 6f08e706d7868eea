/*
 * A worker thread posts work to the main thread, and the test waits with waitUntil() to see where
 * and when it ran.
 */
#include "platform/MainThread.h"

#include "tests/support/TempHome.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

using platform::MainThread;

TEST(MainThreadTest, WorkPostedFromAnotherThreadRunsOnTheMainThread)
{
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        MainThread::post([&] {
            ranOnMain = MainThread::isCurrent();
            // Set last, so whoever sees done also sees the answer stored before it.
            done = true;
        });
    });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThreadTest, DelayedWorkWaitsItsDelay)
{
    QElapsedTimer clock;
    clock.start();
    qint64 ranAfter = -1;
    std::thread worker([&] { MainThread::postAfter(std::chrono::milliseconds(300), [&] { ranAfter = clock.elapsed(); }); });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return ranAfter >= 0; }));
    // Allows 10 ms for timer rounding; the upper bound catches stalled work.
    EXPECT_GE(ranAfter, 290);
    EXPECT_LT(ranAfter, 2000);
}
