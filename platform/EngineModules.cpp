/*
 * Finds the engine folder and hands out entry points from the modules in it. entryPoint() keeps a
 * process-wide map of libraries by full path, so a later request for the same path reuses the
 * loaded module and only resolves the symbol.
 */
#include "platform/EngineModules.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QMap>

#include <memory>
#include <mutex>

namespace platform {

QString EngineModules::folder()
{
    const QString configured = qEnvironmentVariable("VELLUMIN_ENGINE_DIR");
    if (!configured.isEmpty())
        return configured;
    const QString built = QStringLiteral(VELLUMIN_ENGINE_DIR);
    // The folder fixed at build time counts only while it exists on this machine; otherwise the
    // installed layout is used.
    if (QFileInfo(built).isDir())
        return built;
    // Installed: beside the executables' own library folder. The window's module is loaded before
    // there is an application object to ask.
    const QString programFolder = QCoreApplication::instance()
                                      ? QCoreApplication::applicationDirPath()
                                      : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    return programFolder + QStringLiteral("/../lib/vellumin");
}

QString EngineModules::path(const QString& fileName)
{
    return folder() + QLatin1Char('/') + fileName;
}

QFunctionPointer EngineModules::entryPoint(const QString& fileName, const char* symbol, QString* error)
{
    static std::mutex mutex;
    static QMap<QString, std::shared_ptr<QLibrary>> loaded;
    // Held through loading, so threads asking at once load a module one after the other. Code that
    // runs while a module loads must not call entryPoint(), as the mutex is not recursive.
    const std::lock_guard lock(mutex);
    const QString file = path(fileName);
    // A path not seen before gets a null entry here, which the next test fills.
    auto& library = loaded[file];
    if (!library) {
        library = std::make_shared<QLibrary>(file);
        // Resolves all symbols at load time, so a module with a missing dependency fails here and
        // not in the middle of a job.
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    }
    // A library that failed to load stays in the map unloaded, so the next request tries again.
    const QFunctionPointer entry = library->isLoaded() || library->load() ? library->resolve(symbol) : nullptr;
    if (!entry) {
        Console::line(QStringLiteral("Engine not available: ") + library->errorString());
        if (error)
            *error = library->errorString();
    }
    return entry;
}

} // namespace platform
