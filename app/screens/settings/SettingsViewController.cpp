#include "app/screens/settings/SettingsViewController.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/screens/components/GradientView.h"
#include "app/screens/settings/WebVC.h"
#include "app/storage/LocalFileManager.h"
#include "platform/ui/NavigationController.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vellumin {

SettingsViewController::SettingsViewController(ServiceContainer& container)
    : m_container(container)
    , m_eventManager(container.resolve<EventManagerProtocol>())
{
    setObjectName(QStringLiteral("SettingsViewController"));
}

SettingsViewController::~SettingsViewController() = default;

void SettingsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    addBackButton(QStringLiteral("cap_settings_close"));
    navigationItem().setTitle(Localization::text("Settings"));

    auto layout = std::make_unique<QVBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto header = std::make_unique<GradientView>(this);
    auto headerLayout = std::make_unique<QVBoxLayout>(header.get());
    headerLayout->setContentsMargins(0, topLayoutGuide() + 16, 0, 0);
    auto container = std::make_unique<QWidget>(header.get());
    container->setObjectName(QStringLiteral("containerView"));
    container->setAttribute(Qt::WA_StyledBackground);
    container->setStyleSheet(QStringLiteral(
        "#containerView { background: white; border-top-left-radius: 28px; border-top-right-radius: 28px; }"));
    auto containerLayout = std::make_unique<QVBoxLayout>(container.get());
    containerLayout->setContentsMargins(8, 20, 8, 0);
    auto table = std::make_unique<QWidget>(container.get());
    table->setObjectName(QStringLiteral("tableView"));
    m_tableView = table.get();
    m_containerView = container.get();
    containerLayout->addWidget(table.release());
    containerLayout.release();
    headerLayout->addWidget(container.release());
    headerLayout.release();
    layout->addWidget(header.release());
    layout.release();

    m_dataSource = std::make_unique<SettingsViewDataSource>(*this, m_tableView);
    if (m_eventManager)
        m_eventManager->logEvent(QString::fromLatin1(AnalyticsEvents::screenSettings), {});
}

void SettingsViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    m_dataSource->setItems(SettingItem::all());
    m_dataSource->reloadData();
}

void SettingsViewController::didSelectSettingItem(const SettingItem& item, QWidget* cell)
{
    switch (item.kind) {
    case SettingItem::Kind::help:
        SupportHelper::openSupportPage({SupportPage::Kind::help, {}},
                                       [this](const WebRequest& request) { pushWebPage(request, "Help & Support"); });
        break;
    case SettingItem::Kind::contact:
        SupportHelper::openSupportPage({SupportPage::Kind::contact, {}},
                                       [this](const WebRequest& request) { pushWebPage(request, "Contact Support"); });
        break;
    case SettingItem::Kind::privacy: SupportHelper::openSupportPage({SupportPage::Kind::privacy, {}}); break;
    case SettingItem::Kind::terms: SupportHelper::openSupportPage({SupportPage::Kind::terms, {}}); break;
    case SettingItem::Kind::deleteAll: confirmDeleteAll(cell); break;
    }
}

void SettingsViewController::pushWebPage(const WebRequest& request, const char* title)
{
    if (navigationController())
        navigationController()->pushViewController(std::make_unique<WebVC>(request, Localization::text(title)), true);
}

void SettingsViewController::confirmDeleteAll(QWidget* cell)
{
    Alert sheet;
    sheet.title = Localization::text("Are you sure you want to delete all existing input and output files?");
    sheet.style = Alert::Style::actionSheet;
    sheet.actions.push_back({Localization::text("Yes, delete"), AlertAction::Style::defaultStyle,
                             QStringLiteral("cap_setting_delete_yes"), [this] {
                                 LocalFileManager::deleteAllFiles();
                                 showInformation(Localization::text("All existing input and output files deleted."));
                             }});
    sheet.actions.push_back({Localization::text("Cancel"), AlertAction::Style::cancel,
                             QStringLiteral("cap_setting_delete_cancel"), {}});
    present(sheet, cell ? cell : this);
}

} // namespace vellumin
