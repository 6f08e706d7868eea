/*
 * Fills a two-column grid with option cells and passes clicks on to the delegate. configure() must
 * come first: it drops hidden options, installs the layout and calls reloadData(). Later reloads
 * reuse the existing cells, matching them to options by position.
 */
#include "app/screens/input/InputDataSource.h"

#include "app/screens/components/FileSelectionCell.h"

#include <QGridLayout>

#include <algorithm>

namespace vellumin {

const std::vector<FileSelectionOption>& InputDataSource::hiddenOptions()
{
    static const std::vector<FileSelectionOption> hidden{FileSelectionOption::help};
    return hidden;
}

void InputDataSource::configure(InputDataSourceProtocol* delegate, QWidget* collectionView)
{
    m_delegate = delegate;
    m_collectionView = collectionView;
    // Removing help leaves seven of the eight options; a further call would find nothing more to
    // remove.
    std::erase_if(m_dataSource, [](FileSelectionOption option) {
        return std::ranges::find(hiddenOptions(), option) != hiddenOptions().end();
    });
    // Constructing the layout with the widget installs it there and makes the widget its owner,
    // hence the release() below.
    auto grid = std::make_unique<QGridLayout>(collectionView);
    grid->setContentsMargins(kSideInset, kTopInset, kSideInset, 0);
    grid->setHorizontalSpacing(kColumnGap);
    grid->setVerticalSpacing(kColumnGap);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setAlignment(Qt::AlignTop);
    grid.release();
    reloadData();
}

void InputDataSource::reloadData()
{
    // The guarded pointer is null before configure() and after the widget is destroyed.
    if (!m_collectionView)
        return;
    auto* grid = static_cast<QGridLayout*>(m_collectionView->layout());
    // Cells are made once and reconfigured after that, so that keyboard focus stays where it is.
    auto cells = m_collectionView->findChildren<FileSelectionCell*>(Qt::FindDirectChildrenOnly);
    // Only missing cells are made, and they fill row by row: index 5 goes to row 2, column 1.
    for (std::size_t index = cells.size(); index < m_dataSource.size(); ++index) {
        auto cell = std::make_unique<FileSelectionCell>(m_collectionView);
        // The click looks up the option by position at that moment, so a cell follows changes in
        // the list.
        QObject::connect(cell.get(), &QAbstractButton::clicked, cell.get(), [this, index] {
            if (m_delegate && index < m_dataSource.size())
                m_delegate->didSelectOption(m_dataSource[index]);
        });
        cells << cell.get();
        grid->addWidget(cell.release(), static_cast<int>(index) / 2, static_cast<int>(index) % 2);
    }
    // Cells beyond the end of the list are hidden, not deleted, so they can be used again.
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const bool shown = static_cast<std::size_t>(index) < m_dataSource.size();
        cells[index]->setVisible(shown);
        if (shown)
            cells[index]->configure(FileSelectionOptionLook(m_dataSource[static_cast<std::size_t>(index)]));
    }
}

} // namespace vellumin
