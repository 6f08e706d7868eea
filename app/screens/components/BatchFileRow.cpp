/*
 * Shows one file as a rounded row with its badge on the left and its name, status and progress bar
 * stacked beside it. The constructor fixes the name and type and leaves status and bar hidden.
 * From then on setStatus drives the row: it sets text, colour and bar together and then renews the
 * spoken name, which joins the full file name and the status.
 */
#include "app/screens/components/BatchFileRow.h"

#include "app/screens/components/FileTypeView.h"
#include "platform/ui/FittedLabel.h"
#include "platform/ui/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

BatchFileRow::BatchFileRow(const QString& name, const QString& type, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("batchFileRow"));
    // A plain QWidget subclass paints its style sheet background only with this attribute. The
    // name selector below keeps the box style off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#batchFileRow { background: %1; border-radius: 12px; }").arg(Palette::lightBox().name()));
    auto layout = std::make_unique<QHBoxLayout>(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    m_badge = new FileTypeView(this);
    m_badge->setFixedSize(36, 36);
    m_badge->setFileType(type);
    layout->addWidget(m_badge, 0, Qt::AlignTop);

    auto texts = std::make_unique<QVBoxLayout>();
    texts->setSpacing(2);
    m_name = new FittedLabel(this, FittedLabel::Elision::keepExtension);
    m_name->setObjectName(QStringLiteral("batchFileName"));
    m_name->setBaseFont(Fonts::bold(15));
    // File names may contain characters that look like markup; plain text shows them literally.
    m_name->setTextFormat(Qt::PlainText);
    Palette::setTextColor(m_name, Palette::darkText());
    m_name->setFullText(name);
    texts->addWidget(m_name);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("batchFileStatus"));
    m_status->setFont(Fonts::regular(13));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->hide();
    texts->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("batchFileProgress"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; }"
                                             "QProgressBar::chunk { background: %2; border-radius: 2px; }")
                                  .arg(Palette::white().name(), Palette::accent().name()));
    m_progress->hide();
    texts->addWidget(m_progress);
    layout->addLayout(texts.release(), 1);
    layout.release();
    // Comes last because it reads both labels.
    updateSpokenName();
}

void BatchFileRow::setStatus(const QString& text, Tone tone, std::optional<double> percent)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
    const QColor color = tone == Tone::failed ? Palette::errorText()
                         : tone == Tone::done ? Palette::darkText()
                                              : Palette::readableSecondaryText();
    Palette::setTextColor(m_status, color);
    m_progress->setVisible(percent.has_value());
    // The fraction is cut off, so 99.9 shows as 99, and QProgressBar ignores a value outside 0 to
    // 100. A percentage of 0 still shows the bar, since only a missing one hides it.
    if (percent)
        m_progress->setValue(static_cast<int>(*percent));
    updateSpokenName();
}

void BatchFileRow::updateSpokenName()
{
    const QString status = m_status->text();
    // Uses the full name, not the shortened one on screen: "a.png" with the status "Done" is
    // spoken as "a.png: Done".
    setAccessibleName(status.isEmpty() ? m_name->fullText() : m_name->fullText() + QStringLiteral(": ") + status);
}

} // namespace vellumin
