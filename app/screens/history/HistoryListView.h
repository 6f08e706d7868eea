#pragma once

#include <QListView>

namespace vellumin {

// The history list as a touch list behaves on the desktop: a click, Enter or a screen reader's
// action on a row activates it (once; a double click is one activation), Delete asks to delete the
// current row, and files drag out as copies.
class HistoryListView : public QListView {
    Q_OBJECT
public:
    explicit HistoryListView(QWidget* parent = nullptr);

Q_SIGNALS:
    void rowActivated(const QModelIndex& index);
    void deleteRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

} // namespace vellumin
