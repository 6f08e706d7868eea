// Stored lists of records as the settings store holds them: the conversion history, the type
// catalog and the refused pairs. Whatever decodes must encode back to the same value, or a launch
// that saves the list again would change or lose entries.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/ConvertHistory.h"
#include "app/core/FileType.h"
#include "app/core/JsonList.h"
#include "app/core/UnconvertableType.h"

namespace {

template <class Record>
void roundTrip(const QByteArray& stored, const char* kind)
{
    const auto records = vellumin::decodeJsonList<Record>(stored);
    if (!records)
        return;
    const QByteArray encoded = vellumin::encodeJsonList(*records);
    const auto again = vellumin::decodeJsonList<Record>(encoded);
    fuzz::check(again.has_value(), "a stored list that decoded does not decode once saved again",
                QString::fromLatin1(kind) + QStringLiteral(": ") + QString::fromUtf8(encoded));
    fuzz::check(*again == *records, "a stored list changes when it is saved again",
                QString::fromLatin1(kind) + QStringLiteral(": ") + QString::fromUtf8(encoded));
    fuzz::check(vellumin::encodeJsonList(*again) == encoded, "saving a list twice gives two texts",
                QString::fromLatin1(kind));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray stored = fuzz::bytes(data, size);
    roundTrip<vellumin::ConvertHistory>(stored, "history");
    roundTrip<vellumin::FileType>(stored, "types");
    roundTrip<vellumin::UnconvertableType>(stored, "refused pairs");
    if (const auto history = vellumin::decodeJsonList<vellumin::ConvertHistory>(stored)) {
        // What the history screen and the usage report show of each entry.
        for (const vellumin::ConvertHistory& entry : *history) {
            (void)entry.usageLine();
            (void)entry.file.inputDisplayName();
            (void)entry.file.outputDisplayName();
        }
    }
    return 0;
}
