#pragma once

#include "app/screens/history/HistorySortOption.h"

#include <QSortFilterProxyModel>

#include <vector>

namespace vellumin {

class HistoryDataSource;

// The rows shown: the entries whose name contains the search text, sorted by the chosen option.
// The sort is stable: entries that compare equal keep the order of the list being sorted, which is
// the listing order after a search and the shown order when the option changes.
class HistorySortFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit HistorySortFilterProxy(HistoryDataSource& source, QObject* parent = nullptr);

    HistorySortOption sortOption() const { return m_sort; }
    void setSortOption(HistorySortOption sort);
    // Matches names in lower case; empty shows everything. Ties then fall back to listing order.
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void rankInListingOrder();
    void resort();

    HistoryDataSource& m_source;
    HistorySortOption m_sort = HistorySortOption::name;
    QString m_search;
    std::vector<int> m_rank; // by source row: the position before this sort
};

} // namespace vellumin
