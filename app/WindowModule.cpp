// The window module: Qt Widgets, the screens and everything they draw, loaded by `vellumin` when it
// opens the window, so that commands without a window map none of it.
#include "app/AppDelegate.h"
#include "app/core/LanguageTables.h"
#include "platform/AppPaths.h"
#include "platform/ChromiumSetup.h"
#include "platform/Console.h"
#include "platform/SingleInstance.h"
#include "platform/pdf/HtmlPdfPrinting.h"
#include "platform/ui/SharedGlContext.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

// For the start-up benchmark: prints "first frame" once the window has painted, then quits.
class FirstFrameReport : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            // Posted: the paint this event asks for happens first.
            QTimer::singleShot(0, [] {
                std::fputs("first frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_reported = false;
};

} // namespace

// Becomes the running instance and shows the window; `message` holds encoded URLs to open, parted by
// spaces, or nothing.
extern "C" Q_DECL_EXPORT int vellumin_run_window(int* argc, char** argv, const char* message)
{
    const QString name = platform::SingleInstance::serverName(platform::AppPaths::home());
    platform::AppPaths::ensureRuntimeFolder();
    platform::HtmlPdfPrinting::prepareEnvironment();
    platform::ChromiumSetup::setBeforeFirstLoad(&platform::ui::SharedGlContext::ensure);
    QApplication app(*argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellumin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vellumin"));
    const vellumin::LanguageTables languages;
    platform::Console::setEnabled(qEnvironmentVariableIntValue("VELLUMIN_DEBUG") > 0);
    platform::SingleInstance instance(name);
    if (!instance.listen())
        platform::Console::line(QStringLiteral("Could not take messages from later starts: ") + name);

    vellumin::AppDelegate delegate;
    FirstFrameReport firstFrame;
    if (qEnvironmentVariableIsSet("VELLUMIN_REPORT_FIRST_FRAME"))
        app.installEventFilter(&firstFrame);
    delegate.didFinishLaunching();
    const auto open = [&delegate](const QString& text) { delegate.openMessage(text); };
    QObject::connect(&instance, &platform::SingleInstance::messageReceived, &app, open);
    if (const QString first = QString::fromUtf8(message); !first.isEmpty())
        open(first);
    return app.exec();
}
