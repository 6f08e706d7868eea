#pragma once

#include "app/core/HistoryItem.h"

#include <QAbstractListModel>
#include <QList>

#include <vector>

namespace vellumin {

// The entries of one folder in listing order, with what the rows show and the sorts compare.
class HistoryDataSource : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        IsFolderRole,
        ExtensionRole,
        DateTextRole,
    };

    struct Entry {
        HistoryItem item;
        QString name;       // last path component, extension included
        QList<uint> nameKey; // the name without extension as NFC scalar values
        QDateTime date;
        qint64 sizeInMegabytes = 0;
        QString extension; // as the badge shows it
        QString dateText;  // as the row shows it; empty for a folder
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the entries; an entry without a path extension counts as a folder.
    void setUrls(const QList<QUrl>& urls);
    const Entry& entry(int row) const { return m_dataSource[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    // "30 Dec 2024": day, short month, calendar year.
    static QString dateText(const QDateTime& date);

private:
    std::vector<Entry> m_dataSource;
};

} // namespace vellumin
