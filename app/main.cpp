#include "app/core/AppDelegate.h"
#include "app/core/RemoteConfigManager.h"
#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellumin"));
    const QStringList args = QCoreApplication::arguments().mid(1);

    vellumin::AppDelegate delegate;
    delegate.didFinishLaunching();
    vellumin::CommandLine commandLine(stdout, stderr);
    const int status = commandLine.run(args);
    letTheFetchFinish(delegate.container(), 500);
    return status;
}
