#include "app/AppLaunch.h"
#include "app/core/LanguageTables.h"
#include "app/core/RemoteConfigManager.h"
#include "app/core/ServiceContainer.h"
#include "cli/CommandLine.h"
#include "cli/MenuTexts.h"
#include "handoff/ShareFileManager.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/EngineModules.h"
#include "platform/SharedNetwork.h"
#include "platform/SingleInstance.h"
#include "platform/TypeTable.h"
#include "platform/ffmpeg/FFmpegEngine.h"
#include "platform/http/FileDownload.h"
#include "platform/image/ImageEngine.h"
#include "platform/pdf/HtmlPdfPrinting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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

// A command that prints pages needs Qt's graphical side, which only the graphics module links.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool gui)
{
    if (!gui)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Pages are rendered off screen; without a display there is nothing else to draw on.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::AppPaths::ensureRuntimeFolder();
    platform::HtmlPdfPrinting::prepareEnvironment();
    // Without the module the pictures' and pages' jobs fail one by one; the command itself still runs.
    if (auto app = platform::ImageEngine::makeGuiApplication(argc, argv))
        return app;
    return std::make_unique<QCoreApplication>(argc, argv);
}

// `vellumin URL_OR_PATH...`: what the desktop files and the file managers pass. Commands and options are not.
bool isOpenArgument(const QStringList& args)
{
    static const QStringList commands = {QStringLiteral("convert"), QStringLiteral("types"), QStringLiteral("history")};
    return !args.isEmpty() && !commands.contains(args.first()) &&
           std::none_of(args.begin(), args.end(), [](const QString& arg) { return arg.startsWith(QLatin1Char('-')); });
}

// The URL as the running instance should see it: a path becomes an absolute file URL here, where the
// working folder is known.
QString urlText(const QString& argument)
{
    const QUrl url(argument, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return argument;
    return QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// The window: hands the URL to a running instance, or loads the window module and becomes the instance.
int runWindow(int& argc, char** argv, const QString& message)
{
    const QString name = platform::SingleInstance::serverName(platform::AppPaths::home());
    if (platform::SingleInstance::sendToRunning(name, message))
        return 0;
    QString error;
    const auto entry = platform::EngineModules::entry<int (*)(int*, char**, const char*)>(
        QStringLiteral(VELLUMIN_WINDOW_MODULE), "vellumin_run_window", &error);
    if (!entry) {
        std::fprintf(stderr, "vellumin: the window cannot open: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return entry(&argc, argv, message.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // The engines' diagnostics (FFmpeg's log among them) would bury the command's own output.
    platform::Console::setEnabled(qEnvironmentVariableIntValue("VELLUMIN_DEBUG") > 0);
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    if (raw.isEmpty())
        return runWindow(argc, argv, QString());
    // What this build converts, for the tools that write the catalog and the menus at build time: it
    // needs no home, and makes none.
    if (raw == QStringList{QStringLiteral("types"), QStringLiteral("--json")}) {
        const QCoreApplication app(argc, argv);
        QJsonObject object = platform::TypeTable::json();
        object.insert(QStringLiteral("menuTexts"), vellumin::MenuTexts::all());
        const QByteArray table = QJsonDocument(object).toJson(QJsonDocument::Indented);
        return std::fwrite(table.constData(), 1, size_t(table.size()), stdout) == size_t(table.size()) ? 0 : 1;
    }
    if (isOpenArgument(raw)) {
        // Every file is checked before any is handed over: a typo opens nothing.
        QStringList texts;
        for (const QString& argument : raw) {
            const QString text = urlText(argument);
            const QUrl url(text);
            if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()) && QUrl(argument).scheme().size() <= 1) {
                std::fprintf(stderr, "vellumin: no such file: %s\n", argument.toLocal8Bit().constData());
                return 2;
            }
            if (const auto refusal = vellumin::ShareFileManager::handOverRefusal(url)) {
                QCoreApplication app(argc, argv);
                const vellumin::LanguageTables languages;
                vellumin::AppLaunch::reportRefusedHandOver(*refusal);
                return 2;
            }
            // Encoded, an address holds no space: spaces part them in the one-line message.
            texts << QString::fromUtf8(url.toEncoded());
        }
        return runWindow(argc, argv, texts.join(QLatin1Char(' ')));
    }

    const auto app = makeApplication(argc, argv, vellumin::CommandLine::needsGui(raw));
    QCoreApplication::setApplicationName(QStringLiteral("Vellumin"));
    const vellumin::LanguageTables languages;
    const QStringList args = QCoreApplication::arguments().mid(1);

    vellumin::ServiceContainer container;
    vellumin::AppLaunch::startServices(container);
    vellumin::AppLaunch::ensureFolders();
    vellumin::CommandLine commandLine(container, stdout, stderr);
    QList<QByteArray> rawArguments;
    for (int i = 1; i < argc; ++i) // argc and argv as Qt left them, aligned with args
        rawArguments << QByteArray(argv[i]);
    commandLine.setRawArguments(rawArguments);
    const int status = commandLine.run(args);
    letTheFetchFinish(container, 500);
    // A cancelled run may still be unwinding on its own threads, and a cancel may still be on its way
    // to the server; the process must not end under either. Events keep flowing meanwhile: the
    // runs' last hand-backs are what lets go of them.
    waitWhile(
        [] {
            const platform::FFmpegEngine* media = platform::FFmpegEngine::ifLoaded();
            return (media && media->liveSessions() > 0) || platform::SharedNetwork::outstanding() > 0;
        },
        3000);
    platform::FileDownload::waitForAll(3000);
    return status;
}
