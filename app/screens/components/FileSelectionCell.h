#pragma once

#include <QAbstractButton>

class QLabel;

namespace vellumin {

class FileSelectionConfigurable;

// One option of a grid of choices: a rounded, tinted box with an icon, a bold title and a line of
// details. It is a button: a click, Space or Enter emits clicked().
class FileSelectionCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cellHeight = 115;

    explicit FileSelectionCell(QWidget* parent = nullptr);

    // Takes the option's texts (looked up), icon, tint and identifier.
    void configure(const FileSelectionConfigurable& option);

    QWidget* containerView() const { return m_containerView; }
    QLabel* iconView() const { return m_iconView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* detailsLabel() const { return m_detailsLabel; }
    QColor tint() const { return m_tint; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Long texts get smaller letters first, then an ellipsis: a narrow window must not cut words off.
    void fitTexts();

    QWidget* m_containerView = nullptr;
    QLabel* m_iconView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_detailsLabel = nullptr;
    QColor m_tint;
    QString m_iconName;
    QString m_title;
    QString m_details;
};

} // namespace vellumin
