#pragma once

#include "app/core/File.h"
#include "app/engine/ConvertingState.h"
#include "app/screens/BaseViewController.h"

#include <memory>
#include <optional>

namespace vellumin {

// Stands in for a screen that is not built yet: its name, a back button and the job it was given.
class PlaceholderViewController : public BaseViewController {
    Q_OBJECT
public:
    // screenName becomes the object name ("ConvertViewController"); backIdentifier names the back button.
    PlaceholderViewController(QString screenName, QString title, QString backIdentifier);

    void setJob(std::shared_ptr<File> file, std::optional<ConvertingState> state);
    const std::shared_ptr<File>& file() const { return m_file; }
    std::optional<ConvertingState> convertingState() const { return m_state; }

protected:
    void viewDidLoad() override;

private:
    QString m_title;
    QString m_back;
    std::shared_ptr<File> m_file;
    std::optional<ConvertingState> m_state;
};

} // namespace vellumin
