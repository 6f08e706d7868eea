#pragma once

#include <QString>

namespace platform {

// Where the application keeps its files. Read from the environment on every call so that a test can
// point a whole run at a scratch folder.
class AppPaths {
public:
    // $VELLUMIN_HOME, else ~/.local/share/Vellumin.
    static QString home();
    // The user's documents folder of the application: home/Documents.
    static QString documentsFolder();
    // Where the window keeps its copy of each file brought in.
    static QString importedFolder();
    // The process's private temporary folder below home/tmp, one per process. Never the system's
    // temporary folder.
    static QString temporaryFolder();
    // A new empty folder inside the temporary folder, for one conversion's files: conversions that run
    // at once never meet over a name.
    static QString newWorkFolder();
    // The standard user-defaults store.
    static QString standardDefaultsFile();
    // $VELLUMIN_GROUP_HOME, else a folder named after the group identifier in the user's data folder.
    // Empty when the identifier is not a single safe path component.
    static QString sharedContainer(const QString& groupIdentifier);
    // Sets XDG_RUNTIME_DIR to the folder Qt would pick itself when the session has none, made here so
    // that a graphical start does not warn about it.
    static void ensureRuntimeFolder();
};

} // namespace platform
