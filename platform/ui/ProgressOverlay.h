#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace platform::ui {

// The process's one progress overlay, over the current window: a busy indicator, or a short text
// with an information or error symbol that goes by itself. A new call replaces what it shows.
// While shown with a mask it takes every click and key meant for the window.
class ProgressOverlay : public QWidget {
    Q_OBJECT
public:
    enum class MaskType { none, clear, black, gradient };
    enum class Mode { hidden, busy, information, error };

    static void setDefaultMaskType(MaskType type);
    static void setMaximumDismissTimeInterval(std::chrono::milliseconds longest);
    static void showBusy();
    static void showInfo(const QString& text);
    static void showError(const QString& text);
    static void dismiss();

    // The overlay of the current window, if one was made.
    static ProgressOverlay* instance();
    // How long a text stays: longer texts longer, never beyond the configured maximum.
    static std::chrono::milliseconds displayDuration(const QString& text);

    Mode mode() const { return m_mode; }
    QString text() const { return m_text; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

public:
    // One is made for each window by the calls above; not meant to be made elsewhere.
    explicit ProgressOverlay(QWidget* host);

private:
    static ProgressOverlay* forCurrentWindow();
    void present(Mode mode, const QString& text);
    void hideOverlay();
    QRectF boxRect() const;
    int maxTextWidth() const;
    int textFlags() const;

    Mode m_mode = Mode::hidden;
    QString m_text;
    QTimer m_dismissTimer;
    QVariantAnimation* m_spinner = nullptr;
    qreal m_angle = 0;
    QPointer<QWidget> m_focusBefore;
};

} // namespace platform::ui
