#pragma once

#include <QLabel>

#include <functional>

namespace platform::ui {

// A one-line label that keeps its whole text in view: at a narrow width its font shrinks, down to a
// minimum scale, and then the text is elided. Its full text stays its accessible name and tool tip.
class FittedLabel : public QLabel {
    Q_OBJECT
public:
    enum class Elision {
        end,           // "A long title…"
        keepExtension, // "A lo…itle.mp3": the middle of the base name goes, the extension stays
    };

    explicit FittedLabel(QWidget* parent = nullptr, Elision elision = Elision::end, qreal minimumScale = 0.75);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    void setBaseFont(const QFont& font);
    // Turns the text that fits into what is shown (rich text, say); plain text by default.
    void setDecorator(std::function<QString(const QString&)> decorator);

    // The text as shown for a width, in the font chosen for it.
    static QString fitted(const QString& text, const QFontMetricsF& metrics, qreal width, Elision elision);

    // The whole text in the base font; any width down to nothing will do.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString m_full;
    QFont m_base;
    Elision m_elision;
    qreal m_minimumScale;
    std::function<QString(const QString&)> m_decorator;
};

} // namespace platform::ui
