/*
 * Paints one history row inside the rectangle the list hands over: the highlight first, then the
 * type badge, the name and, for a file, the date and three dots. What it shows comes from the
 * model's roles, so the delegate holds no row data of its own. Its one piece of state is a cache
 * of badge pictures shared by the rows of a type.
 */
#include "app/screens/history/HistoryCell.h"

#include "app/screens/history/HistoryDataSource.h"
#include "app/screens/components/FileTypeView.h"
#include "platform/ui/Palette.h"

#include <QPainter>

namespace vellumin {

using platform::ui::Fonts;
using platform::ui::Palette;

QSize HistoryCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kHeight};
}

HistoryCell::HistoryCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

HistoryCell::~HistoryCell() = default;

void HistoryCell::paintBadge(QPainter* painter, const QRect& area, const QString& extension, bool folder) const
{
    // A file without an extension has the file shape without a label, never the folder's.
    const QString key = folder ? QString() : extension.isEmpty() ? QStringLiteral("/file") : extension;
    // Drawn once per type into a picture: a widget rendered straight into the list's painter lands in
    // the wrong rows.
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Folders use the empty key and plain files "/file", which no extension can equal because a
    // file name holds no slash.
    auto cached = m_badges.find(key);
    // The size test catches a change of pixel ratio: a 44 by 44 badge is 66 pixels wide at ratio
    // 1.5 and 88 at 2, so a move to another display redraws the picture and replaces the entry.
    if (cached == m_badges.end() || cached->second.size() != area.size() * ratio) {
        FileTypeView badge;
        badge.resize(area.size());
        if (!folder && extension.isEmpty())
            badge.setPlainFile();
        else
            badge.setFileType(extension);
        QPixmap picture(area.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        badge.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        cached = m_badges.insert_or_assign(key, picture).first;
    }
    painter->drawPixmap(area, cached->second);
}

void HistoryCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(option.rect).adjusted(12, 3, -12, -3);
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::lightBox());
        painter->drawRoundedRect(row, 14, 14);
    }
    const bool folder = index.data(HistoryDataSource::IsFolderRole).toBool();
    const QRectF badge(row.left() + 12, row.center().y() - 22, 44, 44);
    paintBadge(painter, badge.toRect(), index.data(HistoryDataSource::ExtensionRole).toString(), folder);

    // In a 400 wide row at x 0 the box spans 12 to 388 and the badge 24 to 68, so text starts at
    // 82. A file's text is 262 wide and ends at 344, clear of the dots around 364; a folder's gets
    // 298.
    const QRectF text(badge.right() + 14, row.top(), row.right() - badge.right() - 14 - (folder ? 8 : 44), row.height());
    const QFont nameFont = Fonts::bold(16);
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->setFont(nameFont);
    painter->setPen(Palette::darkText());
    const QString elided = QFontMetrics(nameFont).elidedText(name, Qt::ElideMiddle, int(text.width()));
    if (folder) {
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, elided);
    } else {
        // The text box is 64 high. From a row top of 0, the name sits on y 37 and the date hangs
        // from y 39, either side of the middle at 35.
        painter->drawText(text.adjusted(0, 0, 0, -text.height() / 2 + 2), Qt::AlignBottom | Qt::AlignLeft, elided);
        painter->setFont(Fonts::regular(12));
        painter->setPen(Palette::secondaryText());
        painter->drawText(text.adjusted(0, text.height() / 2 + 4, 0, 0), Qt::AlignTop | Qt::AlignLeft,
                          index.data(HistoryDataSource::DateTextRole).toString());
        // The option mark: three dots; the row itself opens the options.
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::secondaryText());
        const QPointF centre(row.right() - 24, row.center().y());
        for (int dot = -1; dot <= 1; ++dot)
            painter->drawEllipse(centre + QPointF(dot * 6, 0), 2.2, 2.2);
    }
    painter->restore();
}

} // namespace vellumin
