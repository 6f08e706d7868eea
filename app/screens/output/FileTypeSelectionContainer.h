#pragma once

#include <QWidget>

class QScrollArea;

namespace vellumin {

// The type list's panel: a white, rounded content view with a soft shadow, holding the scrolling
// list of rows. It fills the overlay; the content view's top lies containerTomAnchor below the
// overlay's top.
class FileTypeSelectionContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 24;
    static constexpr int kBottomMargin = 24;

    explicit FileTypeSelectionContainer(QWidget* parent = nullptr);

    QWidget* tableView() const { return m_tableView; }
    QWidget* contentView() const { return m_contentView; }
    QWidget* shadowView() const { return m_shadowView; }
    QScrollArea* scrollArea() const { return m_scroll; }

    int containerTomAnchor() const { return m_containerTomAnchor; }
    void setContainerTomAnchor(int top);
    // Lays the panel out again for this many rows.
    void setRowCount(int rows);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QWidget* m_shadowView = nullptr;
    QWidget* m_contentView = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_tableView = nullptr;
    int m_containerTomAnchor = 0;
    int m_rows = 0;
};

} // namespace vellumin
