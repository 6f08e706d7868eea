#pragma once

#include "app/engine/ConverValidator.h"
#include "app/screens/BaseViewController.h"
#include "app/screens/history/HistorySortOption.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vellumin {

class EventManagerProtocol;
class HistoryDataSource;
class HistoryListView;
class HistorySortFilterProxy;
class ServiceContainer;

// Walks the documents folder one folder at a time: search, three sorts, and per file share, open,
// unzip, convert and delete; the folder shown can be deleted unless it is the top, Imported or Output.
class HistoryViewController : public BaseViewController, public ConverValidatorProtocol {
    Q_OBJECT
public:
    // rootFolder is relative to the documents folder; none starts at the top.
    HistoryViewController(ServiceContainer& container, std::optional<QString> rootFolder = {});
    ~HistoryViewController() override;

    // rootFolder followed by the folders entered, joined with "/"; empty for the documents folder.
    QString currentPath() const;
    const QStringList& folderNavigation() const { return m_folderNavigation; }
    HistorySortOption sortOption() const;
    // The names shown, in order.
    QStringList shownNames() const;
    HistoryListView* tableView() const { return m_tableView; }

    // ConverValidatorProtocol
    Presentation& presenterForValidator() override { return *this; }
    void validationDidPass(const std::shared_ptr<File>& file) override;
    void validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>& file) override;

protected:
    void viewDidLoad() override;

private:
    void reloadFolder();
    void updateBarButtons();
    void onSearchChanged(const QString& text);
    void onSortButton();
    void onBackButton();
    void onDeleteButton();
    void didSelectItem(const QModelIndex& index);
    void showOptions(const QModelIndex& index);
    void share(const QUrl& url, QWidget* anchor);
    void open(const QUrl& url);
    void unzip(const QUrl& url);
    void convert(const QUrl& url);
    void confirmDeleteFile(const QModelIndex& index);
    // An invisible widget over the row, for sheets to open beside.
    QWidget* anchorFor(const QModelIndex& index);

    ServiceContainer& m_container;
    std::shared_ptr<EventManagerProtocol> m_eventManager;
    std::optional<QString> m_rootFolder;
    QStringList m_folderNavigation;
    std::optional<QUrl> m_selectedItem;
    std::unique_ptr<ConverValidator> m_converValidator;
    std::unique_ptr<HistoryDataSource> m_dataSource;
    std::unique_ptr<HistorySortFilterProxy> m_proxy;
    HistoryListView* m_tableView = nullptr;
    QLineEdit* m_searchTextField = nullptr;
    QPushButton* m_sortButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QWidget* m_rowAnchor = nullptr;
};

} // namespace vellumin
