/*
 * Runs the settings screen. viewDidLoad builds a panel with an empty table widget, and
 * SettingsViewDataSource fills that widget with one cell for each item. A click comes back through
 * didSelectSettingItem, which opens a support page or, for the delete row, asks for confirmation
 * first.
 */
#include "app/screens/settings/SettingsViewController.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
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

    QVBoxLayout* containerLayout = buildContentPanel(QMargins(8, 20, 8, 0));
    // The layout's parent is the panel widget itself, which becomes the parent of the table.
    QWidget* container = containerLayout->parentWidget();
    auto table = std::make_unique<QWidget>(container);
    table->setObjectName(QStringLiteral("tableView"));
    // The plain pointer is taken before release() empties the unique_ptr.
    m_tableView = table.get();
    m_containerView = container;
    containerLayout->addWidget(table.release());

    // The data source puts its own layout on the table, so the table has to exist by now. setItems
    // only stores the items; the cells appear with reloadData.
    m_dataSource = std::make_unique<SettingsViewDataSource>(*this, m_tableView);
    // The rows are fixed: built once, not at every appearance.
    m_dataSource->setItems(SettingItem::all());
    m_dataSource->reloadData();
    // The event manager may be null, in which case the screen works without logging.
    if (m_eventManager)
        m_eventManager->logEvent(QString::fromLatin1(AnalyticsEvents::screenSettings), {});
}

void SettingsViewController::didSelectSettingItem(const SettingItem& item, QWidget* cell)
{
    switch (item.kind) {
    case SettingItem::Kind::help:
        // QT_TRANSLATE_NOOP only marks the title for the translation tools and passes the source
        // text on unchanged.
        openSupportPage({SupportPage::Kind::help, {}}, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Help & Support"));
        break;
    case SettingItem::Kind::contact:
        openSupportPage({SupportPage::Kind::contact, {}}, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Contact Support"));
        break;
    // The privacy and terms pages go to the system browser, where SupportHelper calls no
    // completion, so none is given.
    case SettingItem::Kind::privacy: SupportHelper::openSupportPage({SupportPage::Kind::privacy, {}}); break;
    case SettingItem::Kind::terms: SupportHelper::openSupportPage({SupportPage::Kind::terms, {}}); break;
    case SettingItem::Kind::deleteAll: confirmDeleteAll(cell); break;
    }
}

void SettingsViewController::confirmDeleteAll(QWidget* cell)
{
    // Nothing is deleted when the row is clicked: the deletion sits in the handler of the
    // confirming action, and the cancel action has an empty handler.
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
    // The screen itself is used when the caller has no cell to give.
    present(sheet, cell ? cell : this);
}

} // namespace vellumin
