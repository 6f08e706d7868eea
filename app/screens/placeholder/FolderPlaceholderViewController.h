#pragma once

#include "app/screens/BaseViewController.h"

class QListWidget;

namespace vellumin {

class ServiceContainer;

// Stands in for the history browser: the names in one folder under the documents folder.
class FolderPlaceholderViewController : public BaseViewController {
    Q_OBJECT
public:
    FolderPlaceholderViewController(ServiceContainer& container, QString rootFolder);

    const QString& rootFolder() const { return m_rootFolder; }
    QListWidget* list() const { return m_list; }

protected:
    void viewDidLoad() override;

private:
    ServiceContainer& m_container;
    QString m_rootFolder;
    QListWidget* m_list = nullptr;
};

} // namespace vellumin
