#pragma once

#include "app/core/File.h"
#include "app/core/UnconvertableType.h"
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
class GradientButton;
class ServiceContainer;

// The output screen for several files: what they are, the one type they all go to (only types every
// file converts to are offered) and the start of the batch. Names are the files' own.
class BatchOutputViewController : public BaseViewController, public FileTypeSelectionProtocol {
    Q_OBJECT
public:
    BatchOutputViewController(ServiceContainer& container, std::vector<std::shared_ptr<File>> files);
    ~BatchOutputViewController() override;

    // The types of `offered` that no file's input type is refused for, in their order.
    static std::vector<FileType> commonTypes(const std::vector<std::shared_ptr<File>>& files,
                                             const std::vector<FileType>& offered,
                                             const std::vector<UnconvertableType>& refused);

    const std::vector<std::shared_ptr<File>>& files() const { return m_files; }
    const std::vector<FileType>& supportedTypes() const { return m_supportedTypes; }
    FileTypeSelection* typeSelection() const { return m_selection; }
    QPushButton* convertButton() const;
    QLabel* noTypeLabel() const { return m_noTypeLabel; }

    void onOutputType();
    void onConvert();
    // FileTypeSelectionProtocol
    void didSelectFileType(const FileType& type) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void buildViews();
    void refreshOutput();
    void startBatch();

    ServiceContainer& m_container;
    std::vector<std::shared_ptr<File>> m_files;
    std::vector<FileType> m_supportedTypes;
    std::optional<FileType> m_outputType;
    QPointer<FileTypeSelection> m_selection;
    QWidget* m_outputBox = nullptr;
    FileTypeView* m_outputFileType = nullptr;
    platform::ui::FittedLabel* m_outputTypeLabel = nullptr;
    QPushButton* m_outputFileOptionButton = nullptr;
    QLabel* m_noTypeLabel = nullptr;
    GradientButton* m_convertButton = nullptr;
};

} // namespace vellumin
