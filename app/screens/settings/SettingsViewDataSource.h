#pragma once

#include "app/screens/settings/SettingItem.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QVBoxLayout;
class QWidget;

namespace vellumin {

class SettingsCell;

class SettingsViewDataSourceProtocol {
public:
    virtual ~SettingsViewDataSourceProtocol() = default;
    virtual void didSelectSettingItem(const SettingItem& item, QWidget* cell) = 0;
};

// Feeds the settings rows into a column of cells and reports the selected one.
class SettingsViewDataSource : public QObject {
    Q_OBJECT
public:
    // The delegate is the screen, which owns this data source.
    SettingsViewDataSource(SettingsViewDataSourceProtocol& delegate, QWidget* tableView, QObject* parent = nullptr);

    void setItems(std::vector<SettingItem> items);
    const std::vector<SettingItem>& items() const { return m_dataSource; }
    // Rebuilds the cells from the items.
    void reloadData();

private:
    SettingsViewDataSourceProtocol& m_delegate;
    QPointer<QWidget> m_tableView;
    QVBoxLayout* m_layout = nullptr;
    std::vector<SettingItem> m_dataSource;
    std::vector<QPointer<SettingsCell>> m_cells;
};

} // namespace vellumin
