/*
 * Sets one output type for a group of files and starts their conversion. Loading the view works
 * out the types common to the group, preselects the first and builds the widgets, which
 * refreshOutput then matches to m_outputType. The type list reports a choice through
 * didSelectFileType, and onConvert makes its checks before startBatch writes the type into the
 * files. An empty m_outputType means that no type fits, and it blocks both the list and the
 * conversion.
 */
#include "app/screens/output/BatchOutputViewController.h"

#include "app/core/AppSetting.h"
#include "app/core/FileTypeCatalog.h"
#include "app/core/Localization.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/components/BatchFileRow.h"
#include "app/screens/components/FileTypeView.h"
#include "app/screens/components/GradientButton.h"
#include "app/screens/output/OutputParts.h"
#include "platform/ui/FittedLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vellumin {

using namespace platform::ui;

// The vector is taken over, but the File objects stay shared with whoever else holds them. The
// container is kept by reference and must outlive this screen.
BatchOutputViewController::BatchOutputViewController(ServiceContainer& container, std::vector<std::shared_ptr<File>> files)
    : m_container(container)
    , m_files(std::move(files))
{
    setObjectName(QStringLiteral("BatchOutputViewController"));
}

BatchOutputViewController::~BatchOutputViewController() = default;

// Keeps an offered type unless some file's input type is paired with it, or with "all", in the
// refused list. With mp3 and wav offered and the pair flac to mp3 refused, a group holding one
// flac file gets only wav. A pair of flac and "all" would leave that group nothing. Types are
// compared with letter case counting, and an empty group gets every offered type.
std::vector<FileType> BatchOutputViewController::commonTypes(const std::vector<std::shared_ptr<File>>& files,
                                                             const std::vector<FileType>& offered,
                                                             const std::vector<UnconvertableType>& refused)
{
    std::vector<FileType> common;
    for (const FileType& type : offered) {
        const bool everyFile = std::none_of(files.begin(), files.end(), [&](const std::shared_ptr<File>& file) {
            return std::any_of(refused.begin(), refused.end(), [&](const UnconvertableType& pair) {
                return pair.input == file->inputType.type && (pair.output == type.type || pair.output == QStringLiteral("all"));
            });
        });
        if (everyFile)
            common.push_back(type);
    }
    return common;
}

// Defined here because the header only declares GradientButton forward, and turning the pointer
// into a QPushButton needs the full class.
QPushButton* BatchOutputViewController::convertButton() const
{
    return m_convertButton;
}

void BatchOutputViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const AppSetting settings;
    std::vector<UnconvertableType> refused = settings.unconvertableTypes();
    if (refused.empty())
        refused = FileTypeCatalog::builtInUnconvertableTypes(); // nothing fetched yet
    m_supportedTypes = commonTypes(m_files, settings.outputTypes(), refused);
    if (!m_supportedTypes.empty())
        m_outputType = m_supportedTypes.front();
    buildViews();
    // Must follow buildViews, since it uses the widgets made there without testing for null.
    refreshOutput();
    addBackButton(QStringLiteral("cap_output_back"));
}

void BatchOutputViewController::buildViews()
{
    QVBoxLayout* bodyLayout = buildContentPanel(
        QMargins(24, 28, 24, 24),
        {ScreenHeading::Style::page, Localization::text("Output Format"), Localization::text("Choose file output format")});
    QWidget* body = bodyLayout->parentWidget();
    bodyLayout->setSpacing(12);
    // Everything but the button scrolls: the list may be long and the window small.
    QVBoxLayout* pageLayout = addScrollingPart(bodyLayout);
    QWidget* page = pageLayout->parentWidget();
    pageLayout->setSpacing(12);

    // What was brought in: how many files, of which types.
    QStringList types;
    // Types are listed once each, in capitals, in order of first appearance: files of mp3, wav and
    // mp3 give "MP3, WAV".
    for (const auto& file : m_files) {
        const QString type = file->inputType.type.toUpper();
        if (!types.contains(type))
            types << type;
    }
    auto count = std::make_unique<QLabel>(Localization::text("%n files", nullptr, static_cast<int>(m_files.size())), page);
    count->setObjectName(QStringLiteral("batchCountLabel"));
    count->setFont(Fonts::bold(18));
    Palette::setTextColor(count.get(), Palette::darkText());
    // The page already owns the label as its parent, so release only ends the temporary hold and
    // leaks nothing. The other releases in this method likewise leave ownership with Qt.
    pageLayout->addWidget(count.release());
    auto kinds = std::make_unique<QLabel>(types.join(QStringLiteral(", ")), page);
    kinds->setObjectName(QStringLiteral("batchTypesLabel"));
    kinds->setFont(Fonts::regular(14));
    kinds->setWordWrap(true);
    Palette::setTextColor(kinds.get(), Palette::readableSecondaryText());
    pageLayout->addWidget(kinds.release());

    // The type comes first, above a list that may run long.
    m_outputBox = OutputParts::box(page, QStringLiteral("containerOutputView"));
    auto outputLayout = std::make_unique<QHBoxLayout>(m_outputBox);
    outputLayout->setContentsMargins(16, 12, 12, 12);
    outputLayout->setSpacing(12);
    m_outputFileType = new FileTypeView(m_outputBox);
    m_outputFileType->setFixedSize(48, 48);
    outputLayout->addWidget(m_outputFileType);
    m_outputTypeLabel = new FittedLabel(m_outputBox);
    m_outputTypeLabel->setObjectName(QStringLiteral("outputFileNameLabel"));
    m_outputTypeLabel->setBaseFont(Fonts::bold(18));
    // Plain text keeps a type's name from being read as markup.
    m_outputTypeLabel->setTextFormat(Qt::PlainText);
    Palette::setTextColor(m_outputTypeLabel, Palette::darkText());
    outputLayout->addWidget(m_outputTypeLabel, 1);
    m_outputFileOptionButton = OutputParts::textButton(m_outputBox, Localization::text("Type") + QStringLiteral("  \u25BE"),
                                                       QStringLiteral("cap_output_file_type"));
    m_outputFileOptionButton->setAccessibleName(Localization::text("Output type"));
    connect(m_outputFileOptionButton, &QPushButton::clicked, this, &BatchOutputViewController::onOutputType);
    outputLayout->addWidget(m_outputFileOptionButton);
    outputLayout.release();
    pageLayout->addWidget(m_outputBox);

    // Both this label and the output box are always built; refreshOutput shows one and hides the
    // other.
    m_noTypeLabel = new QLabel(Localization::text("No output type fits all of these files. Convert them in smaller groups."), page);
    m_noTypeLabel->setObjectName(QStringLiteral("noCommonTypeLabel"));
    m_noTypeLabel->setFont(Fonts::regular(14));
    m_noTypeLabel->setWordWrap(true);
    Palette::setTextColor(m_noTypeLabel, Palette::errorText());
    pageLayout->addWidget(m_noTypeLabel);

    auto list = std::make_unique<QVBoxLayout>();
    list->setSpacing(8);
    for (const auto& file : m_files)
        list->addWidget(std::make_unique<BatchFileRow>(file->inputDisplayName(), file->inputType.type).release());
    // The rows were made without a parent; adding their layout to the page's gives them the page
    // as parent.
    pageLayout->addLayout(list.release());
    pageLayout->addStretch();
    addPrivacyDisclaimer(pageLayout, 12);

    m_convertButton = new GradientButton(Localization::text("Convert %n Files", nullptr, static_cast<int>(m_files.size())), body);
    m_convertButton->setObjectName(QStringLiteral("cap_output_convert"));
    m_convertButton->setFont(Fonts::bold(18));
    connect(m_convertButton, &QPushButton::clicked, this, &BatchOutputViewController::onConvert);
    bodyLayout->addWidget(m_convertButton);
}

void BatchOutputViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Opens the type list without a click whenever the screen appears, provided there is a type to
    // choose.
    onOutputType();
}

void BatchOutputViewController::refreshOutput()
{
    m_outputBox->setVisible(m_outputType.has_value());
    m_noTypeLabel->setVisible(!m_outputType);
    m_convertButton->setEnabled(m_outputType.has_value());
    if (!m_outputType)
        return;
    m_outputFileType->setFileType(m_outputType->type);
    const QString type = m_outputType->type.toUpper();
    // "MP3 Audio" says MP3 already; a name that does not ("Windows Audio") gets the type before it.
    const QString& name = m_outputType->name;
    // The name is searched for the type without regard to case. Type "wma" named "Windows Audio"
    // becomes "WMA · Windows Audio", and an empty name leaves just "WMA".
    m_outputTypeLabel->setFullText(name.isEmpty()                                 ? type
                                   : name.contains(type, Qt::CaseInsensitive) ? name
                                                                               : type + QStringLiteral(" · ") + name);
}

void BatchOutputViewController::onOutputType()
{
    if (!m_outputType || !isVisible())
        return;
    // Only one list may be open. close destroys it later, not at once, so m_selection is replaced
    // below; calling close on a list already closed does nothing.
    if (m_selection)
        m_selection->close();
    // The button's lower edge in this screen's coordinates, where the panel is to start: a button
    // at y 200 that is 40 high gives 240.
    const QPoint below = m_outputFileOptionButton->mapTo(this, QPoint(0, 0)) + QPoint(0, m_outputFileOptionButton->height());
    auto selection = std::make_unique<FileTypeSelection>(this);
    // The list is a child of this screen and deletes itself after closing. The QPointer then turns
    // null, so later tests of m_selection hold.
    m_selection = selection.release();
    m_selection->configure(m_supportedTypes, m_outputType, this, below.y());
}

void BatchOutputViewController::didSelectFileType(const FileType& type)
{
    m_outputType = type;
    refreshOutput();
    // The list has closed and given up focus before this call, so keyboard users are put back on
    // the button that opens it.
    m_outputFileOptionButton->setFocus();
}

void BatchOutputViewController::onConvert()
{
    // Closing also clears the list's delegate, so it can no longer change the type while the
    // checks below run.
    if (m_selection)
        m_selection->close();
    if (!m_outputType)
        return;
    // A single VOB file, in any letter case, stops the whole batch. This comes before the question
    // about equal types, so nobody confirms a batch that would then be refused.
    if (std::any_of(m_files.begin(), m_files.end(),
                    [](const auto& file) { return file->inputType.type.compare(QStringLiteral("vob"), Qt::CaseInsensitive) == 0; })) {
        showError(Localization::text("VOB input files are prohibited as they may be copyrighted files"));
        return;
    }
    const int same = static_cast<int>(std::count_if(m_files.begin(), m_files.end(), [this](const auto& file) {
        return file->inputType.type == m_outputType->type;
    }));
    if (same == 0) {
        startBatch();
        return;
    }
    // Asked once for the whole batch, as a single file asks.
    Alert alert;
    // The count fills %n and the type fills %1: with two mp3 files among five and mp3 chosen, the
    // message speaks of 2 files and .MP3.
    alert.message = Localization::text("%n of these files already are .%1. Are you sure you want to do this?", nullptr, same)
                        .arg(m_outputType->type.toUpper());
    alert.actions.push_back({Localization::text("Convert"), AlertAction::Style::defaultStyle,
                             QStringLiteral("cap_convert_distinction_convert"), [this] { startBatch(); }});
    // Cancel has no handler, so the files keep the output types they had; only Convert leads on to
    // startBatch.
    alert.actions.push_back({Localization::text("Cancel"), AlertAction::Style::cancel,
                             QStringLiteral("cap_convert_distinction_cancel"), nullptr});
    present(alert);
}

void BatchOutputViewController::startBatch()
{
    // Written only now, so changing the choice on this screen does not touch the shared files. It
    // must precede the push, because the next screen is built from these same objects. Without a
    // navigation controller the types are set but no screen opens.
    for (const auto& file : m_files)
        file->outputType = m_outputType;
    if (navigationController())
        navigationController()->pushViewController(ScreenRoutes::batchConvert(m_container, m_files), false);
}

} // namespace vellumin
