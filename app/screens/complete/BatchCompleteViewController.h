#pragma once

#include "app/engine/BatchConversion.h"
#include "app/screens/BaseViewController.h"
#include "app/screens/complete/CompleteDataSource.h"

#include <QUrl>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace vellumin {

class BatchFileRow;
class EventManagerProtocol;
class GradientButton;
class ServiceContainer;

// The end of a batch: how many converted and how many failed, each failure with its reason, the
// history browser on Output and the share menu for every result.
class BatchCompleteViewController : public BaseViewController, public CompleteDataSourceProtocol {
    Q_OBJECT
public:
    BatchCompleteViewController(ServiceContainer& container, std::vector<BatchConversion::Item> items);

    QList<QUrl> results() const;
    const std::vector<BatchFileRow*>& failureRows() const { return m_failureRows; }

    // CompleteDataSourceProtocol
    void didSelectCompleteOption(FileCompleteOption option, QWidget* cell) override;
    void onHome();

protected:
    void viewDidLoad() override;

private:
    void buildView();

    ServiceContainer& m_container;
    std::vector<BatchConversion::Item> m_items;
    std::shared_ptr<EventManagerProtocol> m_eventManager;
    CompleteDataSource* m_dataSource = nullptr;
    std::vector<BatchFileRow*> m_failureRows;
};

} // namespace vellumin
