/*
 * Shows how a finished batch went, from the list of items it is given. The constructor stores the
 * items and prepares the option grid's data source; once the view loads, buildView() counts the
 * outcomes, fills the panel and lists the failures. Taps on the grid come back through
 * didSelectCompleteOption(), which opens the history browser or shares what results() collects.
 * The back button and the button at the bottom both lead to the root screen.
 */
#include "app/screens/complete/BatchCompleteViewController.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/components/BatchFileRow.h"
#include "app/screens/components/GradientButton.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/share/ShareMenu.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

BatchCompleteViewController::BatchCompleteViewController(ServiceContainer& container, std::vector<BatchConversion::Item> items)
    : m_container(container)
    , m_items(std::move(items))
    , m_eventManager(container.resolve<EventManagerProtocol>())
{
    setObjectName(QStringLiteral("BatchCompleteViewController"));
    m_dataSource = new CompleteDataSource(this);
    // Has to be set before buildView() calls configure(), which reads it while making the cells.
    m_dataSource->several = true;
}

// An item counts when its state is done and it also holds a result. The batch's order is kept.
QList<QUrl> BatchCompleteViewController::results() const
{
    QList<QUrl> urls;
    for (const BatchConversion::Item& item : m_items) {
        if (item.state == BatchConversion::State::done && item.result)
            urls << *item.result;
    }
    return urls;
}

void BatchCompleteViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // A button wired here instead of addBackButton(), which would pop just this screen; back has
    // to reach the root.
    QPushButton* back = makeBarButton(QStringLiteral("back_icon"), QStringLiteral("cap_complete_back"), Localization::text("Back"));
    connect(back, &QPushButton::clicked, this, &BatchCompleteViewController::onHome);
    navigationItem().setLeftBarItem(back, true);
    buildView();
}

void BatchCompleteViewController::buildView()
{
    // An item in a state other than done or failed enters neither count.
    int done = 0;
    int failed = 0;
    for (const BatchConversion::Item& item : m_items) {
        done += item.state == BatchConversion::State::done ? 1 : 0;
        failed += item.state == BatchConversion::State::failed ? 1 : 0;
    }
    // With 3 done and 1 failed the summary joins both counts, as in "3 files converted, 1 failed";
    // with none failed the second part is dropped. Both texts go into one arg() call, so a % in
    // the first is not taken for a place marker.
    const QString summary = failed == 0 ? Localization::text("%n files converted", nullptr, done)
                                        : Localization::text("%1, %2").arg(Localization::text("%n files converted", nullptr, done),
                                                                           Localization::text("%n failed", nullptr, failed));
    QVBoxLayout* bodyLayout =
        buildContentPanel(QMargins(24, 32, 24, 24), {ScreenHeading::Style::centred, Localization::text("Complete"), summary});
    QWidget* body = bodyLayout->parentWidget();
    bodyLayout->setSpacing(16);

    auto options = std::make_unique<QWidget>(body);
    options->setObjectName(QStringLiteral("collectionView"));
    m_dataSource->configure(options.get(), this);
    // Disabling the container disables its cells too, so a batch without a converted file offers
    // nothing to open or share.
    options->setEnabled(done > 0);
    bodyLayout->addWidget(options.release());

    QVBoxLayout* listLayout = addScrollingPart(bodyLayout);
    listLayout->setSpacing(8);
    if (failed > 0) {
        auto heading = std::make_unique<QLabel>(Localization::text("Not converted"));
        heading->setObjectName(QStringLiteral("failuresHeading"));
        heading->setFont(Fonts::bold(16));
        Palette::setTextColor(heading.get(), Palette::darkText());
        listLayout->addWidget(heading.release());
        for (const BatchConversion::Item& item : m_items) {
            if (item.state != BatchConversion::State::failed)
                continue;
            auto row = std::make_unique<BatchFileRow>(item.file->inputDisplayName(), item.file->inputType.type);
            row->setStatus(item.reason, BatchFileRow::Tone::failed);
            // The row belongs to the widget tree; m_failureRows just points at it, so the pointers
            // last as long as the panel does.
            m_failureRows.push_back(row.get());
            listLayout->addWidget(row.release());
        }
    }
    listLayout->addStretch();

    auto home = std::make_unique<GradientButton>(Localization::text("Convert Another"), body);
    home->setObjectName(QStringLiteral("cap_complete_home"));
    home->setFont(Fonts::bold(18));
    home->setIcon(ImageAsset::icon(QStringLiteral("home_icon"), Palette::white()));
    home->setIconSize(QSize(22, 22));
    connect(home.get(), &QPushButton::clicked, this, &BatchCompleteViewController::onHome);
    bodyLayout->addWidget(home.release());
}

void BatchCompleteViewController::didSelectCompleteOption(FileCompleteOption option, QWidget* cell)
{
    if (option == FileCompleteOption::openIn) {
        if (m_eventManager)
            m_eventManager->logEvent(QString::fromLatin1(AnalyticsEvents::completeViewOpenInSelected), {});
        if (navigationController())
            navigationController()->pushViewController(ScreenRoutes::history(m_container, QStringLiteral("Output")), true);
        return;
    }
    if (m_eventManager)
        m_eventManager->logEvent(QString::fromLatin1(AnalyticsEvents::completeViewShareSelected), {});
    const QList<QUrl> items = results();
    // The grid is enabled by counting done states, while results() also asks for a result, so the
    // list can still be empty here.
    if (items.isEmpty())
        return;
    auto menu = std::make_unique<ShareMenu>(items, QStringLiteral("Vellumin"), this);
    menu.release()->present(cell);
}

void BatchCompleteViewController::onHome()
{
    if (navigationController())
        navigationController()->popToRootViewController(true);
}

} // namespace vellumin
