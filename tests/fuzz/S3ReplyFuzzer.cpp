// The object store's XML reply that starts a multipart upload: the upload id it names goes into the
// query of every later request, where it must arrive whole and escaped.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/objectstore/AwsSigV4.h"
#include "platform/objectstore/S3Store.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const auto id = platform::S3Store::uploadIdOf(body);
    if (!id)
        return 0;
    fuzz::check(!id->isEmpty() && !id->contains('<'), "an upload id holds markup or nothing", QString::fromUtf8(*id));
    const QByteArray escaped = platform::AwsSigV4::uriEncode(*id, false);
    for (const char c : escaped) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '_' || c == '.' || c == '~' || c == '%';
        fuzz::check(unreserved, "an escaped upload id holds a character a query may not", QString::fromLatin1(escaped));
    }
    fuzz::check(QByteArray::fromPercentEncoding(escaped) == *id, "an escaped upload id does not decode to itself",
                QString::fromLatin1(escaped));
    return 0;
}
