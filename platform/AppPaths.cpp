/*
 * Composes the application's paths as text from two roots: home(), which the environment can
 * redirect, and the user's generic data folder. The documents, temporary and defaults paths are
 * built on home(), so they move with it, while sharedContainer() has an override of its own.
 * Nothing is cached here. newWorkFolder() and ensureRuntimeFolder() also create the folder they
 * deal with.
 */
#include "platform/AppPaths.h"

#include "platform/ProcessTemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <unistd.h>

namespace platform {

namespace {

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString fromEnvironment(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

QString AppPaths::home()
{
    const QString fromEnv = fromEnvironment("VELLUMIN_HOME");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return userDataFolder() + QStringLiteral("/Vellumin");
}

QString AppPaths::documentsFolder()
{
    return home() + QStringLiteral("/Documents");
}

QString AppPaths::temporaryFolder()
{
    const QString root = home() + QStringLiteral("/tmp");
    const QString own = ProcessTemporaryFolder::under(root);
    // An empty answer falls back to a folder named after the process id: process 4711 gets
    // home/tmp/4711.
    return own.isEmpty() ? root + QStringLiteral("/%1").arg(QCoreApplication::applicationPid()) : own;
}

QString AppPaths::importedFolder()
{
    return documentsFolder() + QStringLiteral("/Imported");
}

QString AppPaths::newWorkFolder()
{
    // The random UUID keeps the names apart without any lock or counter; mkpath also makes missing
    // parents.
    const QString folder = temporaryFolder() + QStringLiteral("/job-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(folder);
    return folder;
}

QString AppPaths::standardDefaultsFile()
{
    return home() + QStringLiteral("/defaults.sqlite");
}

QString AppPaths::sharedContainer(const QString& groupIdentifier)
{
    // The override is taken before the identifier is looked at, so it applies even when the
    // identifier is empty.
    const QString fromEnv = fromEnvironment("VELLUMIN_GROUP_HOME");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    // The identifier becomes one path component: "." would name the data folder itself, ".." its
    // parent, and a '/' would reach other levels.
    if (groupIdentifier.isEmpty() || groupIdentifier == QStringLiteral(".") ||
        groupIdentifier == QStringLiteral("..") || groupIdentifier.contains(QLatin1Char('/')))
        return {};
    return userDataFolder() + QLatin1Char('/') + groupIdentifier;
}

void AppPaths::ensureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString runtime = QStringLiteral("/tmp/runtime-%1").arg(::getuid());
    QDir().mkpath(runtime);
    // Qt expects the runtime folder to be open to its owner alone (0700), whatever mode the umask
    // gave it.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

} // namespace platform
