#pragma once

#include "app/core/ConvertStatus.h"
#include "app/core/File.h"
#include "app/engine/ConvertingState.h"
#include "app/screens/BaseViewController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace platform {
class NotificationCenter;
class SleepInhibitor;
namespace ui {
class LinkLabel;
}
} // namespace platform

namespace vellumin {

class BackgroundPlayer;
class ConvertManager;
class ConvertingProgress;
class ConvertingProgressSlider;
class EventManagerProtocol;
class GradientButton;
class QuitGuard;
class ServiceContainer;
class StrokedButton;

// Runs one conversion and shows it: a circular display, the three-step bar of the server phases, the
// outcome in the history and the analytics log, a notification when the window is not the active one,
// then the complete screen. An on-device failure is retried on the server. While the job runs the
// screen stays on, the machine does not sleep in the background, and closing the window asks first.
class ConvertViewController : public BaseViewController {
    Q_OBJECT
public:
    ConvertViewController(ServiceContainer& container, std::shared_ptr<File> file,
                          ConvertingState state = ConvertingState::uploading);
    ~ConvertViewController() override;

    ConvertingState convertingState() const { return m_state; }
    ConvertManager* convertManager() const { return m_manager.get(); }
    BackgroundPlayer* backgroundPlayer() const { return m_backgroundPlayer; }
    const std::shared_ptr<File>& file() const { return m_file; }
    // The idle timer is off (a screensaver inhibit is held).
    bool keepsScreenOn() const;
    // A job is under way: closing the window would lose it.
    bool isConverting() const;

    ConvertingProgress* progressView() const { return m_progressView; }
    ConvertingProgressSlider* statusProgress() const { return m_statusProgress; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* detailsLabel() const { return m_detailsLabel; }
    QLabel* statusTitleLabel() const { return m_statusTitleLabel; }
    QLabel* statusDetailsLabel() const { return m_statusDetailsLabel; }
    QLabel* errorDescriptionLabel() const { return m_errorDescriptionLabel; }
    QWidget* statusContainer() const { return m_statusContainer; }
    QWidget* localConvertingContainer() const { return m_localConvertingContainer; }
    QWidget* errorContainer() const { return m_errorContainer; }
    QPushButton* moreInfoButton() const { return m_moreInfoButton; }

    // Whether the window is the active one; tests put their own answer in its place.
    void setActivityCheck(std::function<bool()> check) { m_isActive = std::move(check); }

    // The conversion manager's events, always on the main thread.
    void didChangeState(ConvertingState state);
    void didUpdateUploadProgress(double percent);
    void didUpdateProgress(double percent);
    void didUpdateStatus();
    void didFailConversion(const std::optional<QString>& message);
    void didCompleteConversion(const QUrl& url, bool isLocal);

    // Cancels a running job and records it as cancelled (unconvertable for that state); the screen stays.
    void stopConversion();
    void onCloseButton();
    void onHomeButton();
    void onHelp();
    void onReadMore();
    void onStartServerConversion();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    class Bridge;

    void buildView();
    void refresh();
    void showProgress(double percent);
    void startManager(bool forceServer);
    void requestNotificationPermission();
    void notifyIfInactive(const QString& body);
    void record(ConvertStatus status, const std::optional<QString>& error, bool onDevice);
    void allowIdle();
    QString statusTitle() const;
    QString errorStatusText() const;

    ServiceContainer& m_container;
    std::shared_ptr<File> m_file;
    ConvertingState m_state;
    std::shared_ptr<EventManagerProtocol> m_eventManager;
    std::shared_ptr<platform::NotificationCenter> m_notifications;
    std::shared_ptr<Bridge> m_bridge;
    std::shared_ptr<ConvertManager> m_manager;
    BackgroundPlayer* m_backgroundPlayer = nullptr;
    std::unique_ptr<platform::SleepInhibitor> m_screenOn;
    std::function<bool()> m_isActive;
    QuitGuard* m_quitGuard = nullptr;
    bool m_finished = false;

    QLabel* m_titleLabel = nullptr;
    QLabel* m_detailsLabel = nullptr;
    ConvertingProgress* m_progressView = nullptr;
    QWidget* m_statusContainer = nullptr;
    QLabel* m_statusTitleLabel = nullptr;
    QLabel* m_statusDetailsLabel = nullptr;
    ConvertingProgressSlider* m_statusProgress = nullptr;
    platform::ui::LinkLabel* m_disclimerLabel = nullptr;
    QWidget* m_localConvertingContainer = nullptr;
    QLabel* m_localConvertingLabel = nullptr;
    QWidget* m_errorContainer = nullptr;
    QLabel* m_errorDescriptionLabel = nullptr;
    StrokedButton* m_homeButton = nullptr;
    GradientButton* m_helpButton = nullptr;
    QPushButton* m_moreInfoButton = nullptr;
};

} // namespace vellumin
