/*
 * Turns the stored items into a column of SettingsCell widgets and passes each click to the
 * delegate. The constructor lays out the table widget, setItems replaces the items, and reloadData
 * has to follow before the change is seen.
 */
#include "app/screens/settings/SettingsViewDataSource.h"

#include "app/screens/settings/SettingsCell.h"
#include "platform/ui/Accessibility.h"

#include <QVBoxLayout>

namespace vellumin {

SettingsViewDataSource::SettingsViewDataSource(SettingsViewDataSourceProtocol& delegate, QWidget* tableView,
                                               QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_tableView(tableView)
{
    auto layout = std::make_unique<QVBoxLayout>(tableView);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);
    // Stays the last item: rows go in at 0, 1, 2 and so on ahead of it, which keeps them together
    // at the top.
    layout->addStretch();
    m_layout = layout.release();
}

void SettingsViewDataSource::setItems(std::vector<SettingItem> items)
{
    m_dataSource = std::move(items);
}

void SettingsViewDataSource::reloadData()
{
    if (!m_tableView)
        return;
    // A cell that was already destroyed reads as null here, and deleting null does nothing.
    for (const QPointer<SettingsCell>& cell : m_cells)
        delete cell.data();
    m_cells.clear();
    int row = 0;
    for (const SettingItem& item : m_dataSource) {
        auto cell = std::make_unique<SettingsCell>(item.title, m_tableView);
        platform::ui::Accessibility::identify(cell.get(), item.accessibilityIdentifier, item.title);
        // The click handler keeps its own copy, since setItems may replace the vector while the
        // cell lives.
        const SettingItem chosen = item;
        SettingsCell* raw = cell.get();
        connect(raw, &SettingsCell::clicked, this, [this, chosen, raw] { m_delegate.didSelectSettingItem(chosen, raw); });
        m_layout->insertWidget(row++, cell.release());
        m_cells.emplace_back(raw);
        // A child added to a parent that is already visible stays hidden until it is shown.
        raw->show();
    }
    // Tab walks the rows top to bottom.
    for (size_t i = 1; i < m_cells.size(); ++i)
        QWidget::setTabOrder(m_cells[i - 1], m_cells[i]);
}

} // namespace vellumin
