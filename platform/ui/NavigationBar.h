#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
namespace platform::ui {

class FittedLabel;
class NavigationItem;

// The look of the bar. Without background and separator the screens' own header shows through.
struct NavigationBarAppearance {
    QFont titleFont;
    QColor titleColor = QColor(0x23, 0x23, 0x26);
    QColor tintColor = QColor(0x00, 0x85, 0xFF);
    QColor background = QColor(0xFF, 0xFF, 0xFF);
    bool drawsBackground = true;
    bool drawsSeparator = true;
};

// The bar of a navigation stack: the top screen's title between its two bar items.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit NavigationBar(QWidget* parent = nullptr);

    const NavigationBarAppearance& appearance() const { return m_appearance; }
    void setAppearance(const NavigationBarAppearance& appearance);
    // Shows this item's title and widgets; the previous item's widgets go back to their owner.
    void setItem(NavigationItem* item, QWidget* owner);
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void returnWidgets();

    NavigationBarAppearance m_appearance;
    QHBoxLayout* m_layout = nullptr;
    QWidget* m_leftSlot = nullptr;
    QWidget* m_rightSlot = nullptr;
    FittedLabel* m_title = nullptr;
    QPointer<NavigationItem> m_item;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_shownLeft;
    QPointer<QWidget> m_shownRight;
};

} // namespace platform::ui
