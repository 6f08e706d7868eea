// The handoff record as the shared settings suite stores it, written by another process. A record
// that decodes must encode back to the same value.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/File.h"
#include "handoff/ShareObject.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto record = vellumin::ShareObject::decode(fuzz::bytes(data, size));
    if (!record)
        return 0;
    const QByteArray stored = record->encode();
    const auto again = vellumin::ShareObject::decode(stored);
    fuzz::check(again && *again == *record, "a handoff record changes when it is stored again", QString::fromUtf8(stored));
    // What the consumer's side does with the address before it looks at the file.
    const QUrl url(record->urlString, QUrl::StrictMode);
    if (url.isValid())
        (void)vellumin::FileName::of(url.adjusted(QUrl::RemoveQuery));
    return 0;
}
