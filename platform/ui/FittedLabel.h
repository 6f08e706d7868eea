#pragma once

#include <QLabel>

#include <functional>

namespace platform::ui {

// A label that keeps its whole text in view: at a narrow width it wraps to more lines, when it may,
// then its font shrinks, down to a minimum scale, and only then is the text elided. Its full text stays
// its accessible name and tool tip, and its "fullText" property (what a check of cut texts compares).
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
    // Lines the text may wrap to before it shrinks; 1 (the default) keeps it on one line. With
    // limitedByHeight, no more lines than the label's own height holds (a bar of fixed height).
    void setMaximumLines(int lines, bool limitedByHeight = false);
    Elision elision() const { return m_elision; }
    // A name elided with its extension keeps at least this many characters of its base name: the
    // label asks for the width that takes.
    static constexpr int kKeptNameCharacters = 12;

    // Fits `text` into a plain label of `room` pixels: one line at `base`; else up to `maxLines`
    // wrapped lines at `base`; else the font shrinks down to minimumScale (still wrapping); else one
    // elided line. Returns the height the text then takes.
    static int fitInLines(QLabel* label, const QFont& base, const QString& text, int room, int maxLines,
                          qreal minimumScale, int maxHeight = 0);

    // The text as shown for a width, in the font chosen for it.
    static QString fitted(const QString& text, const QFontMetricsF& metrics, qreal width, Elision elision);

    // The whole text in the base font; any width down to nothing will do.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines > 1 && !m_limitedByHeight; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString m_full;
    QFont m_base;
    Elision m_elision;
    qreal m_minimumScale;
    int m_lines = 1;
    bool m_limitedByHeight = false;
    std::function<QString(const QString&)> m_decorator;
};

} // namespace platform::ui
