#pragma once

#include <QUrl>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace platform::ui {

// A window that shows one file: an image fitted to the window or at its actual size, the pages of a
// PDF, or plain text.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(const QUrl& item, QWidget* parent);

    bool isShowingContent() const { return m_content != nullptr; }
    QWidget* content() const { return m_content; }
    // Images: fit the window, or one image pixel per screen pixel.
    void setFitToWindow(bool fit);
    bool fitsToWindow() const { return m_fit; }

    // The preview window on screen now, if any.
    static PreviewWindow* presented();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scaleImage();

    QUrl m_item;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_image = nullptr;
    QPixmap m_pixmap;
    bool m_fit = true;
};

} // namespace platform::ui
