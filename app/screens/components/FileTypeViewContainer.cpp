#include "app/screens/components/FileTypeViewContainer.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/Palette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace vellumin {

using namespace platform::ui;

FileTypeViewContainer::FileTypeViewContainer(QWidget* parent)
    : QWidget(parent)
{
    auto image = std::make_unique<QLabel>(this);
    image->setAlignment(Qt::AlignCenter);
    m_fileImage = image.release();

    auto label = std::make_unique<QLabel>(this);
    label->setObjectName(QStringLiteral("fileExtensionLable"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::heavy(10));
    label->setStyleSheet(QStringLiteral("#fileExtensionLable { color: #FFFFFF; border-radius: 4px;"
                                        " background: rgba(255,255,255,128); }"));
    m_fileExtensionLable = label.release();
    setFileType(QString());
}

void FileTypeViewContainer::setFileType(const QString& extension)
{
    m_extension = extension;
    m_imageName = extension.isEmpty() ? QStringLiteral("folder_icon_big") : QStringLiteral("file_icon_big");
    m_fileExtensionLable->setText(extension.toUpper());
    m_fileExtensionLable->setVisible(!extension.isEmpty());
    drawImage();
    layOut();
}

void FileTypeViewContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    drawImage();
    layOut();
}

void FileTypeViewContainer::drawImage()
{
    const QSize size = this->size().isEmpty() ? QSize(48, 48) : this->size();
    const qreal ratio = devicePixelRatioF();
    const bool isFile = m_imageName == QLatin1String("file_icon_big");
    const QPixmap outline = ImageAsset::pixmap(m_imageName, size, ratio, isFile ? Palette::accent().darker(125) : Palette::accent());
    if (!isFile) {
        m_fileImage->setPixmap(outline);
        return;
    }
    // The page is filled with the accent so that the white extension pill reads on it.
    QPixmap page(outline.size());
    page.setDevicePixelRatio(ratio);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = std::min(size.width(), size.height()) / 48.0;
    const QPointF origin((size.width() - 48 * unit) / 2, (size.height() - 48 * unit) / 2);
    QPainterPath sheet;
    sheet.moveTo(origin + QPointF(12, 5) * unit);
    sheet.lineTo(origin + QPointF(29, 5) * unit);
    sheet.lineTo(origin + QPointF(38, 14) * unit);
    sheet.lineTo(origin + QPointF(38, 43) * unit);
    sheet.lineTo(origin + QPointF(12, 43) * unit);
    sheet.closeSubpath();
    painter.fillPath(sheet, Palette::accent());
    painter.drawPixmap(0, 0, outline);
    painter.end();
    m_fileImage->setPixmap(page);
}

void FileTypeViewContainer::layOut()
{
    m_fileImage->setGeometry(rect());
    // The pill sits across the lower half of the page, a little wider than its text.
    const QFontMetrics metrics(m_fileExtensionLable->font());
    const int textWidth = metrics.horizontalAdvance(m_fileExtensionLable->text()) + 8;
    const int pillWidth = std::min(std::max(textWidth, width() / 2), width());
    const int pillHeight = metrics.height() + 2;
    m_fileExtensionLable->setGeometry((width() - pillWidth) / 2, height() * 58 / 100 - pillHeight / 2, pillWidth,
                                      pillHeight);
}

} // namespace vellumin
