#pragma once

#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>

#include <map>
#include <memory>

namespace vellumin {

// Draws a history row: the type badge (the folder image for a folder), the name, the date, and the
// option mark of a file. Rows are 70 high; no size is shown.
class HistoryCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;

    explicit HistoryCell(QObject* parent = nullptr);
    ~HistoryCell() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintBadge(QPainter* painter, const QRect& area, const QString& extension, bool folder) const;

    mutable std::map<QString, QPixmap> m_badges;
};

} // namespace vellumin
