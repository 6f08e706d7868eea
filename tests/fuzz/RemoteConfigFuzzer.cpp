// The remote configuration template, and the values read from it as numbers and as lists of the
// type catalog, as the settings read them.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/FileType.h"
#include "app/core/JsonList.h"
#include "app/core/UnconvertableType.h"
#include "platform/remoteconfig/RemoteConfigClient.h"

#include <QRegularExpression>

using platform::RemoteConfigClient;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto entries = RemoteConfigClient::templateEntries(fuzz::bytes(data, size));
    if (!entries)
        return 0;
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]{1,15}$"));
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const QString text = it.value().toString();
        const qint64 number = RemoteConfigClient::integerValue(text);
        // A whole number that fits is read as itself.
        if (wholeNumber.match(text.trimmed()).hasMatch())
            fuzz::check(number == text.trimmed().toLongLong(), "a whole number is not read as itself", text);
        if (const auto list = RemoteConfigClient::jsonListValue(text)) {
            (void)vellumin::decodeJsonList<vellumin::FileType>(QJsonValue(*list));
            (void)vellumin::decodeJsonList<vellumin::UnconvertableType>(QJsonValue(*list));
        }
    }
    return 0;
}
