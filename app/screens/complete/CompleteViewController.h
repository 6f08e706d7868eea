#pragma once

#include "app/core/File.h"
#include "app/screens/BaseViewController.h"
#include "app/screens/complete/CompleteDataSource.h"
#include "platform/ui/FittedLabel.h"

#include <QUrl>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace vellumin {

class EventManagerProtocol;
class FileTypeView;
class GradientButton;
class ServiceContainer;

// The result in hand: its name and type, Open (a preview) and Share, the folder an archive result was
// unpacked into, and now and then a request for a rating.
class CompleteViewController : public BaseViewController, public CompleteDataSourceProtocol {
    Q_OBJECT
public:
    // unpackedFolder: where a ZIP result was unpacked in Output. Open and Share act on it, since an
    // on-device archive is gone with the temporary folder by the time this screen shows.
    CompleteViewController(ServiceContainer& container, std::shared_ptr<File> file, QUrl url,
                           std::optional<QUrl> unpackedFolder = std::nullopt);

    const QUrl& url() const { return m_url; }
    // What Open and Share hand on.
    QUrl sharedItem() const;
    platform::ui::FittedLabel* outputFileName() const { return m_outputFileName; }
    FileTypeView* outputFileType() const { return m_outputFileType; }
    QPushButton* outputFileNavigationButton() const { return m_outputFileNavigationButton; }
    QPushButton* outputFileNameButton() const { return m_outputFileNameButton; }
    QWidget* collectionView() const { return m_collectionView; }

    void didSelectCompleteOption(FileCompleteOption option, QWidget* cell) override;
    void onBack();
    void onHome();
    void onHelp();
    void onFile();
    void onFileFolder();

protected:
    void viewDidLoad() override;

private:
    void buildView();
    void requestReviewIfDeserved();
    void openShareSheet(QWidget* source);
    void logEvent(const char* name);

    ServiceContainer& m_container;
    std::shared_ptr<File> m_file;
    QUrl m_url;
    std::optional<QUrl> m_unpackedFolder;
    std::shared_ptr<EventManagerProtocol> m_eventManager;
    CompleteDataSource* m_dataSource = nullptr;

    QLabel* m_titleLabel = nullptr;
    QLabel* m_detailsLabel = nullptr;
    FileTypeView* m_outputFileType = nullptr;
    platform::ui::FittedLabel* m_outputFileName = nullptr;
    QPushButton* m_outputFileNameButton = nullptr;
    QPushButton* m_outputFileNavigationButton = nullptr;
    QWidget* m_collectionView = nullptr;
    GradientButton* m_homeButton = nullptr;
    QPushButton* m_helpItem = nullptr;
};

} // namespace vellumin
