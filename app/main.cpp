#include "app/core/AppDelegate.h"
#include "app/core/RemoteConfigManager.h"
#include "cli/CommandLine.h"
#include "platform/Console.h"
#include "platform/SharedNetwork.h"
#include "platform/ffmpeg/FFmpegSession.h"
#include "platform/http/FileDownload.h"
#include "platform/pdf/HtmlPdfPrinter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// A short command should not end before this launch's remote configuration has been fetched and
// activated (it applies at the next launch), nor wait long for a network that is not there.
void letTheFetchFinish(vellumin::ServiceContainer& container, int graceMs)
{
    const auto remote = container.resolve<vellumin::RemoteConfigManagerProtocol>();
    QDeadlineTimer deadline(graceMs);
    while (remote && !remote->didFetchConfig() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

void waitWhile(const std::function<bool()>& busy, int timeoutMs)
{
    if (!busy())
        return;
    QEventLoop loop;
    QTimer tick;
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!busy() || deadline.hasExpired())
            loop.quit();
    });
    tick.start(5);
    loop.exec();
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool gui)
{
    if (!gui)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Pages are rendered off screen; without a display there is nothing else to draw on.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // What Qt would pick itself, made here so that it does not warn about it.
        const QString runtime = QStringLiteral("/tmp/runtime-%1").arg(::getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    platform::HtmlPdfPrinter::prepareEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const auto app = makeApplication(argc, argv, vellumin::CommandLine::needsGui(raw));
    QCoreApplication::setApplicationName(QStringLiteral("Vellumin"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    // The engine's diagnostics (FFmpeg's log among them) would bury the command's own output.
    platform::Console::setEnabled(qEnvironmentVariableIntValue("VELLUMIN_DEBUG") > 0);

    vellumin::AppDelegate delegate;
    delegate.didFinishLaunching();
    vellumin::CommandLine commandLine(delegate.container(), stdout, stderr);
    QList<QByteArray> rawArguments;
    for (int i = 1; i < argc; ++i) // argc and argv as Qt left them, aligned with args
        rawArguments << QByteArray(argv[i]);
    commandLine.setRawArguments(rawArguments);
    const int status = commandLine.run(args);
    letTheFetchFinish(delegate.container(), 500);
    // A cancelled run may still be unwinding on its own threads, and a cancel may still be on its way
    // to the server; the process must not end under either. Events keep flowing meanwhile: the
    // runs' last hand-backs are what lets go of them.
    waitWhile([] { return platform::FFmpegSession::liveSessions() > 0 || platform::SharedNetwork::outstanding() > 0; },
              3000);
    platform::FileDownload::waitForAll(3000);
    return status;
}
