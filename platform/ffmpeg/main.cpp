// vellumin-ffmpeg ARGS...: runs the in-process runner as the ffmpeg program would run, printing its log
// and statistics on standard error and exiting with the run's return code.
#include "platform/ffmpeg/FFmpegRunner.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {
std::shared_ptr<platform::FFmpegSession> gSession;
extern "C" void onInterrupt(int)
{
    if (gSession)
        gSession->cancel();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    gSession = platform::FFmpegRunner::start(
        args, nullptr,
        [](const platform::FFmpegLogEntry& entry) {
            std::fputs(entry.message.toLocal8Bit().constData(), stderr);
        },
        [](int32_t timeMs) {
            std::fprintf(stderr, "[stats] time=%d ms\n", timeMs);
        });
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    while (!gSession->waitForCompletion(std::chrono::milliseconds(100))) {
    }
    return gSession->returnCode().value_or(1);
}
