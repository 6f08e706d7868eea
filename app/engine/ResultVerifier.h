#pragma once

#include "app/core/File.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vellumin {

// No result counts until it has been opened and checked as the type it was made to be: a file cut short
// by a full disk, a video that lost its sound, a PDF without pages or a server's answer that is not what
// was asked for would otherwise reach Output as a success. Media are never decoded whole: their headers
// and their last second only; pictures are decoded once; the page images of a PDF are read by their
// structure (every PNG chunk's checksum, a JPEG's segments to its end), not decoded.
class ResultVerifier {
public:
    // How far a result's duration may stray from its input's: the larger of seconds and fraction of the
    // input's duration.
    struct DurationTolerance {
        double seconds;
        double fraction;
    };
    // What a media type holds, and its tolerance.
    struct MediaRule {
        const char* type;
        bool holdsAudio;
        bool holdsVideo;
        DurationTolerance tolerance;
    };
    // The types checked by their content's signature alone, the "other" types.
    struct Signature {
        const char* type;
        const char* magic; // the first bytes; nullptr: readable text
        int offset;
    };

    // Why result does not pass as file's output type; nothing when it passes. Blocks (media are opened,
    // pictures decoded, PDF pages counted in a worker process): call it off the main thread.
    static std::optional<QString> reason(const File& file, const QString& result);
    // reason on the thread pool; done gets it on the main thread.
    // The reason in language when one is given (a server's job), else in the program's.
    static void check(const File& file, const QString& result, std::function<void(std::optional<QString>)> done,
                      const QString& language = {});
    // Why a PDF made from a document does not pass when it holds no text although the document does.
    // Only the server's office path tells, since only LibreOffice's text export of the document does.
    static QString missingTextReason();
    // The failure a person reads: "The converted file did not pass its check: REASON".
    static QString failureText(const QString& reason);
    // Whether this deployment checks results (conversion/verifyResults, $VELLUMIN_VERIFY_RESULTS).
    static bool enabled();
};

} // namespace vellumin
