/*
 * Declares a screen that is at once the listener of the type list and of the validator, so both
 * report straight back to it. It shares one File with its creator and with the conversion screen
 * it opens, and edits made here are visible to them. The widget pointers are filled during
 * loading, so methods that touch them must wait until then.
 */
#pragma once

#include "app/core/File.h"
#include "app/engine/ConverValidator.h"
#include "app/screens/BaseViewController.h"
#include "app/screens/output/FileTypeSelection.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace platform::ui {
class FittedLabel;
}

namespace vellumin {

class FileTypeView;
class ServiceContainer;

// Where the output type and the name are chosen for one job, and the conversion is started.
class OutputViewController : public BaseViewController, public FileTypeSelectionProtocol, public ConverValidatorProtocol {
    Q_OBJECT
public:
    // The container is kept by reference and must outlive the screen.
    OutputViewController(ServiceContainer& container, std::shared_ptr<File> file);
    ~OutputViewController() override;

    const std::shared_ptr<File>& file() const { return m_file; }
    const std::vector<FileType>& supportedTypes() const { return m_supportedTypes; }
    // The type list while it is open.
    FileTypeSelection* typeSelection() const { return m_selection; }

    // The base name a rename leads to, or nothing when the text changes nothing.
    static std::optional<QString> cleanedRename(const QString& text, const QString& currentBaseName);

    // Replaces a list that is already open.
    void onOutputType();
    void onRename();
    void onConvert();

    // FileTypeSelectionProtocol
    void didSelectFileType(const FileType& type) override;
    // ConverValidatorProtocol
    Presentation& presenterForValidator() override { return *this; }
    void validationDidPass(const std::shared_ptr<File>& file) override;
    void validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>& file) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void buildViews();
    void refreshInput();
    void refreshOutput();
    void rename(const QString& text);

    ServiceContainer& m_container;
    std::shared_ptr<File> m_file;
    // In order of preference as far as this screen goes: the first entry becomes the default
    // output type.
    std::vector<FileType> m_supportedTypes;
    // Holds a reference back to this screen, so the screen owns it and their lifetimes end
    // together.
    std::unique_ptr<ConverValidator> m_converValidator;
    // Turns null by itself once the overlay is deleted.
    QPointer<FileTypeSelection> m_selection;

    // Not owned here: the widgets belong to their Qt parents.
    FileTypeView* m_inputFileType = nullptr;
    platform::ui::FittedLabel* m_inputFileNameLabel = nullptr;
    QPushButton* m_inputFileRenameButton = nullptr;
    FileTypeView* m_outputFileType = nullptr;
    platform::ui::FittedLabel* m_outputFileNameLabel = nullptr;
    QPushButton* m_outputFileOptionButton = nullptr;
    QPushButton* m_converButton = nullptr;
    QLabel* m_disclimerLabel = nullptr;
};

} // namespace vellumin
