/*
 * Declares a screen that is the delegate of its own data source: it owns the
 * SettingsViewDataSource, which refers back to it and reports the chosen row.
 */
#pragma once

#include "app/screens/BaseViewController.h"
#include "app/screens/settings/SettingsViewDataSource.h"
#include "app/screens/settings/SupportHelper.h"

#include <memory>

namespace vellumin {

class EventManagerProtocol;
class ServiceContainer;

// Help, contact, the legal pages and a row that deletes every input and output file.
class SettingsViewController : public BaseViewController, public SettingsViewDataSourceProtocol {
    Q_OBJECT
public:
    explicit SettingsViewController(ServiceContainer& container);
    ~SettingsViewController() override;

    // Null until viewDidLoad has run.
    SettingsViewDataSource* dataSource() const { return m_dataSource.get(); }

    void didSelectSettingItem(const SettingItem& item, QWidget* cell) override;

protected:
    void viewDidLoad() override;

private:
    void confirmDeleteAll(QWidget* cell);

    ServiceContainer& m_container;
    std::shared_ptr<EventManagerProtocol> m_eventManager;
    // The two views belong to their Qt parents and are not deleted here.
    QWidget* m_containerView = nullptr;
    QWidget* m_tableView = nullptr;
    // Destroyed before the widget base class deletes the cells, and its click connections end with
    // it.
    std::unique_ptr<SettingsViewDataSource> m_dataSource;
};

} // namespace vellumin
