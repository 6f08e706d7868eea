#include "app/engine/FileConversion.h"

#include "app/core/EventManager.h"
#include "app/core/ServiceContainer.h"
#include "platform/BackgroundWork.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TempHome.h"

#include <QImage>

#include <atomic>
#include <thread>

using namespace vellumin;

namespace {

struct Watcher : FileConversion::Delegate {
    std::optional<ConvertingState> phase;
    bool ended = false;
    void didChangePhase(ConvertingState state) override { phase = state; }
    void didUpdateProgress(double) override {}
    void didWantServer(const QString&) override {}
    void didEnd(const FileConversion::Outcome&) override { ended = true; }
};

} // namespace

class WorkAtExitTest : public TempHomeTest {};

// The test ends, and the process with it, while a sound, a picture and plain background work are
// still running: they are stopped and waited for before the application object goes, and nothing of
// them reaches it afterwards. A fault here is a crash or an abort after the test has passed.
TEST_F(WorkAtExitTest, TheProcessEndsCleanlyWithConversionsRunning)
{
    const QString sound = scratch() + QStringLiteral("/long.wav");
    ASSERT_TRUE(MediaFixture::tone(sound, 120));
    const QString picture = scratch() + QStringLiteral("/big.png");
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "PNG"));

    ServiceContainer container;
    container.registerInstance<EventManagerProtocol>(std::make_shared<RecordedEvents>());
    auto watcher = std::make_shared<Watcher>();
    std::vector<std::shared_ptr<FileConversion>> jobs;
    for (const auto& [path, in, out] : {std::tuple{sound, "wav", "mp3"}, std::tuple{picture, "png", "jpg"}}) {
        auto file = std::make_shared<File>(File{FileType{QString::fromLatin1(in), {}}, QUrl::fromLocalFile(path),
                                                FileType{QString::fromLatin1(out), {}}, std::nullopt, true});
        auto job = FileConversion::create(container, file, watcher);
        ASSERT_TRUE(job->runsOnDevice()) << in;
        job->start();
        jobs.push_back(job);
    }
    EXPECT_EQ(watcher->phase, ConvertingState::localConverting);
    EXPECT_FALSE(watcher->ended) << "both work off the main thread";

    std::atomic<bool> started{false};
    platform::BackgroundWork::start([&started](const std::atomic<bool>& stop) -> platform::BackgroundWork::Outcome {
        started = true;
        while (!stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return [] { ADD_FAILURE() << "an outcome of stopped work was delivered"; };
    });
    ASSERT_TRUE(waitUntil([&] { return started.load(); }));
    // The jobs are let go while their engines still run, as a closed screen lets go of its job; the
    // process ends under them.
}
