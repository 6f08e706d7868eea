/*
 * Shows a batch of files converting and drives the batch from start to end. Loading builds one row
 * for each item, takes the screensaver hold and then starts the batch; from there item changes
 * refresh a row and the totals, and the end of the batch leads to a notification and the complete
 * screen. Rows and batch items share the same index, and the state lives in the batch, so the
 * screen reads it again for each update. Closing cancels the batch before leaving.
 */
#include "app/screens/convert/BatchConvertViewController.h"

#include "app/core/LanguageTables.h"
#include "app/core/Localization.h"
#include "app/core/NotificationManager.h"
#include "app/core/ServiceContainer.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/components/BatchFileRow.h"
#include "app/screens/convert/QuitGuard.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/SleepInhibitor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

BatchConvertViewController::BatchConvertViewController(ServiceContainer& container, std::vector<std::shared_ptr<File>> files,
                                                       BatchConversion::Limits limits)
    : m_container(container)
    , m_batch(std::make_unique<BatchConversion>(container, std::move(files), limits))
    , m_notifications(container.resolve<platform::NotificationCenter>())
    , m_screenOn(std::make_unique<platform::SleepInhibitor>(platform::SleepInhibitor::Kind::screensaver,
                                                           QStringLiteral("Converting files")))
{
    setObjectName(QStringLiteral("BatchConvertViewController"));
    m_isActive = [this] { return window() && window()->isActiveWindow(); };
    // The guard gets closeNow rather than onCloseButton, so a quit that goes ahead does not raise
    // the close alert as well.
    m_quitGuard = new QuitGuard(*this, [this] { return isConverting(); }, [this] { closeNow(); });
    connect(m_batch.get(), &BatchConversion::itemChanged, this, &BatchConvertViewController::showItem);
    // Never inside the push of this screen, even when every file ends at once.
    connect(m_batch.get(), &BatchConversion::finished, this, &BatchConvertViewController::onFinished, Qt::QueuedConnection);
}

BatchConvertViewController::~BatchConvertViewController()
{
    // However the screen goes, what still runs is stopped and recorded, never left to finish unseen.
    m_batch->disconnect(this);
    // With the signals cut above, cancelling can no longer call showItem on a screen that is being
    // torn down.
    if (isConverting())
        m_batch->cancel();
}

void BatchConvertViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QPushButton* close = makeBarButton(QStringLiteral("close_icon"), QStringLiteral("cap_convert_close"), Localization::text("Close"));
    connect(close, &QPushButton::clicked, this, &BatchConvertViewController::onCloseButton);
    navigationItem().setLeftBarItem(close);
    // The rows must exist before the batch starts, since showItem drops an index that has no row.
    buildView();
    m_screenOn->hold();
    // Asks early and ignores the answer; onFinished asks again and uses the answer it gets then.
    if (m_notifications)
        m_notifications->requestAuthorization([](bool) {});
    m_batch->start();
    m_quitGuard->watch();
}

void BatchConvertViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    m_quitGuard->watch();
}

void BatchConvertViewController::buildView()
{
    const int total = static_cast<int>(m_batch->items().size());
    QVBoxLayout* bodyLayout = buildContentPanel(
        QMargins(24, 32, 24, 24),
        {ScreenHeading::Style::centred, Localization::text("Converting"),
         Localization::text("Converting %n files", nullptr, total)});
    QWidget* body = bodyLayout->parentWidget();
    bodyLayout->setSpacing(10);

    m_countLabel = new QLabel(body);
    m_countLabel->setObjectName(QStringLiteral("batchCountLabel"));
    m_countLabel->setFont(Fonts::bold(18));
    m_countLabel->setAlignment(Qt::AlignHCenter);
    m_countLabel->setWordWrap(true);
    Palette::setTextColor(m_countLabel, Palette::darkText());
    bodyLayout->addWidget(m_countLabel);
    m_overall = new QProgressBar(body);
    m_overall->setObjectName(QStringLiteral("batchOverallProgress"));
    m_overall->setAccessibleName(Localization::text("Overall progress"));
    // A range of 1000 lets the bar move in tenths of a percent: an overall 42.7 becomes 427 in
    // showCount.
    m_overall->setRange(0, 1000);
    m_overall->setTextVisible(false);
    m_overall->setFixedHeight(8);
    m_overall->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                                            "QProgressBar::chunk { background: %2; border-radius: 4px; }")
                                 .arg(Palette::lightBox().name(), Palette::accent().name()));
    bodyLayout->addWidget(m_overall);
    bodyLayout->addSpacing(6);

    QVBoxLayout* listLayout = addScrollingPart(bodyLayout);
    listLayout->setSpacing(8);
    // Rows are added in item order because showItem uses one index for both lists. m_rows only
    // borrows the pointers; the widget tree owns the rows.
    for (const BatchConversion::Item& item : m_batch->items()) {
        auto row = std::make_unique<BatchFileRow>(item.file->inputDisplayName(), item.file->inputType.type);
        m_rows.push_back(row.get());
        listLayout->addWidget(row.release());
    }
    listLayout->addStretch();
    addPrivacyDisclaimer(bodyLayout, 12);
    // The batch has not started yet, so the first texts and the count are filled in by hand.
    for (int index = 0; index < total; ++index)
        showItem(index);
}

void BatchConvertViewController::showItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const BatchConversion::Item& item = m_batch->items()[static_cast<std::size_t>(index)];
    BatchFileRow* row = m_rows[static_cast<std::size_t>(index)];
    using State = BatchConversion::State;
    // While an item converts or is on the server, its percentage joins the text once it is above
    // zero; before that the plain state is shown. The other states pass no percentage to the row.
    switch (item.state) {
    case State::waiting: row->setStatus(Localization::text("Waiting")); break;
    case State::converting:
        row->setStatus(item.percent > 0 ? Localization::text("Converting") + QLatin1Char(' ') + LanguageTables::percent(item.percent)
                                        : Localization::text("Converting"),
                       BatchFileRow::Tone::normal, item.percent);
        break;
    case State::onServer:
        row->setStatus(item.percent > 0 ? Localization::text("On the server") + QLatin1Char(' ') + LanguageTables::percent(item.percent)
                                        : Localization::text("On the server"),
                       BatchFileRow::Tone::normal, item.percent);
        break;
    case State::done: row->setStatus(Localization::text("Done"), BatchFileRow::Tone::done); break;
    case State::failed: row->setStatus(Localization::text("Failed: %1").arg(item.reason), BatchFileRow::Tone::failed); break;
    case State::canceled: row->setStatus(Localization::text("Cancelled"), BatchFileRow::Tone::failed); break;
    }
    // One item's change can alter both the done count and the overall percentage, so both are
    // redrawn with it.
    showCount();
}

void BatchConvertViewController::showCount()
{
    const int total = static_cast<int>(m_batch->items().size());
    m_countLabel->setText(Localization::text("%1 of %n files converted", nullptr, total).arg(m_batch->count(BatchConversion::State::done)));
    m_overall->setValue(static_cast<int>(m_batch->overallPercent() * 10));
}

void BatchConvertViewController::onFinished()
{
    // The hold is dropped before the early return below, so a cancelled batch lets the screensaver
    // back in too.
    m_screenOn.reset();
    const int done = m_batch->count(BatchConversion::State::done);
    const int failed = m_batch->count(BatchConversion::State::failed);
    // One cancelled item is enough to skip both the notification and the complete screen.
    if (m_batch->count(BatchConversion::State::canceled) > 0)
        return; // stopped by the person, who is here to see it
    // An empty activity check counts as inactive, so the notification is then sent. With 12 done
    // and 3 failed, the body joins the two counts as "12 files converted, 3 failed".
    if (m_notifications && !(m_isActive && m_isActive())) {
        QString body = Localization::text("%n files converted", nullptr, done);
        if (failed > 0)
            body = Localization::text("%1, %2").arg(body, Localization::text("%n failed", nullptr, failed));
        m_notifications->removeAllPendingNotificationRequests();
        // The answer may come after this screen is gone, so the callback captures the text by
        // value and the centre weakly, and does not capture this.
        std::weak_ptr<platform::NotificationCenter> center = m_notifications;
        m_notifications->requestAuthorization([center, body](bool granted) {
            if (const auto notifications = center.lock())
                NotificationManager::scheduleNotification(granted, body, *notifications);
        });
    }
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(ScreenRoutes::batchComplete(m_container, m_batch->items()), true);
}

void BatchConvertViewController::stopConversion()
{
    m_screenOn.reset();
    m_batch->cancel();
}

void BatchConvertViewController::onCloseButton()
{
    if (!isConverting()) {
        closeNow();
        return;
    }
    // Nothing here pauses the batch, so files go on converting while the question is open. Keep
    // Converting has an empty handler and changes nothing.
    Alert alert;
    alert.title = Localization::text("A conversion is running");
    alert.message = Localization::text("Closing now stops the files not yet converted.");
    alert.actions.push_back({Localization::text("Keep Converting"), AlertAction::Style::cancel,
                             QStringLiteral("cap_convert_close_keep"), {}});
    alert.actions.push_back({Localization::text("Stop Converting"), AlertAction::Style::destructive,
                             QStringLiteral("cap_convert_close_stop"), [this] { closeNow(); }});
    present(alert);
}

void BatchConvertViewController::closeNow()
{
    // Cancelling comes first because the pop can destroy this screen; no member may be touched
    // after it.
    stopConversion();
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(false);
}

} // namespace vellumin
