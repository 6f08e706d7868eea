#include "app/storage/ConvertHistoryManager.h"

#include "platform/SerialWork.h"
#include "platform/defaults/UserDefaults.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace vellumin {

namespace {

const QString kConvertHistoryKey = QStringLiteral("kConvertHistoryKey");
const QString kHistoryList = QStringLiteral("convertHistory");

QByteArray encoded(const ConvertHistory& entry)
{
    return QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact);
}

std::optional<ConvertHistory> decoded(const QByteArray& item)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(item, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return ConvertHistory::fromJson(document.object());
}

// The entries of the value an earlier version kept, each as a row of its own; an element that does not
// decode is dropped rather than taking its neighbours with it.
std::vector<QByteArray> splitStoredValue(const platform::UserDefaults::Value& value)
{
    std::vector<QByteArray> rows;
    const QByteArray* bytes = std::get_if<QByteArray>(&value);
    if (!bytes)
        return rows;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    for (const QJsonValue& element : document.array()) {
        if (const auto entry = ConvertHistory::fromJson(element))
            rows.push_back(encoded(*entry));
    }
    return rows;
}

// The standard store with the history's rows in it, taken over from the old value once per process
// and store.
std::shared_ptr<platform::UserDefaults> store()
{
    static std::mutex mutex;
    static QString adoptedIn;
    auto store = platform::UserDefaults::standard();
    if (!store)
        return store;
    const std::lock_guard lock(mutex);
    if (adoptedIn != store->path() && store->adoptValue(kConvertHistoryKey, kHistoryList, &splitStoredValue))
        adoptedIn = store->path();
    return store;
}

// Entries are written in order on a thread of their own, so that a conversion's end never waits
// for the disk; a reader first waits for the writes before it.
platform::SerialWork& writes()
{
    static platform::SerialWork work;
    return work;
}

std::vector<ConvertHistory> decodedAll(const std::vector<QByteArray>& rows)
{
    std::vector<ConvertHistory> history;
    history.reserve(rows.size());
    for (const QByteArray& row : rows) {
        if (auto entry = decoded(row))
            history.push_back(std::move(*entry));
    }
    return history;
}

} // namespace

std::vector<ConvertHistory> ConvertHistoryManager::loadHistory()
{
    writes().flush();
    const auto history = store();
    return history ? decodedAll(history->items(kHistoryList)) : std::vector<ConvertHistory>{};
}

std::vector<ConvertHistory> ConvertHistoryManager::newest(qint64 count, qint64 offset)
{
    writes().flush();
    const auto history = store();
    return history ? decodedAll(history->items(kHistoryList, offset, count, true)) : std::vector<ConvertHistory>{};
}

qint64 ConvertHistoryManager::count()
{
    writes().flush();
    const auto history = store();
    return history ? history->itemCount(kHistoryList) : 0;
}

void ConvertHistoryManager::saveHistory(const std::vector<ConvertHistory>& history)
{
    std::vector<QByteArray> rows;
    rows.reserve(history.size());
    for (const ConvertHistory& entry : history)
        rows.push_back(encoded(entry));
    writes().flush();
    if (const auto target = store())
        target->replaceItems(kHistoryList, rows);
}

void ConvertHistoryManager::append(const ConvertHistory& entry)
{
    const auto target = store();
    writes().post([target, row = encoded(entry), line = entry.usageLine()] {
        if (!target || !target->appendItem(kHistoryList, row))
            qWarning().noquote() << "The conversion could not be added to the history:" << line;
    });
}

} // namespace vellumin
