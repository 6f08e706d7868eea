#pragma once

#include <QListView>

namespace vellumin {

// The history list with the desktop's habits: double-click or Enter activates a row (QListView's
// own), Delete asks to delete the current row, and files drag out as copies.
class HistoryListView : public QListView {
    Q_OBJECT
public:
    explicit HistoryListView(QWidget* parent = nullptr);

Q_SIGNALS:
    void deleteRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vellumin
