#include "app/storage/ConvertHistoryManager.h"

#include "app/core/JsonList.h"
#include "platform/defaults/UserDefaults.h"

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
    auto history = loadHistory();
    history.push_back(entry);
    saveHistory(history);
}

} // namespace vellumin
