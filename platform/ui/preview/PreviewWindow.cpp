/*
 * Builds the widget that suits the item's kind once, in the constructor, and leaves m_content null
 * when nothing can be shown. For images the original pixmap is kept, and the buttons and window
 * resizes go through scaleImage, which derives the displayed copy from that original each time, so
 * repeated scaling loses no quality.
 */
#include "platform/ui/preview/PreviewWindow.h"

#include "platform/ui/preview/FilePreview.h"
#include "platform/ui/Viewers.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// Turns null by itself when the window is deleted on closing.
QPointer<PreviewWindow>& current()
{
    static QPointer<PreviewWindow> instance;
    return instance;
}

// More text than this is cut: a preview, not an editor.
constexpr qint64 kTextLimit = 4 * 1024 * 1024;

} // namespace

PreviewWindow::PreviewWindow(const QUrl& item, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_item(item)
{
    setObjectName(QStringLiteral("preview_window"));
    // Closing deletes the window, so it must live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(item.toLocalFile()).fileName());
    resize(720, 800);
    auto layout = std::make_unique<QVBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString path = item.toLocalFile();
    switch (FilePreview::kindOf(item)) {
    case FilePreview::Kind::image: {
        QImageReader reader(path);
        // Applies the orientation stored in the file, so photos appear upright.
        reader.setAutoTransform(true);
        m_pixmap = QPixmap::fromImage(reader.read());
        // An unreadable image leaves m_content null, before any button is made.
        if (m_pixmap.isNull())
            break;
        auto bar = std::make_unique<QHBoxLayout>();
        bar->setContentsMargins(8, 8, 8, 0);
        auto fit = std::make_unique<QPushButton>(tr("Zoom to Fit"), this);
        fit->setObjectName(QStringLiteral("preview_fit"));
        connect(fit.get(), &QPushButton::clicked, this, [this] { setFitToWindow(true); });
        auto actual = std::make_unique<QPushButton>(tr("Actual Size"), this);
        actual->setObjectName(QStringLiteral("preview_actual"));
        connect(actual.get(), &QPushButton::clicked, this, [this] { setFitToWindow(false); });
        bar->addWidget(fit.release());
        bar->addWidget(actual.release());
        bar->addStretch();
        layout->addLayout(bar.release());
        m_scroll = new QScrollArea(this);
        m_scroll->setAlignment(Qt::AlignCenter);
        m_image = new QLabel(m_scroll);
        m_image->setObjectName(QStringLiteral("preview_image"));
        m_scroll->setWidget(m_image);
        m_content = m_scroll;
        break;
    }
    case FilePreview::Kind::pdf:
        // Without the viewers module the file opens in the default application instead.
        if (Viewers* viewers = Viewers::shared())
            m_content = viewers->makePdfPages(path, this);
        break;
    case FilePreview::Kind::text: {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            break;
        auto text = std::make_unique<QPlainTextEdit>(this);
        text->setObjectName(QStringLiteral("preview_text"));
        text->setReadOnly(true);
        text->setPlainText(QString::fromUtf8(file.read(kTextLimit)));
        m_content = text.release();
        break;
    }
    case FilePreview::Kind::media:
        if (Viewers* viewers = Viewers::shared())
            m_content = viewers->makePlayer(path, this);
        break;
    case FilePreview::Kind::folder:
    case FilePreview::Kind::other:
        break;
    }
    if (m_content)
        layout->addWidget(m_content, 1);
    // The window has owned the layout since its construction; releasing keeps the unique_ptr from
    // deleting it as well.
    layout.release();
    // The label has no picture until this first call.
    if (m_image)
        scaleImage();
    // The newest window takes the place of an earlier one, which stays open but is no longer
    // reported by presented.
    current() = this;
}

PreviewWindow* PreviewWindow::presented()
{
    return current().data();
}

void PreviewWindow::setFitToWindow(bool fit)
{
    m_fit = fit;
    // The label keeps its own size, so an image larger than the viewport can be scrolled.
    if (m_scroll)
        m_scroll->setWidgetResizable(false);
    scaleImage();
}

void PreviewWindow::scaleImage()
{
    // Resizes also reach windows that show no image.
    if (!m_image || m_pixmap.isNull())
        return;
    QPixmap shown = m_pixmap;
    if (m_fit) {
        // Slightly less than the viewport, so a fitted image does not call for scroll bars.
        const QSize room = m_scroll->viewport()->size() - QSize(4, 4);
        // Fitting only shrinks. Scaling is done in device pixels to stay sharp: at ratio 2, a 2000
        // by 1000 image in a room of 700 by 700 becomes 1400 by 700.
        if (room.isValid() && (shown.width() > room.width() || shown.height() > room.height()))
            shown = m_pixmap.scaled(room * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The ratio brings a scaled copy back to logical size, here 700 by 350; an untouched image
        // keeps 1.0.
        shown.setDevicePixelRatio(shown.size() == m_pixmap.size() ? 1.0 : devicePixelRatioF());
    }
    m_image->setPixmap(shown);
    // The scroll area does not resize the label, so it must take the new pixmap's size itself.
    m_image->adjustSize();
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fit)
        scaleImage();
}

} // namespace platform::ui
