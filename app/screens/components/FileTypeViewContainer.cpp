/*
 * Draws a folder, or a page with the extension on a pill. setFileType chooses the image and label
 * text, then drawImage renders the icon and layOut places the pill; a resize repeats both steps,
 * since both depend on the size. Shapes are given in units of a 48 by 48 icon, scaled by the
 * shorter side.
 */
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

    // Created after the image, so it is stacked above it.
    auto label = std::make_unique<QLabel>(this);
    label->setObjectName(QStringLiteral("fileExtensionLable"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("#fileExtensionLable { color: #FFFFFF; border-radius: 4px;"
                                        " background: rgba(255,255,255,128); }"));
    m_fileExtensionLable = label.release();
    // Needs both labels in place; an empty extension starts the badge as a folder.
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

void FileTypeViewContainer::setPlainFile()
{
    // The order matters: setFileType empties and hides the label but also picks the folder, so the
    // image name is replaced afterwards and drawn again.
    setFileType(QString());
    m_imageName = QStringLiteral("file_icon_big");
    drawImage();
}

void FileTypeViewContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    drawImage();
    layOut();
}

void FileTypeViewContainer::drawImage()
{
    // Before it has a size, the badge is drawn at 48 by 48.
    const QSize size = this->size().isEmpty() ? QSize(48, 48) : this->size();
    const qreal ratio = devicePixelRatioF();
    const bool isFile = m_imageName == QLatin1String("file_icon_big");
    // The file outline is darker than the accent so that it stands out against the page filled
    // with that accent.
    const QPixmap outline = ImageAsset::pixmap(m_imageName, size, ratio, isFile ? Palette::accent().darker(125) : Palette::accent());
    if (!isFile) {
        m_fileImage->setPixmap(outline);
        return;
    }
    // The page is filled with the accent so that the white extension pill reads on it.
    QPixmap page(outline.size());
    // The page has the outline's pixel size; with the ratio set, the painter works in logical
    // coordinates.
    page.setDevicePixelRatio(ratio);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = std::min(size.width(), size.height()) / 48.0;
    // Centres the icon square along the longer side: at 96 by 48 the unit is 1 and the origin is
    // (24, 0).
    const QPointF origin((size.width() - 48 * unit) / 2, (size.height() - 48 * unit) / 2);
    QPainterPath sheet;
    sheet.moveTo(origin + QPointF(12, 5) * unit);
    sheet.lineTo(origin + QPointF(29, 5) * unit);
    sheet.lineTo(origin + QPointF(38, 14) * unit);
    sheet.lineTo(origin + QPointF(38, 43) * unit);
    sheet.lineTo(origin + QPointF(12, 43) * unit);
    sheet.closeSubpath();
    painter.fillPath(sheet, Palette::accent());
    // Drawn after the fill, which would otherwise cover the inner half of the lines.
    painter.drawPixmap(0, 0, outline);
    painter.end();
    m_fileImage->setPixmap(page);
}

void FileTypeViewContainer::layOut()
{
    m_fileImage->setGeometry(rect());
    // The pill sits across the lower half of the page and never wider than it: a long extension gets
    // smaller letters (the page is 26 of the icon's 48 units wide, its middle one unit right of centre).
    const qreal unit = std::min(width(), height()) / 48.0;
    // At 48 by 48 the page is 26 wide, which leaves 22 for the text and 2 on either side. At 36 by
    // 36 the unit is 0.75, the page 19 and the text room 15.
    const int pageWidth = int(26 * unit);
    const QString text = m_fileExtensionLable->text();
    const QFont base = Fonts::heavy(10);
    const QFont font = Fonts::fitted(base, text, pageWidth - 4, 0.1);
    m_fileExtensionLable->setFont(font);
    const QFontMetrics metrics(font);
    // The pill hugs a short text and stops growing at the page width.
    const int pillWidth = std::min(metrics.horizontalAdvance(text) + 4, pageWidth);
    const int pillHeight = metrics.height() + 2;
    const int middle = width() / 2 + int(unit);
    // At 48 by 48 the pill is centred on x 25, the middle of the page from 12 to 38, and on y 27,
    // as 48 * 58 / 100 is cut to a whole number.
    m_fileExtensionLable->setGeometry(middle - pillWidth / 2, height() * 58 / 100 - pillHeight / 2, pillWidth,
                                      pillHeight);
}

} // namespace vellumin
