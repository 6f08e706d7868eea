#include "app/screens/history/HistoryListView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vellumin {

HistoryListView::HistoryListView(QWidget* parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QAbstractItemView::clicked, this, &HistoryListView::rowActivated);
}

void HistoryListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && currentIndex().isValid()) {
        Q_EMIT deleteRequested(currentIndex());
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT rowActivated(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void HistoryListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click has activated the row already.
    event->accept();
}

void HistoryListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    // The pointer and the keys select the row they make current. A row selected without becoming
    // current was picked through the accessibility interface (its one action on a row): that is
    // the screen reader's activation.
    const QModelIndexList picked = selected.indexes();
    if (picked.size() == 1 && picked.front() != currentIndex())
        Q_EMIT rowActivated(picked.front());
}

} // namespace vellumin
