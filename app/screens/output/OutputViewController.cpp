/*
 * Runs the screen where a job's input is renamed, its output type is chosen and its conversion is
 * started. The shared File is the state behind it all: handlers write to it and then call the
 * refresh methods, which copy it into the labels and badges. Loading picks a default type and
 * builds the views, and appearing opens the type list. Converting hands the file to the validator,
 * whose answer returns through the two validation callbacks and decides whether a conversion
 * screen is pushed.
 */
#include "app/screens/output/OutputViewController.h"

#include "app/core/AppSetting.h"
#include "app/core/Localization.h"
#include "app/screens/FileNameCleaner.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/components/FileTypeView.h"
#include "app/screens/components/GradientButton.h"
#include "app/screens/output/OutputParts.h"
#include "app/storage/LocalFileManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FittedLabel.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

namespace {

// The circle between the two boxes: a white ring around a downward arrow in the accent.
class ArrowCircle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pulled in by a pixel so that the smoothed edge isn't cut off at the widget's border.
        const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::white());
        painter.drawEllipse(circle);
        painter.setBrush(Palette::lightBox());
        // In the 56 pixel widget the white circle is 54 across and this inner disc 34, which
        // leaves a ring 10 wide.
        painter.drawEllipse(circle.adjusted(10, 10, -10, -10));
        QPen pen(Palette::accent(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        // The shaft runs from 7 above the centre to 7 below it. The two head strokes start 6 to
        // either side and meet at the shaft's lower end, at 45 degrees.
        const QPointF c = circle.center();
        painter.drawLine(c + QPointF(0, -7), c + QPointF(0, 7));
        painter.drawLine(c + QPointF(-6, 1), c + QPointF(0, 7));
        painter.drawLine(c + QPointF(6, 1), c + QPointF(0, 7));
    }
};

// One of the two boxes: a file's badge, its name and a text button.
struct FileRow {
    // Plain pointers for wiring up: the box belongs to the parent passed in, and the other three
    // belong to the box.
    QWidget* box = nullptr;
    FileTypeView* badge = nullptr;
    FittedLabel* name = nullptr;
    QPushButton* button = nullptr;
};

// The format decides how the name is read. The input row uses plain text, so markup characters in
// a file name show as typed; the output row uses rich text because refreshOutput colours part of
// the name.
FileRow makeFileRow(QWidget* parent, const QString& boxName, const QString& labelName, Qt::TextFormat format,
                    const QString& buttonText, const QString& buttonIdentifier)
{
    FileRow row;
    row.box = OutputParts::box(parent, boxName);
    auto layout = std::make_unique<QHBoxLayout>(row.box);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(12);
    auto badge = std::make_unique<FileTypeView>(row.box);
    badge->setFixedSize(48, 48);
    row.badge = badge.release();
    layout->addWidget(row.badge);
    auto name = std::make_unique<FittedLabel>(row.box, FittedLabel::Elision::keepExtension);
    name->setObjectName(labelName);
    name->setBaseFont(Fonts::bold(18));
    name->setTextFormat(format);
    Palette::setTextColor(name.get(), Palette::darkText());
    row.name = name.release();
    // The stretch of 1 gives the name the width that the badge and the button leave over.
    layout->addWidget(row.name, 1);
    row.button = OutputParts::textButton(row.box, buttonText, buttonIdentifier);
    layout->addWidget(row.button);
    layout.release();
    return row;
}

// Anything put into the rich text label must pass through here, or a name such as a<b would be
// read as the start of a tag.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

OutputViewController::OutputViewController(ServiceContainer& container, std::shared_ptr<File> file)
    : m_container(container)
    , m_file(std::move(file))
{
    setObjectName(QStringLiteral("OutputViewController"));
}

OutputViewController::~OutputViewController() = default;

// The order matters: the output type is settled before the refresh calls read it, and buildViews
// sets the widget pointers that they use. The first supported type replaces whatever output type
// the file came with; with no supported types it has none, and the type list then stays shut.
void OutputViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_supportedTypes = AppSetting().outputTypes();
    if (m_supportedTypes.empty())
        m_file->outputType.reset();
    else
        m_file->outputType = m_supportedTypes.front();
    m_converValidator = std::make_unique<ConverValidator>(m_container, *this);
    buildViews();
    refreshInput();
    refreshOutput();
    addBackButton(QStringLiteral("cap_output_back"));
}

void OutputViewController::buildViews()
{
    QVBoxLayout* bodyLayout = buildContentPanel(
        QMargins(24, 28, 24, 24),
        {ScreenHeading::Style::page, Localization::text("Output Format"), Localization::text("Choose file output format")});
    QWidget* body = bodyLayout->parentWidget();
    // No automatic spacing, so the explicit gaps below are exact. The 56 pixel arrow gives up 14
    // at each end, which sets the two boxes 28 apart.
    bodyLayout->setSpacing(0);

    FileRow input = makeFileRow(body, QStringLiteral("containerInputView"), QStringLiteral("inputFileNameLabel"),
                                Qt::PlainText, Localization::text("Rename"), QStringLiteral("cap_input_file_rename"));
    m_inputFileType = input.badge;
    m_inputFileNameLabel = input.name;
    m_inputFileRenameButton = input.button;
    m_inputFileRenameButton->setAccessibleName(Localization::text("Rename"));
    connect(m_inputFileRenameButton, &QPushButton::clicked, this, &OutputViewController::onRename);
    bodyLayout->addWidget(input.box);

    // The arrow overlaps both boxes a little.
    auto arrow = std::make_unique<ArrowCircle>(body);
    arrow->setObjectName(QStringLiteral("arrowImageView"));
    arrow->setFixedSize(56, 56);
    QWidget* arrowView = arrow.get();
    bodyLayout->addSpacing(-14);
    bodyLayout->addWidget(arrow.release(), 0, Qt::AlignHCenter);
    bodyLayout->addSpacing(-14);

    FileRow output = makeFileRow(body, QStringLiteral("containerOutputView"), QStringLiteral("outputFileNameLabel"),
                                 Qt::RichText, Localization::text("Type") + QStringLiteral("  \u25BE"),
                                 QStringLiteral("cap_output_file_type"));
    m_outputFileType = output.badge;
    m_outputFileNameLabel = output.name;
    m_outputFileOptionButton = output.button;
    // The visible text ends in an arrow glyph, so a screen reader gets a name of its own.
    m_outputFileOptionButton->setAccessibleName(Localization::text("Output type"));
    connect(m_outputFileOptionButton, &QPushButton::clicked, this, &OutputViewController::onOutputType);
    bodyLayout->addWidget(output.box);
    // The arrow is drawn over both boxes.
    arrowView->raise();

    // Pushes the convert button and the disclaimer to the bottom of the panel.
    bodyLayout->addStretch(1);
    auto convert = std::make_unique<GradientButton>(Localization::text("Convert File"), body);
    convert->setObjectName(QStringLiteral("cap_output_convert"));
    convert->setFont(Fonts::bold(18));
    connect(convert.get(), &QPushButton::clicked, this, &OutputViewController::onConvert);
    m_converButton = convert.release();
    bodyLayout->addWidget(m_converButton);
    bodyLayout->addSpacing(16);

    m_disclimerLabel = addPrivacyDisclaimer(bodyLayout, 12);
}

// The list opens here and not during loading because onOutputType needs a visible screen and takes
// its position from the button.
void OutputViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    onOutputType();
}

void OutputViewController::refreshInput()
{
    m_inputFileType->setFileType(m_file->inputType.type);
    m_inputFileNameLabel->setFullText(m_file->inputDisplayName());
}

// Runs after each change of name or type. The decorator holds a copy of the type, so it has to be
// replaced here when the type changes, and it's set before the text so that the new text is never
// shown with the old colouring.
void OutputViewController::refreshOutput()
{
    const QString name = m_file->outputDisplayName();
    const QString type = m_file->outputType ? m_file->outputType->type.toUpper() : QString();
    // The type stands out in the accent colour wherever the name, as it fits, shows it first.
    m_outputFileNameLabel->setDecorator([type](const QString& shown) {
        // The search is case sensitive and looks for upper case. For "report.PDF" it finds 7:
        // "report." stays dark, "PDF" takes the accent and nothing is left after position 10. A
        // name shortened until the type is gone gives -1 and is dark throughout.
        const qsizetype at = type.isEmpty() ? -1 : shown.indexOf(type);
        QString html = QStringLiteral("<span style=\"color:%1\">").arg(Palette::darkText().name());
        if (at < 0) {
            html += escaped(shown);
        } else {
            html += escaped(shown.left(at)) + QStringLiteral("<span style=\"color:%1\">").arg(Palette::accent().name()) +
                    escaped(type) + QStringLiteral("</span>") + escaped(shown.mid(at + type.size()));
        }
        return html + QStringLiteral("</span>");
    });
    m_outputFileNameLabel->setFullText(name);
    m_outputFileType->setFileType(m_file->outputType ? m_file->outputType->type : QString());
}

// Does nothing without an output type or while the screen is hidden. A list that is still open is
// closed first, so two never lie on top of each other.
void OutputViewController::onOutputType()
{
    if (!m_file->outputType || !isVisible())
        return;
    if (m_selection)
        m_selection->close();
    // The button's lower edge in this screen's coordinates: a button at 300 that is 32 high puts
    // the panel's top at 332.
    const QPoint below = m_outputFileOptionButton->mapTo(this, QPoint(0, 0)) + QPoint(0, m_outputFileOptionButton->height());
    auto selection = std::make_unique<FileTypeSelection>(this);
    m_selection = selection.release();
    m_selection->configure(m_supportedTypes, m_file->outputType, this, below.y());
}

// Focus goes back to the type button, so keyboard use carries on from where the list was opened.
void OutputViewController::didSelectFileType(const FileType& type)
{
    m_file->outputType = type;
    refreshOutput();
    m_outputFileOptionButton->setFocus();
}

// The unchanged check looks at the raw text, before any cleaning. Text made up of spaces, or of
// nothing but reserved characters, ends up empty and counts as no rename.
std::optional<QString> OutputViewController::cleanedRename(const QString& text, const QString& currentBaseName)
{
    if (text.isEmpty() || text == currentBaseName)
        return std::nullopt;
    QString cleaned = FileNameCleaner::removeReservedCharacters(text);
    // Only the space character is trimmed, as typed names keep other blanks.
    qsizetype start = 0;
    // The name kept is the half-open range from start to end. For "  a b " the loops stop at 2 and
    // 5, leaving "a b" with its inner space; for blanks alone they meet, and the range is empty.
    qsizetype end = cleaned.size();
    while (start < end && cleaned.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && cleaned.at(end - 1) == QLatin1Char(' '))
        --end;
    cleaned = cleaned.mid(start, end - start);
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

void OutputViewController::onRename()
{
    auto alert = std::make_unique<AlertController>(Localization::text("Enter file name"), QString(), AlertController::Style::alert);
    QLineEdit* field = alert->addTextField(Localization::text("New file name.."), QStringLiteral("cap_input_rename_field"));
    // The current name is filled in and selected, so typing replaces it while an arrow key lets
    // the user edit it.
    field->setText(urlBaseName(m_file->inputUrl));
    field->selectAll();
    // The answer comes after this method has returned, when the screen or the field may already be
    // gone; the guarded pointers turn that case into no action.
    QPointer<QLineEdit> guardField(field);
    QPointer<OutputViewController> self(this);
    alert->addAction({Localization::text("Cancel"), AlertController::ActionStyle::cancel, QStringLiteral("cap_input_rename_cancel"), {}});
    alert->addAction({Localization::text("Rename"), AlertController::ActionStyle::defaultStyle,
                      QStringLiteral("cap_input_rename_rename"), [self, guardField] {
                          if (self && guardField)
                              self->rename(guardField->text());
                      }});
    alert->setSourceView(m_inputFileRenameButton);
    alert.release()->present(this); // deletes itself once answered
}

// The file on disk is renamed first, and the File object changes only if that worked, so a failed
// rename leaves the job and both labels as they were.
void OutputViewController::rename(const QString& text)
{
    const std::optional<QString> cleaned = cleanedRename(text, urlBaseName(m_file->inputUrl));
    if (!cleaned)
        return;
    const std::optional<QUrl> renamed = LocalFileManager::renameItem(m_file->inputUrl, *cleaned);
    if (!renamed)
        return;
    m_file->inputUrl = *renamed;
    // The output name follows the URL that came back and not the typed text, so it matches the
    // name the file really got.
    m_file->outputName = urlBaseName(*renamed);
    refreshInput();
    refreshOutput();
}

void OutputViewController::onConvert()
{
    // Reached past the open list (a screen reader presses any button): the list closes first.
    if (m_selection)
        m_selection->close();
    // The result isn't returned here but arrives through validationDidPass or
    // validationDidFindUnconvertable.
    if (m_converValidator) {
        m_converValidator->validate(m_file, {ConverValidatorType::prohibited, ConverValidatorType::typeCombinationLimit,
                                             ConverValidatorType::typeDistinctionLimit});
    }
}

// The same File goes on to the conversion screen, in its uploading state. Without a navigation
// controller nothing happens.
void OutputViewController::validationDidPass(const std::shared_ptr<File>& file)
{
    if (navigationController())
        navigationController()->pushViewController(ScreenRoutes::convert(m_container, file, ConvertingState::uploading), false);
}

// A type or combination limit leads to the conversion screen in its unconvertable state. For other
// rules this method does nothing, and the user stays here.
void OutputViewController::validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>& file)
{
    if ((rule == ConverValidatorType::typeLimit || rule == ConverValidatorType::typeCombinationLimit) && navigationController())
        navigationController()->pushViewController(ScreenRoutes::convert(m_container, file, ConvertingState::unconvertable), false);
}

} // namespace vellumin
