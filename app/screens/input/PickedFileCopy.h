#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace vellumin {

// Copies a picked file into Imported off the main thread and hands the new URL back on the main
// thread, to a context that may be gone by then (the answer is then dropped). Files of
// kBusyThresholdBytes or more show the busy overlay while they copy.
class PickedFileCopy {
public:
    static constexpr qint64 kBusyThresholdBytes = 32LL * 1024 * 1024;

    static void start(const QUrl& source, const QString& baseName, const QString& extension, QObject* context,
                      std::function<void(std::optional<QUrl>)> done);
    // A picked file under its own name: nothing happens unless it is a local file; picked gets the copy.
    static void take(const QUrl& source, QObject* context, std::function<void(const QUrl&)> picked);
    // Several picked files, each under its own name, copied one after another: picked gets the copies
    // in the order given, without those that are not local files or did not copy.
    static void takeAll(const QList<QUrl>& sources, QObject* context, std::function<void(const QList<QUrl>&)> picked);
};

} // namespace vellumin
