/*
 * Makes a grid cell for each option in dataSource and reports its click to the receiver, together
 * with the cell, so that a menu can open beside it. The options and the several flag are read
 * while configure() runs, so they have to be set before it.
 */
#include "app/screens/complete/CompleteDataSource.h"

#include "app/screens/components/FileSelectionCell.h"

#include <QGridLayout>

namespace vellumin {

void CompleteDataSource::configure(QWidget* grid, CompleteDataSourceProtocol* receiver)
{
    delegate = receiver;
    collectionView = grid;
    auto layout = std::make_unique<QGridLayout>(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(17);
    layout->setVerticalSpacing(17);
    int index = 0;
    for (const FileCompleteOption option : dataSource) {
        auto cell = std::make_unique<FileSelectionCell>(grid);
        cell->configure(FileCompleteOptionLook(option, several));
        FileSelectionCell* tapped = cell.get();
        connect(tapped, &QAbstractButton::clicked, this, [this, option, tapped] {
            if (delegate)
                delegate->didSelectCompleteOption(option, tapped);
        });
        // Index 0 goes to row 0, column 0 and index 1 to row 0, column 1; a third option would
        // start row 1.
        layout->addWidget(cell.release(), index / 2, index % 2);
        ++index;
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout.release();
}

} // namespace vellumin
