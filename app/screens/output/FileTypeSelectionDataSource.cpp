/*
 * Turns the stored types into row widgets inside the table's layout and passes a row's click on to
 * the delegate. Setters just store values; reloadData must follow for them to show.
 */
#include "app/screens/output/FileTypeSelectionDataSource.h"

#include "app/screens/output/FileTypeSelectionCell.h"

#include <QLayout>

namespace vellumin {

void FileTypeSelectionDataSource::reloadData()
{
    if (!m_tableView || !m_tableView->layout())
        return;
    for (FileTypeSelectionCell* cell : cells()) {
        m_tableView->layout()->removeWidget(cell);
        cell->hide();
        // Deletion waits for the event loop, so a row can be replaced while its own click is still
        // being handled.
        cell->deleteLater();
    }
    m_cells.clear();
    for (const FileType& type : m_dataSource) {
        auto cell = std::make_unique<FileTypeSelectionCell>(m_tableView);
        cell->configure(type, m_selectedFileType && m_selectedFileType->type == type.type);
        // The type is copied into the handler, so later changes to the list don't affect it.
        QObject::connect(cell.get(), &QAbstractButton::clicked, cell.get(), [this, type] {
            if (m_delegate)
                m_delegate->didSelectFileType(type);
        });
        m_cells.emplace_back(cell.get());
        m_tableView->layout()->addWidget(cell.release());
    }
}

std::vector<FileTypeSelectionCell*> FileTypeSelectionDataSource::cells() const
{
    std::vector<FileTypeSelectionCell*> found;
    for (const QPointer<FileTypeSelectionCell>& cell : m_cells) {
        if (cell)
            found.push_back(cell);
    }
    return found;
}

} // namespace vellumin
