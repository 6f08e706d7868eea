#pragma once

#include "app/core/File.h"
#include "app/engine/BatchConversion.h"
#include "app/screens/BaseViewController.h"


#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;

namespace platform {
class NotificationCenter;
class SleepInhibitor;
} // namespace platform

namespace vellumin {

class BatchFileRow;
class QuitGuard;
class ServiceContainer;

// Runs several files as one batch and shows each one's state, the whole batch's progress and the
// count; then the complete screen. Close and closing the window ask first while files remain.
class BatchConvertViewController : public BaseViewController {
    Q_OBJECT
public:
    BatchConvertViewController(ServiceContainer& container, std::vector<std::shared_ptr<File>> files,
                               BatchConversion::Limits limits = BatchConversion::Limits::standard());
    ~BatchConvertViewController() override;

    BatchConversion& batch() const { return *m_batch; }
    bool isConverting() const { return m_batch->isRunning(); }
    const std::vector<BatchFileRow*>& rows() const { return m_rows; }
    QLabel* countLabel() const { return m_countLabel; }
    QProgressBar* overallProgress() const { return m_overall; }

    // Whether the window is the active one; tests put their own answer in its place.
    void setActivityCheck(std::function<bool()> check) { m_isActive = std::move(check); }

    // Cancels what is left, each unfinished file recorded as cancelled; the screen stays.
    void stopConversion();
    void onCloseButton();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void buildView();
    void showItem(int index);
    void showCount();
    void onFinished();
    void closeNow();

    ServiceContainer& m_container;
    std::unique_ptr<BatchConversion> m_batch;
    std::shared_ptr<platform::NotificationCenter> m_notifications;
    std::unique_ptr<platform::SleepInhibitor> m_screenOn;
    std::function<bool()> m_isActive;
    QuitGuard* m_quitGuard = nullptr;
    std::vector<BatchFileRow*> m_rows;
    QLabel* m_countLabel = nullptr;
    QProgressBar* m_overall = nullptr;
};

} // namespace vellumin
