/*
 * Shows the names of the files in one folder as a sorted list under a back button. The constructor
 * only keeps the folder path; the title, the list and its layout are made in viewDidLoad, so
 * list() gives null before that.
 */
#include "app/screens/placeholder/FolderPlaceholderViewController.h"

#include "app/storage/LocalFileManager.h"

#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

namespace vellumin {

FolderPlaceholderViewController::FolderPlaceholderViewController(ServiceContainer& container, QString rootFolder)
    : m_container(container)
    , m_rootFolder(std::move(rootFolder))
{
    setObjectName(QStringLiteral("HistoryViewController"));
}

void FolderPlaceholderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem().setTitle(QFileInfo(m_rootFolder).fileName());
    addBackButton(QStringLiteral("cap_history_back"));
    auto layout = std::make_unique<QVBoxLayout>(this);
    layout->setContentsMargins(16, topLayoutGuide() + 8, 16, 16);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("history_list"));
    // The folder is read just this once, so the list keeps the names found when the screen was
    // built.
    for (const QUrl& item : LocalFileManager::listFolder(m_rootFolder))
        m_list->addItem(QFileInfo(item.toLocalFile()).fileName());
    m_list->sortItems();
    layout->addWidget(m_list);
    // The layout already belongs to this widget through its constructor, so the unique_ptr must
    // let go of it.
    layout.release();
    setAutoFillBackground(true);
}

} // namespace vellumin
