#pragma once

#include "app/screens/complete/FileCompleteOption.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace vellumin {

class CompleteDataSourceProtocol {
public:
    virtual ~CompleteDataSourceProtocol() = default;
    virtual void didSelectCompleteOption(FileCompleteOption option, QWidget* cell) = 0;
};

// Feeds the complete screen's option grid: one cell per option, two to a row.
class CompleteDataSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    CompleteDataSourceProtocol* delegate = nullptr; // the screen, which owns this data source
    std::vector<FileCompleteOption> dataSource{FileCompleteOption::openIn, FileCompleteOption::share};
    QPointer<QWidget> collectionView;
    bool several = false; // the options act on several results

    // Fills the grid with its cells.
    void configure(QWidget* grid, CompleteDataSourceProtocol* receiver);
};

} // namespace vellumin
