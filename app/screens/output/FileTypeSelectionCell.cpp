/*
 * Builds one clickable row of the type list and keeps it in step with a type and a selected flag.
 * The constructor makes the child widgets once; configure then fills them and may be called again
 * on the same row. The row's own painting is just a tint for focus and press, drawn beneath the
 * children. Keys that choose become an ordinary click, so keyboard and mouse reach the same
 * clicked signal.
 */
#include "app/screens/output/FileTypeSelectionCell.h"

#include "app/core/Localization.h"
#include "app/screens/components/FileTypeView.h"
#include "platform/ui/FittedLabel.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace vellumin {

using namespace platform::ui;

FileTypeSelectionCell::FileTypeSelectionCell(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedHeight(kRowHeight);
    // As wide as the list, never wider: a button's own policy would hold the row at its full text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Constructed with the row as parent, the layout is installed and owned by it at once; the
    // release at the end stops the unique_ptr from deleting it too.
    auto layout = std::make_unique<QHBoxLayout>(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(8);
    auto badge = std::make_unique<FileTypeView>(this);
    badge->setFixedSize(40, 40);
    m_fileTypeView = badge.get();
    layout->addWidget(badge.release());
    // Rows are as wide as the list: a long name gives way before the extension and the check.
    auto name = std::make_unique<FittedLabel>(this, FittedLabel::Elision::end, 0.85);
    name->setBaseFont(Fonts::bold(16));
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_fileNameLable = name.get();
    layout->addWidget(name.release());
    auto extension = std::make_unique<QLabel>(this);
    extension->setFont(Fonts::regular(14));
    m_fileNameExtensionLable = extension.get();
    layout->addWidget(extension.release());
    // Takes up the spare width, which keeps the icon at the right edge.
    layout->addStretch();
    auto icon = std::make_unique<QLabel>(this);
    icon->setFixedSize(24, 24);
    m_iconView = icon.get();
    layout->addWidget(icon.release());
    layout.release();
}

void FileTypeSelectionCell::configure(const FileType& type, bool selected)
{
    m_type = type;
    m_selected = selected;
    m_fileTypeView->setFileType(type.type);
    m_fileNameLable->setFullText(type.name);
    m_fileNameExtensionLable->setText(QStringLiteral(".") + type.type.toUpper());
    Palette::setTextColor(m_fileNameLable, selected ? Palette::accent() : Palette::secondaryText());
    Palette::setTextColor(m_fileNameExtensionLable, selected ? Palette::accent() : Palette::darkText());
    // The icon label has a fixed size, so clearing it keeps the 24 pixel column and the texts
    // don't shift when the mark goes.
    if (selected)
        m_iconView->setPixmap(ImageAsset::pixmap(QStringLiteral("square_check_icon"), QSize(24, 24), devicePixelRatioF(), Palette::accent()));
    else
        m_iconView->clear();
    setObjectName(QStringLiteral("cap_output_file_type_") + type.type.toLower());
    // Both values go in with one arg call, so a type name that itself holds "%2" stays as it is.
    setAccessibleName(QStringLiteral("%1 (.%2)").arg(type.name, type.type.toUpper()));
    setAccessibleDescription(selected ? Localization::text("chosen") : QString());
}

void FileTypeSelectionCell::paintEvent(QPaintEvent*)
{
    // An idle row paints nothing, and the panel's white shows through.
    if (!hasFocus() && !isDown())
        return;
    QPainter painter(this);
    QColor fill = Palette::accent();
    fill.setAlphaF(isDown() ? 0.2f : 0.12f);
    painter.fillRect(rect(), fill);
}

void FileTypeSelectionCell::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        // The row looks pressed for a moment before clicked is emitted. Returning here leaves the
        // event accepted, so the list doesn't see it as well.
        animateClick();
        return;
    }
    event->ignore(); // the list moves, jumps and closes
}

} // namespace vellumin
