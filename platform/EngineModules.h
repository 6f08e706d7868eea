#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// The engines that live outside the executables: shared modules loaded the first time a job needs
// them, and helper programs. They sit in one folder: $VELLUMIN_ENGINE_DIR, else the build's engines
// folder, else lib/vellumin beside the installed executables' folder.
class EngineModules {
public:
    static QString folder();
    // The path of a helper program or module in that folder.
    static QString path(const QString& fileName);
    // Loads the module once per process (modules are never unloaded) and resolves its entry point;
    // nullptr when the module is missing or broken, after a console line (and into `error`) that says why.
    static QFunctionPointer entryPoint(const QString& fileName, const char* symbol, QString* error = nullptr);
    // The entry point as the function type it has.
    template <typename Function>
    static Function entry(const QString& fileName, const char* symbol, QString* error = nullptr)
    {
        return reinterpret_cast<Function>(entryPoint(fileName, symbol, error));
    }
};

} // namespace platform
