/*
 * Shows the end of one conversion: the output file's row, the options for it and a way back to the
 * root screen. viewDidLoad() builds the widgets, fills the option grid, sets the Tab order and
 * then puts the file's type and name into the row. Clicks on the row and on the options lead to
 * the preview, the share sheet or, for a zip, the history browser. What gets opened or shared
 * comes from sharedItem(), while the name on display comes from the output's URL. Loading the
 * screen may also ask for a review.
 */
#include "app/screens/complete/CompleteViewController.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/ConvertHistory.h"
#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConversionRecorder.h"
#include "app/screens/complete/ReviewPrompt.h"
#include "app/screens/components/FileTypeView.h"
#include "app/screens/components/GradientButton.h"
#include "app/screens/ScreenRoutes.h"
#include "app/storage/ConvertHistoryManager.h"
#include "platform/ui/FittedLabel.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/preview/FilePreview.h"
#include "platform/ui/share/ShareMenu.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vellumin {

using namespace platform::ui;

CompleteViewController::CompleteViewController(ServiceContainer& container, std::shared_ptr<File> file, QUrl url,
                                               std::optional<QUrl> unpackedFolder)
    : m_container(container)
    , m_file(std::move(file))
    , m_url(std::move(url))
    , m_unpackedFolder(std::move(unpackedFolder))
    , m_eventManager(container.resolve<EventManagerProtocol>())
{
    setObjectName(QStringLiteral("CompleteViewController"));
    m_dataSource = new CompleteDataSource(this);
}

// An output that was unpacked is opened and shared as its folder; without a folder the output file
// itself is used.
QUrl CompleteViewController::sharedItem() const
{
    return m_unpackedFolder.value_or(m_url);
}

void CompleteViewController::logEvent(const char* name)
{
    if (m_eventManager)
        m_eventManager->logEvent(QString::fromLatin1(name), {});
}

void CompleteViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_helpItem = makeBarButton(QStringLiteral("help_icon_small"), QStringLiteral("cap_complete_help"), Localization::text("Help"));
    connect(m_helpItem, &QPushButton::clicked, this, &CompleteViewController::onHelp);
    navigationItem().setRightBarItem(m_helpItem);
    QPushButton* back = makeBarButton(QStringLiteral("back_icon"), QStringLiteral("cap_complete_back"), Localization::text("Back"));
    connect(back, &QPushButton::clicked, this, &CompleteViewController::onBack);
    navigationItem().setLeftBarItem(back, true);
    // Must come first: configure() needs m_collectionView, and the Tab order below needs the cells
    // that configure() makes.
    buildView();
    m_dataSource->configure(m_collectionView, this);
    // Tab follows the screen as it reads: the bar, the file, its options, then Convert Another.
    QWidgetList order{back, m_helpItem, m_outputFileNameButton, m_outputFileNavigationButton};
    // Direct children alone, so the widgets inside a cell stay out of the chain.
    for (QWidget* option : m_collectionView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (option->focusPolicy() & Qt::TabFocus)
            order << option;
    }
    order << m_homeButton;
    // Each call links one pair, so they run front to back: back to help, help to the file name,
    // and so on to Convert Another.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Without a file or an output type the badge gets an empty type.
    m_outputFileType->setFileType(m_file && m_file->outputType ? m_file->outputType->type : QString());
    const QString name = QFileInfo(m_url.path()).fileName();
    m_outputFileName->setFullText(name);
    // The button has no text of its own, the name being a label laid on it, so a screen reader
    // needs the name set here.
    m_outputFileNameButton->setAccessibleName(name);
    // Hidden for anything but a zip. Tab passes over a hidden widget, so the button can stay in
    // the order set above.
    m_outputFileNavigationButton->setVisible(ConversionRecorder::isZip(m_url));
    requestReviewIfDeserved();
}

void CompleteViewController::buildView()
{
    QVBoxLayout* bodyLayout = buildContentPanel(
        QMargins(24, 32, 24, 24),
        {ScreenHeading::Style::centred, Localization::text("Complete"), Localization::text("Your file has been converted")});
    QWidget* body = bodyLayout->parentWidget();
    m_titleLabel = headingTitleLabel();
    m_detailsLabel = headingDetailsLabel();
    bodyLayout->setSpacing(20);

    auto output = std::make_unique<QWidget>(body);
    output->setObjectName(QStringLiteral("containerOutputView"));
    output->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the box to this container; a bare rule would reach its children as
    // well.
    output->setStyleSheet(QStringLiteral("#containerOutputView { background: %1; border-radius: 14px; }").arg(Palette::lightBox().name()));
    auto outputLayout = std::make_unique<QHBoxLayout>(output.get());
    outputLayout->setContentsMargins(4, 4, 8, 4);
    outputLayout->setSpacing(4);
    // The badge and the name sit on the name's button, so the whole row is one target.
    m_outputFileNameButton = new QPushButton(output.get());
    m_outputFileNameButton->setObjectName(QStringLiteral("cap_complete_file_name"));
    m_outputFileNameButton->setFlat(true);
    m_outputFileNameButton->setCursor(Qt::PointingHandCursor);
    // A push button takes its size from its own text and icon, not from a layout set on it, so the
    // height is given by hand: the badge's 48 and two margins of 8 make 64, which fits in 72.
    m_outputFileNameButton->setMinimumHeight(72);
    // With the border gone, the tinted background is what shows keyboard focus.
    m_outputFileNameButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"
                                                         "QPushButton:focus { background: rgba(2,226,183,40); border-radius: 12px; }"));
    connect(m_outputFileNameButton, &QPushButton::clicked, this, &CompleteViewController::onFile);
    auto nameLayout = std::make_unique<QHBoxLayout>(m_outputFileNameButton);
    nameLayout->setContentsMargins(12, 8, 8, 8);
    nameLayout->setSpacing(12);
    m_outputFileType = new FileTypeView(m_outputFileNameButton);
    m_outputFileType->setObjectName(QStringLiteral("outputFileType"));
    m_outputFileType->setFixedSize(48, 48);
    // Mouse events go through the badge to the button beneath, as they do for the name label
    // below.
    m_outputFileType->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLayout->addWidget(m_outputFileType);
    auto name = std::make_unique<FittedLabel>(m_outputFileNameButton, FittedLabel::Elision::keepExtension);
    name->setObjectName(QStringLiteral("outputFileName"));
    name->setBaseFont(Fonts::bold(18));
    Palette::setTextColor(name.get(), Palette::darkText());
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A file name with tags in it is shown as written instead of being taken for rich text.
    name->setTextFormat(Qt::PlainText);
    m_outputFileName = name.release();
    m_outputFileName->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLayout->addWidget(m_outputFileName, 1);
    // The button has owned the layout since its construction, so the smart pointer just lets go.
    nameLayout.release();
    outputLayout->addWidget(m_outputFileNameButton, 1);
    m_outputFileNavigationButton = new QPushButton(output.get());
    m_outputFileNavigationButton->setObjectName(QStringLiteral("cap_complete_file_navigate"));
    m_outputFileNavigationButton->setAccessibleName(Localization::text("View unzipped file"));
    m_outputFileNavigationButton->setToolTip(Localization::text("View unzipped file"));
    m_outputFileNavigationButton->setIcon(ImageAsset::icon(QStringLiteral("folder_icon_big"), Palette::accent()));
    m_outputFileNavigationButton->setIconSize(QSize(28, 28));
    m_outputFileNavigationButton->setFlat(true);
    m_outputFileNavigationButton->setCursor(Qt::PointingHandCursor);
    m_outputFileNavigationButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_outputFileNavigationButton, &QPushButton::clicked, this, &CompleteViewController::onFileFolder);
    outputLayout->addWidget(m_outputFileNavigationButton);
    outputLayout.release();
    bodyLayout->addWidget(output.release());

    m_collectionView = new QWidget(body);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    bodyLayout->addWidget(m_collectionView);
    bodyLayout->addStretch();

    m_homeButton = new GradientButton(Localization::text("Convert Another"), body);
    m_homeButton->setObjectName(QStringLiteral("cap_complete_home"));
    m_homeButton->setFont(Fonts::bold(18));
    m_homeButton->setIcon(ImageAsset::icon(QStringLiteral("home_icon"), Palette::white()));
    m_homeButton->setIconSize(QSize(22, 22)); // the label's size, not the style's small default
    connect(m_homeButton, &QPushButton::clicked, this, &CompleteViewController::onHome);
    bodyLayout->addWidget(m_homeButton);

}

namespace {
// Bounds the read, so loading this screen does not get slower as the history grows.
constexpr qint64 kNewestRowsRead = 100;
}

void CompleteViewController::requestReviewIfDeserved()
{
    // The newest rows hold the newest dates; a window wider than three lets the dates of processes
    // that appended at once sort themselves.
    std::vector<ConvertHistory> history = ConvertHistoryManager::newest(kNewestRowsRead);
    std::reverse(history.begin(), history.end()); // oldest first, as the whole list is
    // Newest first. The sort is stable, so rows of the same date stay oldest first: dates 9, 9, 10
    // and 11 come out as 11, 10, the earlier 9, the later 9, and the earlier 9 is the third one
    // judged below.
    std::stable_sort(history.begin(), history.end(), [](const ConvertHistory& a, const ConvertHistory& b) { return a.date > b.date; });
    // Fewer than three conversions earn no request, and the check keeps begin() + 3 inside the
    // list.
    if (history.size() < 3)
        return;
    // One entry without success among the first three rules the request out; older failures do not
    // count.
    const bool allSucceeded = std::all_of(history.begin(), history.begin() + 3,
                                          [](const ConvertHistory& entry) { return entry.status == ConvertStatus::success; });
    if (!allSucceeded)
        return;
    ReviewPrompt::requestReview(this);
    logEvent(AnalyticsEvents::reviewRequested);
}

void CompleteViewController::didSelectCompleteOption(FileCompleteOption option, QWidget* cell)
{
    if (option == FileCompleteOption::openIn) {
        logEvent(AnalyticsEvents::completeViewOpenInSelected);
        // When the preview reports false, the share sheet opens instead, so the tap still leads
        // somewhere.
        if (FilePreview::present(sharedItem(), this))
            return;
        openShareSheet(cell);
        return;
    }
    logEvent(AnalyticsEvents::completeViewShareSelected);
    openShareSheet(cell);
}

void CompleteViewController::openShareSheet(QWidget* source)
{
    auto menu = std::make_unique<ShareMenu>(sharedItem(), QStringLiteral("Vellumin - ") + QFileInfo(m_url.path()).fileName(), this);
    // A weak pointer, so the menu's connection does not keep the event manager alive; once the
    // manager is gone, the event is dropped.
    const std::weak_ptr<EventManagerProtocol> events = m_eventManager;
    // The activity's name is appended to the event prefix, with "unknown" for an empty one. With
    // this screen as context, the connection ends when the screen is destroyed.
    connect(menu.get(), &ShareMenu::finished, this, [events](const QString& activity, bool) {
        if (const auto sink = events.lock())
            sink->logEvent(QString::fromLatin1(AnalyticsEvents::completeViewSharedSelectedPrefix) +
                               (activity.isEmpty() ? QStringLiteral("unknown") : activity),
                           {});
    });
    // Released here, so the menu is not destroyed when this function returns.
    menu.release()->present(source);
}

void CompleteViewController::onFile()
{
    logEvent(AnalyticsEvents::completeViewFileSelected);
    // A plain file goes straight to sharing; a zip can also be viewed unpacked, so a sheet asks
    // first.
    if (!ConversionRecorder::isZip(m_url)) {
        openShareSheet(m_outputFileNameButton);
        return;
    }
    Alert alert;
    alert.style = Alert::Style::actionSheet;
    alert.title = Localization::text("Options");
    alert.message = QString();
    alert.actions.push_back({Localization::text("Share file"), AlertAction::Style::defaultStyle, QStringLiteral("cap_complete_option_share"),
                             [this] { openShareSheet(m_outputFileNameButton); }});
    alert.actions.push_back({Localization::text("View unzipped file"), AlertAction::Style::defaultStyle,
                             QStringLiteral("cap_complete_option_view"), [this] { onFileFolder(); }});
    alert.actions.push_back({Localization::text("Cancel"), AlertAction::Style::cancel, QStringLiteral("cap_complete_option_cancel"), {}});
    present(alert, m_outputFileNameButton);
}

// Opens the history browser with the unpacked folder as its top. Without a known folder the path
// comes from the output's name minus its last extension: "a.b.zip" gives "Output/a.b".
void CompleteViewController::onFileFolder()
{
    logEvent(AnalyticsEvents::completeViewFileFolderSelected);
    // The folder the archive really went into: "NAME-1" when an older "NAME" was there.
    const QString root = QStringLiteral("Output/") + (m_unpackedFolder ? QFileInfo(m_unpackedFolder->toLocalFile()).fileName()
                                                                        : QFileInfo(m_url.path()).completeBaseName());
    if (navigationController())
        navigationController()->pushViewController(ScreenRoutes::history(m_container, root), true);
}

void CompleteViewController::onHelp()
{
    logEvent(AnalyticsEvents::completeViewOnHelpSelected);
    presentHelpSheet(QStringLiteral("complete"), m_helpItem);
}

// Goes to the root, not one screen back, passing over the screens that led here.
void CompleteViewController::onBack()
{
    if (navigationController())
        navigationController()->popToRootViewController(true);
}

void CompleteViewController::onHome()
{
    onBack();
}

} // namespace vellumin
