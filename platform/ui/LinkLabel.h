#pragma once

#include <QLabel>

#include <vector>

namespace platform::ui {

// A label whose text holds tappable links, drawn bold in the link colour, reachable with the
// pointer and with Tab and Enter.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    struct Link {
        QString text;   // the part of the label's text that is the link (its first occurrence)
        QString target; // what linkTapped reports
    };

    explicit LinkLabel(QWidget* parent = nullptr);

    void setLinkedText(const QString& text, const std::vector<Link>& links);
    QString plainText() const { return m_plain; }
    void setLinkColor(const QColor& color);
    // A wrapped paragraph given less height than it needs (a longer language on a small window) is
    // drawn smaller, down to this size, instead of losing its last lines.
    void setShrinkToFit(qreal minimumPointSize);

Q_SIGNALS:
    void linkTapped(const QString& target);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();

    QString m_plain;
    std::vector<Link> m_links;
    QColor m_linkColor;
    qreal m_minimumPointSize = 0;
    QFont m_designedFont;
    bool m_shrinking = false;
};

} // namespace platform::ui
