/*
 * Filters and sorts the history's entries for the list. A new search or a model reset numbers the
 * entries in listing order, a new sort option numbers them as they stand on screen, and both then
 * end in resort(). lessThan() turns to those numbers when two entries tie, so m_rank must be
 * filled before the sort runs.
 */
#include "app/screens/history/HistorySortFilterProxy.h"

#include "app/screens/history/HistoryDataSource.h"

namespace vellumin {

HistorySortFilterProxy::HistorySortFilterProxy(HistoryDataSource& source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    // Sorting happens when asked, not behind the rows' backs.
    setDynamicSortFilter(false);
    // Connected before setSourceModel(), so it runs ahead of the base class's own reset handler:
    // m_rank must cover the new rows before they are compared.
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        rankInListingOrder();
        resort();
    });
    setSourceModel(&source);
    rankInListingOrder();
    resort();
}

void HistorySortFilterProxy::rankInListingOrder()
{
    m_rank.resize(size_t(m_source.rowCount()));
    for (size_t i = 0; i < m_rank.size(); ++i)
        m_rank[i] = int(i);
}

void HistorySortFilterProxy::setSortOption(HistorySortOption sort)
{
    // Shown rows rank by where they stand now; hidden ones after them, in listing order.
    const int shown = rowCount();
    m_rank.assign(size_t(m_source.rowCount()), 0);
    // With five entries of which source rows 4 and 1 are shown in that order, this fills {2, 3, 4,
    // 5, 6} and the next loop makes it {2, 1, 4, 5, 0}.
    for (size_t i = 0; i < m_rank.size(); ++i)
        m_rank[i] = shown + int(i);
    for (int row = 0; row < shown; ++row)
        m_rank[size_t(mapToSource(index(row, 0)).row())] = row;
    m_sort = sort;
    resort();
}

void HistorySortFilterProxy::setSearchText(const QString& text)
{
    m_search = text.toLower();
    rankInListingOrder();
    resort();
}

void HistorySortFilterProxy::resort()
{
    invalidate();
    sort(0, Qt::AscendingOrder);
}

bool HistorySortFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_search.isEmpty() || m_source.entry(sourceRow).name.toLower().contains(m_search);
}

// Names ascend by code point, so "B" comes before "a"; dates and sizes put the newest and largest
// first. Sizes are whole megabytes, so files of nearly the same size often tie and fall to m_rank.
bool HistorySortFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto& a = m_source.entry(left.row());
    const auto& b = m_source.entry(right.row());
    switch (m_sort) {
    case HistorySortOption::name:
        if (a.nameKey != b.nameKey)
            return a.nameKey < b.nameKey;
        break;
    case HistorySortOption::date:
        if (a.date != b.date)
            return a.date > b.date;
        break;
    case HistorySortOption::size:
        if (a.sizeInMegabytes != b.sizeInMegabytes)
            return a.sizeInMegabytes > b.sizeInMegabytes;
        break;
    }
    return m_rank[size_t(left.row())] < m_rank[size_t(right.row())];
}

} // namespace vellumin
