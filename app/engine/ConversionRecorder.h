#pragma once

#include "app/core/ConvertStatus.h"
#include "app/core/File.h"

#include <QUrl>

#include <optional>

namespace vellumin {

class EventManagerProtocol;

// What the window and the command line do alike at the end of an attempt: the outcome event and the
// history entry, and unpacking a ZIP result before its success is recorded.
class ConversionRecorder {
public:
    // The event's result is the status's word in lower case ("success", "error", "cancelled",
    // "unconvertable"). The history append is atomic.
    static void record(EventManagerProtocol* events, const File& file, ConvertStatus status,
                       const std::optional<QString>& error, bool onDevice);
    // A ZIP result (any case of the extension) unpacked into Output: the folder; else the result itself.
    // Nothing when the archive does not unpack.
    static std::optional<QUrl> placeResult(const QUrl& result);
    static bool isZip(const QUrl& file);
    // What is recorded when a finished archive does not unpack.
    static QString unpackFailure();
};

} // namespace vellumin
