/*
 * Runs the history screen, which walks the folder tree in place: entering a folder adds its name
 * to m_folderNavigation and reloads the same list, instead of pushing another screen.
 * currentPath() turns those names into the path that listing and deleting work on. Entries pass
 * from the data source through the sorting proxy to the list, and an activated row comes back to
 * didSelectItem(), which enters a folder or offers a file's options. Choosing Convert leads
 * through the validator to the output screen. viewDidLoad() must have built the widgets and models
 * before a folder can be loaded.
 */
#include "app/screens/history/HistoryViewController.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConversionRecorder.h"
#include "app/screens/history/HistoryCell.h"
#include "app/screens/history/HistoryDataSource.h"
#include "app/screens/history/HistoryListView.h"
#include "app/screens/history/HistorySortFilterProxy.h"
#include "app/screens/input/InputViewController.h"
#include "app/screens/ScreenRoutes.h"
#include "app/storage/LocalFileManager.h"
#include "platform/MainThread.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/preview/FilePreview.h"
#include "platform/ui/share/ShareMenu.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

HistoryViewController::HistoryViewController(ServiceContainer& container, std::optional<QString> rootFolder)
    : m_container(container)
    , m_eventManager(container.resolve<EventManagerProtocol>())
    , m_rootFolder(std::move(rootFolder))
{
    setObjectName(QStringLiteral("HistoryViewController"));
}

HistoryViewController::~HistoryViewController() = default;

// Joins the optional root and the folders entered so far: root "Output" with {"A", "B"} gives
// "Output/A/B". An unset and an empty root count the same, which keeps a leading slash out; with
// no folders entered either, the path is empty and stands for the top.
QString HistoryViewController::currentPath() const
{
    QStringList parts;
    if (m_rootFolder && !m_rootFolder->isEmpty())
        parts << *m_rootFolder;
    parts << m_folderNavigation;
    return parts.join(QLatin1Char('/'));
}

// Before viewDidLoad() there is no proxy, and the answer is the same default the proxy starts
// with.
HistorySortOption HistoryViewController::sortOption() const
{
    return m_proxy ? m_proxy->sortOption() : HistorySortOption::name;
}

// Reads the proxy, not the data source, so the names come filtered and in the order on screen; the
// list is empty before viewDidLoad().
QStringList HistoryViewController::shownNames() const
{
    QStringList names;
    if (m_proxy)
        for (int row = 0; row < m_proxy->rowCount(); ++row)
            names << m_proxy->index(row, 0).data().toString();
    return names;
}

void HistoryViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_converValidator = std::make_unique<ConverValidator>(m_container, *this);

    QPushButton* back = makeBarButton(QStringLiteral("back_icon"), QStringLiteral("cap_history_close"),
                                      Localization::text("Back"));
    connect(back, &QPushButton::clicked, this, &HistoryViewController::onBackButton);
    navigationItem().setLeftBarItem(back, true);
    // Only created here. Whether it appears in the bar depends on the folder, which
    // updateBarButtons() decides after each load.
    m_deleteButton = makeBarButton(QStringLiteral("delete_icon"), QStringLiteral("cap_history_delete_folder"),
                                   Localization::text("Remove folder"));
    connect(m_deleteButton, &QPushButton::clicked, this, &HistoryViewController::onDeleteButton);

    QVBoxLayout* containerLayout = buildContentPanel(QMargins(0, 20, 0, 0));
    QWidget* container = containerLayout->parentWidget();
    containerLayout->setSpacing(8);

    // The pieces below are held by a unique_ptr until a layout or parent takes them. Each
    // release() belongs to that hand-over; without it the object would be deleted twice.
    auto searchRow = std::make_unique<QHBoxLayout>();
    searchRow->setContentsMargins(24, 0, 16, 0);
    auto searchContainer = std::make_unique<QWidget>(container);
    searchContainer->setObjectName(QStringLiteral("searchContainerView"));
    searchContainer->setAttribute(Qt::WA_StyledBackground);
    searchContainer->setStyleSheet(
        QStringLiteral("#searchContainerView { background: %1; border-radius: 10px; }").arg(Palette::lightBox().name()));
    searchContainer->setFixedHeight(44);
    auto searchLayout = std::make_unique<QHBoxLayout>(searchContainer.get());
    searchLayout->setContentsMargins(12, 0, 12, 0);
    auto search = std::make_unique<QLineEdit>(searchContainer.get());
    Accessibility::identify(search.get(), QStringLiteral("cap_history_search"), Localization::text("Search"));
    search->setPlaceholderText(Localization::text("Search"));
    search->setFont(Fonts::regular(16));
    search->setFrame(false);
    search->setClearButtonEnabled(true);
    // The clear button is a child the line edit makes for itself when setClearButtonEnabled(true)
    // runs, so this search has to come after that call.
    for (QToolButton* clear : search->findChildren<QToolButton*>())
        clear->setAccessibleName(Localization::text("Clear"));
    // What was typed reads dark; the grey is the placeholder's, so that the two are told apart.
    search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }").arg(Palette::darkText().name()));
    search->ensurePolished(); // the style sheet's colour would otherwise replace the placeholder's
    QPalette searchPalette = search->palette();
    searchPalette.setColor(QPalette::PlaceholderText, Palette::secondaryText());
    search->setPalette(searchPalette);
    m_searchTextField = search.get();
    // Any change filters: typed, pasted or set by an assistive tool.
    connect(m_searchTextField, &QLineEdit::textChanged, this, &HistoryViewController::onSearchChanged);
    searchLayout->addWidget(search.release());
    // Already owned by searchContainer, the parent given to its constructor; this just ends the
    // unique_ptr's claim.
    searchLayout.release();
    searchRow->addWidget(searchContainer.release(), 1);
    auto sort = std::make_unique<QPushButton>(Localization::text("Sort"), container);
    Accessibility::identify(sort.get(), QStringLiteral("cap_history_sort"), Localization::text("Sort"));
    sort->setFont(Fonts::bold(16));
    sort->setCursor(Qt::PointingHandCursor);
    sort->setFixedHeight(44);
    sort->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; padding: 0 10px; }"
                                       "QPushButton:focus { background: %2; border-radius: 10px; }")
                            .arg(Palette::accent().name(), Palette::lightBox().name()));
    m_sortButton = sort.get();
    connect(m_sortButton, &QPushButton::clicked, this, &HistoryViewController::onSortButton);
    searchRow->addWidget(sort.release());
    containerLayout->addLayout(searchRow.release());

    m_dataSource = std::make_unique<HistoryDataSource>();
    // The proxy keeps a reference to the data source, so the source has to be created first and
    // outlive it.
    m_proxy = std::make_unique<HistorySortFilterProxy>(*m_dataSource);
    auto list = std::make_unique<HistoryListView>(container);
    list->setObjectName(QStringLiteral("tableView"));
    list->setAccessibleName(Localization::text("Converted Files"));
    list->setItemDelegate(std::make_unique<HistoryCell>(list.get()).release()); // the list owns it
    list->setModel(m_proxy.get());
    m_tableView = list.get();
    connect(m_tableView, &HistoryListView::rowActivated, this, &HistoryViewController::didSelectItem);
    // The Delete key acts on files. On a folder's row it does nothing; a folder is removed from
    // inside, with the bar button.
    connect(m_tableView, &HistoryListView::deleteRequested, this, [this](const QModelIndex& index) {
        if (!index.data(HistoryDataSource::IsFolderRole).toBool())
            confirmDeleteFile(index);
    });
    containerLayout->addWidget(list.release(), 1);

    auto anchor = std::make_unique<QWidget>(m_tableView->viewport());
    anchor->setObjectName(QStringLiteral("rowAnchor"));
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->hide();
    m_rowAnchor = anchor.release();

    auto find = std::make_unique<QShortcut>(QKeySequence::Find, this);
    // Find reacts while the focus is in this screen or one of its children, so other screens in
    // the window can have the same shortcut.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find.get(), &QShortcut::activated, this, [this] {
        m_searchTextField->setFocus(Qt::ShortcutFocusReason);
        m_searchTextField->selectAll();
    });
    find.release();

    // Last, because it uses the search field, the proxy, the list and the delete button made
    // above.
    reloadFolder();
}

// Loads the folder currentPath() names and starts it without a search. The sort option survives,
// as neither setUrls() nor setSearchText() touches it. The model reset invalidates the indexes
// held by callers, so they must take what they need from a row before calling this.
void HistoryViewController::reloadFolder()
{
    m_dataSource->setUrls(LocalFileManager::listFolder(currentPath()));
    m_searchTextField->clear();
    m_proxy->setSearchText(QString());
    updateBarButtons();
    // The reset has dropped the current row. The first one takes its place if the list has the
    // focus, so that Enter and the arrow keys go on working; with the focus elsewhere nothing gets
    // selected.
    if (m_proxy->rowCount() > 0 && m_tableView->hasFocus())
        m_tableView->setCurrentIndex(m_proxy->index(0, 0));
}

void HistoryViewController::updateBarButtons()
{
    navigationItem().setTitle(m_folderNavigation.isEmpty() ? Localization::text("Converted Files")
                                                           : m_folderNavigation.last());
    const QString path = currentPath();
    // Whole paths are compared: "Output" itself stays, while "Output/A" or a folder "Imported"
    // inside another may be removed. The empty path is the top of the tree and stays too.
    const bool deletable = !path.isEmpty() && path != QLatin1String("Imported") && path != QLatin1String("Output");
    navigationItem().setRightBarItem(deletable ? m_deleteButton : nullptr);
    if (!deletable)
        m_deleteButton->hide();
}

// Also reached from reloadFolder(), whose clear() emits textChanged when the field held text.
void HistoryViewController::onSearchChanged(const QString& text)
{
    m_proxy->setSearchText(text);
}

void HistoryViewController::onSortButton()
{
    Alert sheet;
    sheet.title = Localization::text("Sort");
    sheet.style = Alert::Style::actionSheet;
    // Makes the handler for one option. The proxy breaks ties by the order now on screen, so
    // choosing By Size after By Date leaves files with equal megabytes newest first.
    const auto choose = [this](HistorySortOption option) {
        return [this, option] { m_proxy->setSortOption(option); };
    };
    sheet.actions = {
        {Localization::text("By Date"), AlertAction::Style::defaultStyle, QStringLiteral("cap_history_sort_date"),
         choose(HistorySortOption::date)},
        {Localization::text("By Name"), AlertAction::Style::defaultStyle, QStringLiteral("cap_history_sort_name"),
         choose(HistorySortOption::name)},
        {Localization::text("By Size"), AlertAction::Style::defaultStyle, QStringLiteral("cap_history_sort_size"),
         choose(HistorySortOption::size)},
        {Localization::text("Cancel"), AlertAction::Style::cancel, QStringLiteral("cap_history_sort_cancel"), {}},
    };
    present(sheet, m_sortButton);
}

// Goes up one folder while any are entered, {"A", "B"} becoming {"A"}, and leaves the screen only
// from the folder it was opened on.
void HistoryViewController::onBackButton()
{
    if (!m_folderNavigation.isEmpty()) {
        m_folderNavigation.removeLast();
        reloadFolder();
        return;
    }
    if (navigationController())
        navigationController()->popViewController(true);
}

void HistoryViewController::onDeleteButton()
{
    Alert sheet;
    sheet.title = Localization::text("Remove folder");
    sheet.message = Localization::text("Are you sure you want to delete this folder and all files inside?");
    sheet.style = Alert::Style::actionSheet;
    sheet.actions = {
        {Localization::text("Yes"), AlertAction::Style::defaultStyle, QStringLiteral("cap_history_delete_folder_yes"),
         [this] {
             // The deletion comes first because onBackButton() shortens the path: after "Output/A"
             // is deleted, the list shows "Output". If the screen was opened on the deleted folder
             // itself, going back leaves the screen.
             LocalFileManager::deleteItem(currentPath());
             onBackButton();
         }},
        {Localization::text("Cancel"), AlertAction::Style::cancel, QStringLiteral("cap_history_delete_folder_cancel"), {}},
    };
    present(sheet, m_deleteButton);
}

void HistoryViewController::didSelectItem(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (index.data(HistoryDataSource::IsFolderRole).toBool()) {
        // The display text is the last path component, just what currentPath() needs. It is copied
        // before the reload makes index invalid.
        m_folderNavigation << index.data().toString();
        reloadFolder();
        return;
    }
    showOptions(index);
}

// Gives a sheet the widget to point at. visualRect() is in viewport coordinates, which fits
// because m_rowAnchor is a child of the viewport. For an invalid index or a row scrolled out of
// view, the whole screen serves as the anchor.
QWidget* HistoryViewController::anchorFor(const QModelIndex& index)
{
    const QRect rect = m_tableView->visualRect(index);
    if (!index.isValid() || !rect.intersects(m_tableView->viewport()->rect()))
        return this;
    m_rowAnchor->setGeometry(rect);
    m_rowAnchor->show();
    return m_rowAnchor;
}

void HistoryViewController::showOptions(const QModelIndex& index)
{
    const QUrl url = index.data(HistoryDataSource::UrlRole).toUrl();
    QWidget* anchor = anchorFor(index);
    // The list may be reloaded while the sheet is open. The URL is a copy and stays usable, but
    // Delete needs the row itself; a persistent index turns invalid on a reset, and the action
    // then does nothing.
    const QPersistentModelIndex row(index);
    Alert sheet;
    sheet.title = Localization::text("Options");
    sheet.style = Alert::Style::actionSheet;
    sheet.actions.push_back({Localization::text("Share"), AlertAction::Style::defaultStyle,
                             QStringLiteral("cap_history_option_share"), [this, url, anchor] { share(url, anchor); }});
    sheet.actions.push_back({Localization::text("Open"), AlertAction::Style::defaultStyle,
                             QStringLiteral("cap_history_option_open"), [this, url] { open(url); }});
    // Unzip is offered for archives alone, so the sheet has five actions for other files and six
    // for a zip.
    if (ConversionRecorder::isZip(url))
        sheet.actions.push_back({Localization::text("Unzip"), AlertAction::Style::defaultStyle,
                                 QStringLiteral("cap_history_option_unzipe"), [this, url] { unzip(url); }});
    sheet.actions.push_back({Localization::text("Convert"), AlertAction::Style::defaultStyle,
                             QStringLiteral("cap_history_option_convert"), [this, url] { convert(url); }});
    sheet.actions.push_back({Localization::text("Delete"), AlertAction::Style::defaultStyle,
                             QStringLiteral("cap_history_option_delete"), [this, row] {
                                 if (row.isValid())
                                     confirmDeleteFile(row);
                             }});
    sheet.actions.push_back({Localization::text("Cancel"), AlertAction::Style::cancel,
                             QStringLiteral("cap_history_option_cancel"), {}});
    present(sheet, anchor);
}

void HistoryViewController::share(const QUrl& url, QWidget* anchor)
{
    // The share menu of the complete screen, for a file of the history.
    auto menu = std::make_unique<ShareMenu>(url, QStringLiteral("Vellumin - ") + url.fileName(), this);
    // release() gives up ownership, so the menu is not destroyed when this function returns.
    menu.release()->present(anchor);
}

// The result of present() tells whether the preview took the file. If it did not, the share menu
// points at the row anchor when that is visible and at the list otherwise.
void HistoryViewController::open(const QUrl& url)
{
    m_selectedItem = url;
    // The in-app preview, as on the complete screen; a file it cannot show goes to the share menu.
    if (!FilePreview::present(url, this))
        share(url, m_rowAnchor->isVisible() ? m_rowAnchor : m_tableView);
}

void HistoryViewController::unzip(const QUrl& url)
{
    ProgressOverlay::showBusy();
    // Extraction can outlast the screen, so the callback holds a guarded pointer instead of this.
    // It is tested after the hop to the main thread, where widgets live and die; a test before the
    // hop could be out of date by the time the code runs.
    QPointer<HistoryViewController> self(this);
    LocalFileManager::extractZip(url, [self] {
        platform::MainThread::post([self] {
            // Gone, its overlay went with the screens it belonged to; the one shown now is someone else's.
            if (!self)
                return;
            ProgressOverlay::dismiss();
            // Loads the folder that is current by now, which brings extracted files into view if
            // they were written there.
            self->reloadFolder();
        });
    });
}

void HistoryViewController::convert(const QUrl& picked)
{
    QUrl url = picked;
    const FileName name = FileName::of(url);
    // A file picked in a folder named "Inbox" is converted from a copy among the imported files.
    // If the copy fails, url still holds the picked file and the conversion goes on with that.
    if (!m_folderNavigation.isEmpty() && m_folderNavigation.last() == QLatin1String("Inbox")) {
        if (const auto copy = LocalFileManager::copyToImported(url, name.base, name.extension))
            url = *copy;
    }
    // Without an event manager the pick goes unlogged and the conversion continues. The extension
    // is that of the picked file, read before any copy was made.
    if (m_eventManager)
        m_eventManager->logEvent(QString::fromLatin1(AnalyticsEvents::filePicked),
                                 {{QStringLiteral("source"), QStringLiteral("history")},
                                  {QStringLiteral("file_extension"), name.extension}});
    const std::shared_ptr<File> file = InputViewController::makeFile(url, true);
    // Two rules are asked for here; a file that meets them arrives in validationDidPass().
    m_converValidator->validate(file, {ConverValidatorType::versionLimit, ConverValidatorType::sizeLimit});
}

void HistoryViewController::validationDidPass(const std::shared_ptr<File>& file)
{
    NavigationController* navigation = navigationController();
    // A verdict that comes when the screen is in no navigation stack is dropped, as there is
    // nowhere to show the output.
    if (!navigation)
        return;
    // The input screen stays at the root; this screen goes.
    navigation->popToRootViewController(false);
    navigation->pushViewController(ScreenRoutes::output(m_container, file), false);
}

void HistoryViewController::validationDidFindUnconvertable(ConverValidatorType, const std::shared_ptr<File>&)
{
    // Only the version and size rules are asked for here, and the validator reports those itself.
}

void HistoryViewController::confirmDeleteFile(const QModelIndex& index)
{
    // The path is fixed now, as text, so a reload while the question is open cannot turn it to
    // another file. "a.pdf" in "Output" gives "Output/a.pdf"; at the top it stays "a.pdf", without
    // a leading slash.
    const QString relative = currentPath().isEmpty() ? index.data().toString()
                                                     : currentPath() + QLatin1Char('/') + index.data().toString();
    Alert sheet;
    sheet.title = Localization::text("Delete");
    sheet.message = Localization::text("Are you sure you want to delete this file?");
    sheet.style = Alert::Style::actionSheet;
    sheet.actions = {
        {Localization::text("Yes"), AlertAction::Style::defaultStyle, QStringLiteral("cap_history_delete_file_yes"),
         [this, relative] {
             LocalFileManager::deleteItem(relative);
             reloadFolder();
         }},
        {Localization::text("Cancel"), AlertAction::Style::cancel, QStringLiteral("cap_history_delete_file_cancel"), {}},
    };
    // The anchor is worked out afresh from the row, which may have scrolled since the options were
    // shown.
    present(sheet, anchorFor(index));
}

} // namespace vellumin
