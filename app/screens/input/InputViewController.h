#pragma once

#include "app/core/File.h"
#include "app/engine/ConverValidator.h"
#include "app/screens/BaseViewController.h"
#include "app/screens/input/AudioPicker.h"
#include "app/screens/input/DocumentPicker.h"
#include "app/screens/input/InputDataSource.h"
#include "app/screens/input/MediaPicker.h"
#include "app/screens/settings/SupportHelper.h"

#include <memory>

class QLabel;
class QMimeData;

namespace vellumin {

class EventManagerProtocol;
class MaskView;
class ServiceContainer;

// The first screen: where a file comes from. Every source ends in a copy in Imported, a record for
// it, validation, and the output screen.
class InputViewController : public BaseViewController,
                            public InputDataSourceProtocol,
                            public PickerDelegate,
                            public ConverValidatorProtocol {
    Q_OBJECT
public:
    explicit InputViewController(ServiceContainer& container,
                                 std::shared_ptr<const AudioTagReader> tags = AudioTagReader::standard());
    ~InputViewController() override;

    // The record for a file in the store: the input type from the input-type list (letter case
    // counting), else one made up from the name.
    static std::shared_ptr<File> makeFile(const QUrl& url, bool isLocalFile);

    // InputDataSourceProtocol
    void didSelectOption(FileSelectionOption option) override;
    // PickerDelegate
    QWidget* pickerParent() override { return this; }
    void didPickFile(const QUrl& url, const QString& source) override;
    void didPickFiles(const QList<QUrl>& urls, const QString& source) override;
    // ConverValidatorProtocol
    Presentation& presenterForValidator() override { return *this; }
    void validationDidPass(const std::shared_ptr<File>& file) override;
    void validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>& file) override;

    // Files dropped or pasted: every local file enters as a document pick. False when there was none.
    bool takeFiles(const QMimeData& dropped);

    const InputDataSource& dataSource() const { return m_dataSource; }
    QWidget* collectionOption() const { return m_collectionOption; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onSetting();
    // The share extension's pending file, if any.
    void takeSharedFile();
    void buildAndValidate(const QUrl& url, bool isLocalFile);
    // Several files: checked as one file is, those over the size limit left out; the rest go to the
    // batch's output screen (or the single one's, when one is left).
    // Each file with whether it is a local file (a handed-over web address is not).
    void buildAndValidateAll(const std::vector<std::pair<QUrl, bool>>& picked);
    void logPicked(const QString& source, const QUrl& url);
    void buildViews();

    ServiceContainer& m_container;
    std::shared_ptr<EventManagerProtocol> m_eventManager;
    std::shared_ptr<const AudioTagReader> m_tags;
    std::unique_ptr<ConverValidator> m_converValidator;
    MediaPicker* m_mediaPicker = nullptr;
    AudioPicker* m_audioPicker = nullptr;
    DocumentPicker* m_documentPicker = nullptr;
    InputDataSource m_dataSource;

    QWidget* m_containerView = nullptr;
    QWidget* m_collectionOption = nullptr;
    MaskView* m_maskView = nullptr;
};

} // namespace vellumin
