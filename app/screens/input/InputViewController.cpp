/*
 * Collects input files from the pickers, drops, pastes and shared records, and moves on to the
 * screen that handles them. Picked, dropped and pasted files are copied by a picker first and
 * return through didPickFile() or didPickFiles(); shared records are copied here. All of them then
 * pass the version and size rules before an output screen is pushed, a single file through the
 * validator's callbacks and several through one batch check. viewDidLoad() creates the pickers and
 * the validator that the other methods rely on.
 */
#include "app/screens/input/InputViewController.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/AppSetting.h"
#include "app/core/EventManager.h"
#include "app/core/FileTypeCatalog.h"
#include "app/core/ServiceContainer.h"
#include "app/core/Localization.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/components/MaskView.h"
#include "app/storage/LocalFileManager.h"
#include "handoff/ShareFileManager.h"
#include "platform/ui/NavigationController.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

namespace {

// Folders, missing files and remote URLs are left out, so a mixed drop still yields its usable
// files. The result is empty when there are none.
QList<QUrl> localFiles(const QMimeData& data)
{
    QList<QUrl> files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url;
    }
    return files;
}

} // namespace

InputViewController::InputViewController(ServiceContainer& container, std::shared_ptr<const AudioTagReader> tags)
    : m_container(container)
    , m_eventManager(container.resolve<EventManagerProtocol>())
    , m_tags(std::move(tags))
{
    setObjectName(QStringLiteral("InputViewController"));
    // Without this the widget would receive no drag or drop events.
    setAcceptDrops(true);
}

InputViewController::~InputViewController() = default;

// The input type is derived from the name in the URL; the file itself is not opened here.
std::shared_ptr<File> InputViewController::makeFile(const QUrl& url, bool isLocalFile)
{
    const FileName name = FileName::of(url);
    auto file = std::make_shared<File>();
    file->inputType = FileTypeCatalog::inputTypeFor(name);
    file->inputUrl = url;
    file->isLocalFile = isLocalFile;
    return file;
}

void InputViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Each picker is given this screen as its Qt parent, which deletes it, so the unique pointer
    // gives up ownership at once.
    m_mediaPicker = std::make_unique<MediaPicker>(*this, this).release();
    m_audioPicker = std::make_unique<AudioPicker>(*this, m_tags, this).release();
    m_documentPicker = std::make_unique<DocumentPicker>(*this, this).release();
    m_converValidator = std::make_unique<ConverValidator>(m_container, *this);
    buildViews();
    // This must follow buildViews(), which creates the grid widget passed here.
    m_dataSource.configure(this, m_collectionOption);

    QPushButton* settings = makeBarButton(QStringLiteral("settings_icon"), QStringLiteral("cap_input_settings"),
                                          Localization::text("Settings"));
    connect(settings, &QPushButton::clicked, this, &InputViewController::onSetting);
    navigationItem().setRightBarItem(settings);

    auto paste = std::make_unique<QShortcut>(QKeySequence::Paste, this);
    // Pasted files take the same route as dropped ones; a clipboard without local files changes
    // nothing.
    connect(paste.get(), &QShortcut::activated, this, [this] {
        if (const QMimeData* pasted = QApplication::clipboard()->mimeData())
            takeFiles(*pasted);
    });
    paste.release();
}

// The nesting from outside in is panel body, mask, scroll area, grid. Each raw pointer kept in a
// member is taken before release() hands the widget to its Qt parent.
void InputViewController::buildViews()
{
    QVBoxLayout* bodyLayout = buildContentPanel(
        QMargins(0, 0, 0, 0),
        {ScreenHeading::Style::page, Localization::text("Input File"), Localization::text("Select the location of the input file")});
    QWidget* body = bodyLayout->parentWidget();

    auto mask = std::make_unique<MaskView>(body);
    mask->setVertical(true);
    mask->setLocations({0, 0.03, 0.95, 1});
    auto maskLayout = std::make_unique<QVBoxLayout>(mask.get());
    maskLayout->setContentsMargins(0, 0, 0, 0);
    auto scroll = std::make_unique<QScrollArea>(mask.get());
    scroll->setObjectName(QStringLiteral("collectionScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The grid widget is resized with the viewport, so its columns share the available width and
    // only vertical scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #collectionOption { background: transparent; }"));
    auto grid = std::make_unique<QWidget>();
    grid->setObjectName(QStringLiteral("collectionOption"));
    m_collectionOption = grid.get();
    scroll->setWidget(grid.release());
    maskLayout->addWidget(scroll.release());
    maskLayout.release();
    m_maskView = mask.get();
    bodyLayout->addWidget(mask.release());
    m_containerView = body;
}

// Shared records are looked for at every appearance, not only the first, so files shared while
// another screen was on top are found on return.
void InputViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    takeSharedFile();
}

void InputViewController::onSetting()
{
    if (navigationController())
        navigationController()->pushViewController(ScreenRoutes::settings(m_container), true);
}

void InputViewController::didSelectOption(FileSelectionOption option)
{
    switch (option) {
    case FileSelectionOption::anotherApp:
        openSupportPage({SupportPage::Kind::anotherApp, {}}, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Open From Another App"));
        break;
    case FileSelectionOption::url:
        openSupportPage({SupportPage::Kind::convertFromWeb, {}}, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Open From Url"));
        break;
    case FileSelectionOption::computer:
        openSupportPage({SupportPage::Kind::fromComputer, {}}, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Open From a Computer"));
        break;
    case FileSelectionOption::photos:
        m_mediaPicker->present();
        break;
    case FileSelectionOption::music:
        m_audioPicker->present();
        break;
    case FileSelectionOption::files:
        m_documentPicker->present();
        break;
    case FileSelectionOption::history:
        if (navigationController())
            navigationController()->pushViewController(ScreenRoutes::history(m_container), true);
        break;
    // InputDataSource hides this option, so no cell leads here; the case keeps the switch
    // complete.
    case FileSelectionOption::help:
        break;
    }
}

// Logging is skipped when no event manager was resolved. Callers log before validation, so files
// refused later are counted too.
void InputViewController::logPicked(const QString& source, const QUrl& url)
{
    if (m_eventManager) {
        m_eventManager->logEvent(QString::fromLatin1(AnalyticsEvents::filePicked),
                                 {{QStringLiteral("source"), source},
                                  {QStringLiteral("file_extension"), FileName::of(url).extension}});
    }
}

void InputViewController::didPickFile(const QUrl& url, const QString& source)
{
    logPicked(source, url);
    buildAndValidate(url, true);
}

void InputViewController::didPickFiles(const QList<QUrl>& urls, const QString& source)
{
    std::vector<std::pair<QUrl, bool>> picked;
    for (const QUrl& url : urls) {
        logPicked(source, url);
        picked.emplace_back(url, true);
    }
    buildAndValidateAll(picked);
}

void InputViewController::buildAndValidate(const QUrl& url, bool isLocalFile)
{
    // The validator was built with this screen as its delegate, so the outcome arrives in the
    // validation callbacks, not as a return value.
    m_converValidator->validate(makeFile(url, isLocalFile), {ConverValidatorType::versionLimit, ConverValidatorType::sizeLimit});
}

// A single file goes through the full validator. For several, the version rule is checked once,
// with the first file standing for the batch, and the size rule is applied file by file so that
// one large file doesn't stop the rest.
void InputViewController::buildAndValidateAll(const std::vector<std::pair<QUrl, bool>>& picked)
{
    if (picked.size() == 1) {
        buildAndValidate(picked.front().first, picked.front().second);
        return;
    }
    if (picked.empty() ||
        !m_converValidator->check(makeFile(picked.front().first, picked.front().second), ConverValidatorType::versionLimit))
        return;
    const qint64 limit = AppSetting().filesizeLimitPremium();
    std::vector<std::shared_ptr<File>> files;
    int tooLarge = 0;
    for (const auto& [url, isLocalFile] : picked) {
        // The limit itself is allowed: with a limit of 100, a size of 100 stays and 101 is left
        // out.
        if (LocalFileManager::fileSizeInMegabytes(url) <= limit)
            files.push_back(makeFile(url, isLocalFile));
        else
            ++tooLarge;
    }
    if (tooLarge > 0) {
        showError(Localization::text("%n files left out: each is larger than the limit of %1.", nullptr, tooLarge)
                      .arg(ConverValidator::sizeLimitText(limit)));
    }
    // Leaving files out can reduce a batch to one, which then gets the single output screen. Both
    // rules have been checked by now, so the validator isn't run again. If nothing is left, the
    // screen stays.
    if (files.size() == 1)
        validationDidPass(files.front());
    else if (!files.empty() && navigationController())
        navigationController()->pushViewController(ScreenRoutes::batchOutput(m_container, std::move(files)), true);
}

void InputViewController::takeSharedFile()
{
    const std::vector<ShareObject> records = ShareFileManager::loadSharedObjects();
    if (records.empty())
        return;
    // All records are checked before any is copied. One bad URL therefore postpones the whole set,
    // and the retry can't store a second copy of its good files.
    for (const ShareObject& record : records) {
        if (record.urlString.isEmpty() || !QUrl(record.urlString, QUrl::StrictMode).isValid())
            return; // stays pending: tried again at the next appearance
    }
    std::vector<std::pair<QUrl, bool>> copies;
    for (const ShareObject& record : records) {
        const QUrl url(record.urlString, QUrl::StrictMode);
        // The query is dropped only to derive the name; the copy still reads from the full URL,
        // which may need it.
        const QUrl plain = url.adjusted(QUrl::RemoveQuery);
        const FileName name = FileName::of(plain.isValid() ? plain : url);
        if (const std::optional<QUrl> copied = LocalFileManager::copyToImported(url, name.base, name.extension)) {
            logPicked(QStringLiteral("share_extension"), *copied);
            // The record's own flag is carried along, whereas files from the pickers are always
            // marked as local.
            copies.emplace_back(*copied, record.isLocalUrl);
        }
    }
    // The records are cleared before validation, which may push a screen; otherwise coming back
    // here would take the same files again.
    ShareFileManager::clearSharedObjects(records);
    buildAndValidateAll(copies);
}

void InputViewController::validationDidPass(const std::shared_ptr<File>& file)
{
    if (navigationController())
        navigationController()->pushViewController(ScreenRoutes::output(m_container, file), true);
}

void InputViewController::validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>& file)
{
    // Only the type rule leads to a screen, shown without animation; for other rules nothing is
    // pushed here.
    if (rule == ConverValidatorType::typeLimit && navigationController())
        navigationController()->pushViewController(ScreenRoutes::convert(m_container, file, ConvertingState::unconvertable), false);
}

// The result tells dropEvent() whether to accept the drop. It is true once files are handed to the
// picker, before their copies are reported.
bool InputViewController::takeFiles(const QMimeData& dropped)
{
    const QList<QUrl> files = localFiles(dropped);
    if (files.isEmpty())
        return false;
    m_documentPicker->takeAll(files);
    return true;
}

void InputViewController::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the later drop only if the drag was accepted on entry, so the same file test is
    // made here and again in takeFiles().
    if (!localFiles(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void InputViewController::dropEvent(QDropEvent* event)
{
    if (takeFiles(*event->mimeData()))
        event->acceptProposedAction();
}

} // namespace vellumin
