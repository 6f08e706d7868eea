#include "app/storage/ConvertHistoryManager.h"

#include "app/core/JsonList.h"
#include "platform/defaults/UserDefaults.h"

#include <QDebug>

namespace vellumin {

namespace {
const QString kConvertHistoryKey = QStringLiteral("kConvertHistoryKey");
}

std::vector<ConvertHistory> ConvertHistoryManager::loadHistory()
{
    const auto store = platform::UserDefaults::standard();
    const auto stored = store ? store->data(kConvertHistoryKey) : std::nullopt;
    if (!stored)
        return {};
    return decodeJsonList<ConvertHistory>(*stored).value_or(std::vector<ConvertHistory>{});
}

void ConvertHistoryManager::saveHistory(const std::vector<ConvertHistory>& history)
{
    if (const auto store = platform::UserDefaults::standard())
        store->set(kConvertHistoryKey, encodeJsonList(history));
}

void ConvertHistoryManager::append(const ConvertHistory& entry)
{
    const auto store = platform::UserDefaults::standard();
    if (!store)
        return;
    // One transaction around load, append and save: runs in other processes append too.
    const bool appended = store->update(kConvertHistoryKey, [&entry](const std::optional<platform::UserDefaults::Value>& stored)
                                          -> std::optional<platform::UserDefaults::Value> {
        std::vector<ConvertHistory> history;
        if (stored && std::holds_alternative<QByteArray>(*stored))
            history = decodeJsonList<ConvertHistory>(std::get<QByteArray>(*stored)).value_or(std::vector<ConvertHistory>{});
        history.push_back(entry);
        return platform::UserDefaults::Value(encodeJsonList(history));
    });
    if (!appended)
        qWarning().noquote() << "The conversion could not be added to the history:" << entry.usageLine();
}

} // namespace vellumin
