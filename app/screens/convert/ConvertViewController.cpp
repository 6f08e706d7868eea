/*
 * Takes one file through its conversion and shows each stage. Loading builds the widgets and then
 * starts a manager, whose events come back through the bridge into the handlers here; these update
 * m_state and the widgets, mostly by way of refresh. A failed local attempt is retried on the
 * server, while a final outcome is recorded, announced if the window is inactive and, on success,
 * followed by the complete screen. m_state and m_finished together tell whether a job still runs,
 * which the close, home, quit and destructor paths depend on.
 */
#include "app/screens/convert/ConvertViewController.h"

#include "app/core/BackgroundPlayer.h"
#include "app/core/ConvertStatus.h"
#include "app/core/EventManager.h"
#include "app/core/LanguageTables.h"
#include "app/core/Localization.h"
#include "app/core/NotificationManager.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConversionRecorder.h"
#include "app/engine/ConvertManager.h"
#include "app/screens/complete/CompleteViewController.h"
#include "app/screens/components/GradientButton.h"
#include "app/screens/components/StrokedButton.h"
#include "app/screens/convert/ConvertingProgress.h"
#include "app/screens/convert/ConvertingProgressSlider.h"
#include "app/screens/convert/QuitGuard.h"
#include "app/screens/settings/SupportHelper.h"
#include "app/storage/LocalFileManager.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/SleepInhibitor.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace vellumin {

using namespace platform::ui;

namespace {

// Holds text keys, not finished texts: they are looked up through Localization when shown, so the
// table itself does not depend on the language. The image is an asset name and is not translated.
struct StateLook {
    const char* title;
    const char* details;
    const char* statusTitle;
    const char* image;
};

StateLook lookOf(ConvertingState state)
{
    switch (state) {
    case ConvertingState::uploading: return {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting your file"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Uploading"), "cloud_graphic"};
    case ConvertingState::convert: return {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting your file"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting"), "convert_graphic"};
    case ConvertingState::download: return {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting your file"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Downloading"), "download_graphic"};
    case ConvertingState::error: return {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Error"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Error converting your file"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Error converting file"), "error_graphic"};
    case ConvertingState::unconvertable:
        return {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Unconvertable"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "This conversion is not possible."), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Unconvertable"), "error_graphic"};
    case ConvertingState::localConverting: return {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "%@ to %@"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converting"), "convert_graphic"};
    case ConvertingState::errorLocalConverting:
        return {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Error"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Error converting your file"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Error converting file"), "error_graphic"};
    }
    // Reached only by a value outside the enumeration. Empty strings keep the callers, which pass
    // these pointers on, from receiving null.
    return {"", "", "", ""};
}

// States in which no job is under way. isConverting relies on this, so a new failure state has to
// be added here as well as in lookOf and refresh.
bool isErrorLike(ConvertingState state)
{
    return state == ConvertingState::error || state == ConvertingState::errorLocalConverting ||
           state == ConvertingState::unconvertable;
}

// The localized text with each "%@" taken in turn from the values.
QString fill(const char* key, const QStringList& values)
{
    QString text = Localization::text(key);
    // Each pass replaces the first placeholder still left: "%@ to %@" with PDF and DOCX becomes
    // "PDF to %@", then "PDF to DOCX". Surplus values are ignored, and placeholders without a
    // value stay in the text.
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"));
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

// The parent owns the returned label; the unique_ptr only holds it while it is being set up.
QLabel* makeLabel(QWidget* parent, const QString& name, const QFont& font, const QColor& color, const QString& text = {})
{
    auto label = std::make_unique<QLabel>(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    Palette::setTextColor(label.get(), color);
    return label.release();
}

} // namespace

// Hands the manager's events to the screen while it lives; the manager holds it weakly.
class ConvertViewController::Bridge : public ConvertManagerProtocol {
public:
    explicit Bridge(ConvertViewController* screen) : m_screen(screen) {}
    void didChangeState(ConvertingState state) override { if (m_screen) m_screen->didChangeState(state); }
    void didUpdateUploadProgress(double percent) override { if (m_screen) m_screen->didUpdateUploadProgress(percent); }
    void didUpdateProgress(double percent) override { if (m_screen) m_screen->didUpdateProgress(percent); }
    void didUpdateStatus() override { if (m_screen) m_screen->didUpdateStatus(); }
    void didFailConversion(const std::optional<QString>& message) override
    {
        if (m_screen)
            m_screen->didFailConversion(message);
    }
    void didCompleteConversion(const QUrl& file, bool isLocal) override
    {
        if (m_screen)
            m_screen->didCompleteConversion(file, isLocal);
    }

private:
    // Turns null when the screen is destroyed, so an event that arrives late is dropped by the
    // checks above instead of reaching a dead object.
    QPointer<ConvertViewController> m_screen;
};

ConvertViewController::ConvertViewController(ServiceContainer& container, std::shared_ptr<File> file, ConvertingState state)
    : m_container(container)
    , m_file(std::move(file))
    , m_state(state)
    , m_eventManager(container.resolve<EventManagerProtocol>())
    , m_notifications(container.resolve<platform::NotificationCenter>())
    , m_bridge(std::make_shared<Bridge>(this))
    , m_screenOn(std::make_unique<platform::SleepInhibitor>(platform::SleepInhibitor::Kind::screensaver,
                                                           QStringLiteral("Converting a file")))
{
    setObjectName(QStringLiteral("ConvertViewController"));
    m_backgroundPlayer = new BackgroundPlayer(&BackgroundPlayer::makeSilentLoop, this);
    m_isActive = [this] { return window() && window()->isActiveWindow(); };
    // Quitting through the guard takes the same path as the Close button, so the job is recorded
    // as cancelled and the manager told to stop before the screen goes.
    m_quitGuard = new QuitGuard(*this, [this] { return isConverting(); }, [this] { onCloseButton(); });
}

ConvertViewController::~ConvertViewController()
{
    // However the screen goes, a job it still runs is stopped and recorded, never left to finish unseen.
    if (isConverting())
        stopConversion();
    // Released after stopConversion, which still talks to the manager. The screen's own reference
    // goes here, before the remaining members are destroyed.
    m_bridge.reset();
}

bool ConvertViewController::keepsScreenOn() const
{
    // The hold object doubles as the flag: allowIdle resets the pointer, and from then on this
    // answers false.
    return m_screenOn != nullptr;
}

bool ConvertViewController::isConverting() const
{
    // Needs a manager, no outcome yet and a state that is not a failure. A file that opens as
    // unconvertable has no manager, so it never counts as running and can be closed without
    // cancelling anything.
    return m_manager && !m_finished && !isErrorLike(m_state);
}

void ConvertViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QPushButton* close = makeBarButton(QStringLiteral("close_icon"), QStringLiteral("cap_convert_close"), Localization::text("Close"));
    connect(close, &QPushButton::clicked, this, &ConvertViewController::onCloseButton);
    navigationItem().setLeftBarItem(close);
    // Must come before startManager, because the manager's events write straight into the labels
    // and progress views created here, without null checks.
    buildView();

    m_backgroundPlayer->enabled = true;
    m_screenOn->hold();
    // An unconvertable file gets no manager and no permission request; refresh then shows the
    // error page at once. Its history entry is written later, when stopConversion finds the state
    // unchanged.
    if (m_state != ConvertingState::unconvertable) {
        startManager(false);
        requestNotificationPermission();
    }
    // Drawn after the start, so the page shows whatever state m_state holds by then.
    refresh();
    m_quitGuard->watch();
}

void ConvertViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    m_quitGuard->watch();
}

void ConvertViewController::buildView()
{
    QVBoxLayout* bodyLayout = buildContentPanel(
        QMargins(24, 32, 24, 24),
        {ScreenHeading::Style::centred, Localization::text("Converting"), Localization::text("Converting your file")});
    QWidget* body = bodyLayout->parentWidget();
    // The panel creates the two heading labels. They are kept because refresh rewrites them for
    // local conversions and errors, and onStartServerConversion sets them back.
    m_titleLabel = headingTitleLabel();
    m_detailsLabel = headingDetailsLabel();
    bodyLayout->setSpacing(12);

    // Everything but the buttons scrolls when the window is too small to hold it.
    QVBoxLayout* pageLayout = addScrollingPart(bodyLayout);
    QWidget* page = pageLayout->parentWidget();
    pageLayout->setSpacing(12);
    m_progressView = new ConvertingProgress(page);
    pageLayout->addWidget(m_progressView, 0, Qt::AlignHCenter);
    pageLayout->addSpacing(12);
    m_statusTitleLabel = makeLabel(page, QStringLiteral("statusTitleLabel"), Fonts::bold(20), Palette::darkText());
    m_statusDetailsLabel = makeLabel(page, QStringLiteral("statusDetailsLabel"), Fonts::regular(14),
                                     Palette::secondaryText(), Localization::text("Your file will be ready shortly"));
    pageLayout->addWidget(m_statusTitleLabel);
    pageLayout->addWidget(m_statusDetailsLabel);

    m_statusContainer = new QWidget(page);
    m_statusContainer->setObjectName(QStringLiteral("statusContainer"));
    auto statusLayout = std::make_unique<QVBoxLayout>(m_statusContainer);
    statusLayout->setContentsMargins(40, 8, 40, 8);
    m_statusProgress = new ConvertingProgressSlider(m_statusContainer);
    statusLayout->addWidget(m_statusProgress);
    // The container has owned the layout since its construction, so the unique_ptr must let go
    // here or the layout would be deleted twice.
    statusLayout.release();
    pageLayout->addWidget(m_statusContainer);

    // A hidden container of one note in small secondary text.
    const auto addNote = [page, pageLayout](const QString& name, const QString& labelName, const QString& text) {
        auto container = std::make_unique<QWidget>(page);
        container->setObjectName(name);
        auto layout = std::make_unique<QVBoxLayout>(container.get());
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* label = makeLabel(container.get(), labelName, Fonts::regular(14), Palette::secondaryText(), text);
        layout->addWidget(label);
        layout.release();
        container->hide();
        QWidget* made = container.release();
        pageLayout->addWidget(made);
        // Returns the container together with its label: refresh shows or hides the container,
        // while the label's text can be replaced on its own, as happens with failure messages.
        return std::pair{made, label};
    };
    std::tie(m_localConvertingContainer, m_localConvertingLabel) =
        addNote(QStringLiteral("localConvertingContainer"), QStringLiteral("localConvertingLabel"),
                Localization::text("This file is being converted locally on your device."));
    std::tie(m_errorContainer, m_errorDescriptionLabel) =
        addNote(QStringLiteral("errorContainer"), QStringLiteral("errorDescriptionLabel"),
                Localization::text("This type of conversion is either impossible or not yet supported by the app. Please "
                                   "try a different input file or output type."));
    // Failure messages from the manager are put into this label. Plain text keeps characters such
    // as "<" visible instead of having them read as markup.
    m_errorDescriptionLabel->setTextFormat(Qt::PlainText);

    m_moreInfoButton = new QPushButton(page);
    m_moreInfoButton->setObjectName(QStringLiteral("cap_convert_more_info"));
    m_moreInfoButton->setFlat(true);
    m_moreInfoButton->setCursor(Qt::PointingHandCursor);
    // Stays hidden until refresh meets a failure state, which also gives the button its text and
    // link look.
    m_moreInfoButton->hide();
    connect(m_moreInfoButton, &QPushButton::clicked, this, &ConvertViewController::onReadMore);
    pageLayout->addWidget(m_moreInfoButton, 0, Qt::AlignHCenter);
    pageLayout->addStretch();

    m_disclimerLabel = addPrivacyDisclaimer(pageLayout, 12);

    auto buttons = std::make_unique<QHBoxLayout>();
    buttons->setSpacing(12);
    m_homeButton = new StrokedButton(body);
    m_homeButton->setObjectName(QStringLiteral("cap_convert_home"));
    m_homeButton->setAccessibleName(Localization::text("Home"));
    m_homeButton->setToolTip(Localization::text("Home"));
    m_homeButton->setIcon(ImageAsset::icon(QStringLiteral("home_icon"), Palette::accent()));
    m_homeButton->setIconSize(QSize(24, 24));
    m_homeButton->setFixedWidth(72);
    connect(m_homeButton, &QPushButton::clicked, this, &ConvertViewController::onHomeButton);
    m_helpButton = new GradientButton(Localization::text("Help & Support"), body);
    m_helpButton->setObjectName(QStringLiteral("cap_convert_help"));
    // The base class takes a font set from outside as the new designed size, so titles that are
    // too long are shrunk from 18 rather than from its own default of 17.
    m_helpButton->setFont(Fonts::bold(18));
    connect(m_helpButton, &QPushButton::clicked, this, &ConvertViewController::onHelp);
    buttons->addWidget(m_homeButton);
    buttons->addWidget(m_helpButton, 1);
    bodyLayout->addLayout(buttons.release());

}

QString ConvertViewController::statusTitle() const
{
    return Localization::text(lookOf(m_state).statusTitle);
}

// Values above 100 are capped, so 130 is shown as 100. At zero or below, the activity indicator
// stays visible and the title carries no number, as there is no measurable progress yet; above
// zero the indicator goes and the percentage follows the title.
void ConvertViewController::showProgress(double percent)
{
    const double p = std::min(percent, 100.0);
    m_progressView->setActivityVisible(!(p > 0));
    m_progressView->setProgress(p);
    if (!(p > 0)) {
        m_statusTitleLabel->setText(statusTitle());
        return;
    }
    m_statusTitleLabel->setText(statusTitle() + QLatin1Char(' ') + LanguageTables::percent(p));
}

QString ConvertViewController::errorStatusText() const
{
    // The result is shown as rich text, so the type names are escaped before they are wrapped in
    // bold tags.
    const auto bold = [](const QString& text) { return QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()); };
    const QString input = bold(m_file->inputType.type.toUpper());
    QString text;
    // Without an output type only the input can be named. With one, the state decides the wording:
    // a PDF to DOCX job reads "We do not support PDF to DOCX conversions." when unconvertable, and
    // "Your PDF to DOCX conversion failed" otherwise.
    if (!m_file->outputType)
        text = fill(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "We do not support %@ conversions"), {input});
    else if (m_state == ConvertingState::unconvertable)
        text = fill(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "We do not support %@ to %@ conversions."), {input, bold(m_file->outputType->type.toUpper())});
    else
        text = fill(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Your %@ to %@ conversion failed"), {input, bold(m_file->outputType->type.toUpper())});
    return text;
}

// Redraws the page from m_state. It first puts back the normal look with no progress, then lets
// the state's branch change what differs. The three server states only move the step marker: they
// do not undo what the local or error branches showed or hid, so a caller that leaves one of those
// must restore the widgets itself.
void ConvertViewController::refresh()
{
    m_progressView->setNormalLook();
    m_progressView->setProgress(0, 1000);
    m_progressView->setActivityVisible(true);
    m_statusTitleLabel->setText(statusTitle());
    const StateLook look = lookOf(m_state);
    switch (m_state) {
    case ConvertingState::uploading: m_statusProgress->markStep(1); break;
    case ConvertingState::convert: m_statusProgress->markStep(2); break;
    case ConvertingState::download: m_statusProgress->markStep(3); break;
    case ConvertingState::localConverting:
        m_titleLabel->setText(Localization::text("Converting"));
        m_detailsLabel->setText(fill(look.details, {m_file->inputType.type.toUpper(),
                                                    m_file->outputType ? m_file->outputType->type.toUpper() : QString()}));
        m_statusContainer->hide();
        m_localConvertingContainer->show();
        break;
    case ConvertingState::error:
    case ConvertingState::errorLocalConverting:
    case ConvertingState::unconvertable: {
        m_titleLabel->setText(Localization::text(look.title));
        m_detailsLabel->setText(Localization::text(look.details));
        // errorStatusText returns markup, so the format is switched before the text is set.
        m_statusDetailsLabel->setTextFormat(Qt::RichText);
        m_statusDetailsLabel->setText(errorStatusText());
        m_moreInfoButton->setText(fill(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "More Info about %@ files"), {m_file->inputType.type.toUpper()}));
        QFont font = Fonts::bold(16);
        font.setUnderline(true);
        m_moreInfoButton->setFont(font);
        m_moreInfoButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                            .arg(Palette::linkBlue().name()));
        m_moreInfoButton->show();
        m_localConvertingContainer->hide();
        m_statusContainer->hide();
        m_errorContainer->show();
        // Overrides the normal look applied at the top of this method, so it has to stay after it.
        m_progressView->setFailedLook();
        break;
    }
    }
    m_progressView->setStatusImage(QString::fromLatin1(look.image));
}

// Called at load with false and again with true when a local attempt has failed. The second call
// puts a new manager in m_manager, while the bridge is shared by both, so events arrive in the
// same handlers.
void ConvertViewController::startManager(bool forceServer)
{
    m_manager = ConvertManager::create(*m_file, m_bridge, m_container);
    m_manager->startConversion(forceServer);
}

void ConvertViewController::requestNotificationPermission()
{
    // The answer is ignored here. notifyIfInactive asks again when there is something to announce
    // and uses the answer given then.
    if (m_notifications)
        m_notifications->requestAuthorization([](bool) {});
}

void ConvertViewController::notifyIfInactive(const QString& body)
{
    // Does nothing without a notification centre or while the window is active. If no activity
    // check is set, the window counts as inactive and the notification goes out.
    if (!m_notifications || (m_isActive && m_isActive()))
        return;
    m_notifications->removeAllPendingNotificationRequests();
    // The answer may arrive after the screen is gone, so the callback holds the centre weakly and
    // its own copy of the text, and does not touch the screen.
    std::weak_ptr<platform::NotificationCenter> center = m_notifications;
    m_notifications->requestAuthorization([center, body](bool granted) {
        if (const auto notifications = center.lock())
            NotificationManager::scheduleNotification(granted, body, *notifications);
    });
}

// Failures, successes and cancellations pass through here on their way to the history. It also
// switches the background player off, so a caller whose job goes on must switch it back on
// afterwards.
void ConvertViewController::record(ConvertStatus status, const std::optional<QString>& error, bool onDevice)
{
    m_backgroundPlayer->enabled = false;
    // Nothing is left to keep going once the outcome is known.
    m_backgroundPlayer->didBecomeActiveNotification();
    ConversionRecorder::record(m_eventManager.get(), *m_file, status, error, onDevice);
}

void ConvertViewController::allowIdle()
{
    // The null check lets a second call pass harmlessly, for instance when the screen is closed
    // after a completed conversion.
    if (m_screenOn)
        m_screenOn->release();
    m_screenOn.reset();
}

void ConvertViewController::didChangeState(ConvertingState state)
{
    m_state = state;
    m_progressView->setNormalLook();
    refresh();
}

void ConvertViewController::didUpdateUploadProgress(double percent)
{
    // A finished upload moves the page to the converting step by itself, without waiting for a
    // state event. An upload at 40 keeps the uploading title with its percentage; at 100 the title
    // changes and the progress starts again from zero.
    if (percent >= 100) {
        m_state = ConvertingState::convert;
        m_progressView->setNormalLook();
        refresh();
        return;
    }
    showProgress(percent);
}

void ConvertViewController::didUpdateProgress(double percent)
{
    showProgress(percent);
}

void ConvertViewController::didUpdateStatus()
{
    // Writes the bare title, which drops a percentage shown before until the next progress event
    // adds it again.
    m_statusTitleLabel->setText(statusTitle());
}

// Reverses by hand what the local branch of refresh did: heading texts, step bar and notes. The
// refresh below, now in the uploading state, only marks the first step and would leave the local
// note on screen. The page is put right before the manager starts, so its first events meet the
// new state.
void ConvertViewController::onStartServerConversion()
{
    m_state = ConvertingState::uploading;
    m_titleLabel->setText(Localization::text("Converting"));
    m_detailsLabel->setText(Localization::text("Converting your file"));
    m_statusContainer->show();
    m_localConvertingContainer->hide();
    m_errorContainer->hide();
    m_moreInfoButton->hide();
    m_progressView->setNormalLook();
    refresh();
    startManager(true);
    requestNotificationPermission();
}

void ConvertViewController::didFailConversion(const std::optional<QString>& message)
{
    // Read before anything else, because onStartServerConversion changes m_state to uploading and
    // the later test could no longer tell that this was a local attempt.
    const bool restart = m_state == ConvertingState::localConverting;
    if (restart) {
        onStartServerConversion();
    } else {
        m_state = ConvertingState::error;
        m_errorDescriptionLabel->setText(message.value_or(QString()));
        refresh();
    }
    // Runs for the failed local attempt as well, and after the restart has begun. It switches the
    // background player off, which is why the restart branch below switches it on again.
    record(ConvertStatus::failed, message, false);
    if (restart) {
        // The server attempt is the same conversion: it keeps going in the background too.
        m_backgroundPlayer->enabled = true;
        return;
    }
    // Not reached on a restart, so isConverting stays true during the server attempt and closing
    // still cancels it.
    m_finished = true;
    notifyIfInactive(message.value_or(QString()));
}

void ConvertViewController::didCompleteConversion(const QUrl& url, bool isLocal)
{
    // Set before the result is placed, so that from here on isConverting answers false and a later
    // close neither records a cancellation nor overwrites the outcome.
    m_finished = true;
    allowIdle();
    // A ZIP result counts as done only once it is unpacked into Output.
    const std::optional<QUrl> placed = ConversionRecorder::placeResult(url);
    // Handled as a failure although the conversion itself ended well: the page turns to the error
    // look, the history gets a failed entry with the unpacking message, and no complete screen is
    // pushed.
    if (!placed) {
        const QString error = ConversionRecorder::unpackFailure();
        m_state = ConvertingState::error;
        m_errorDescriptionLabel->setText(error);
        refresh();
        record(ConvertStatus::failed, error, isLocal);
        notifyIfInactive(error);
        LocalFileManager::clearTemporaryFolder();
        return;
    }
    record(ConvertStatus::success, std::nullopt, isLocal);
    notifyIfInactive(Localization::text("Conversion Done!"));
    if (NavigationController* navigation = navigationController()) {
        // Only a ZIP result passes its unpacked folder on; for other files the complete screen
        // receives the URL alone.
        const std::optional<QUrl> folder = ConversionRecorder::isZip(url) ? placed : std::nullopt;
        navigation->pushViewController(std::make_unique<CompleteViewController>(m_container, m_file, url, folder), true);
    }
    LocalFileManager::clearTemporaryFolder();
}

// Ends the job from whatever point it has reached. The order matters: the history entry is written
// while m_finished is still false, then the flag is set so that a second call adds no further
// entry, and the manager is told last. After a failure or a completed conversion the entry already
// exists, so only the hold is released and the manager cancelled.
void ConvertViewController::stopConversion()
{
    allowIdle();
    if (!m_finished) {
        // An unconvertable file was never started, so it is recorded as such and not as cancelled
        // by the person.
        if (m_state == ConvertingState::unconvertable)
            record(ConvertStatus::unconvertable, std::nullopt, false);
        else
            record(ConvertStatus::canceled, std::nullopt, false);
    }
    m_finished = true;
    if (m_manager)
        m_manager->cancelConversion(m_state);
}

void ConvertViewController::onCloseButton()
{
    // Stopping comes before the pop, which can destroy this screen; nothing may use its members
    // afterwards.
    stopConversion();
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(false);
}

void ConvertViewController::onHomeButton()
{
    // A job left running would land in Output with no history entry: Home stops it as Close does.
    if (isConverting()) {
        // onCloseButton already leaves the screen, so the return keeps the pop below from running
        // a second time, possibly on a destroyed object.
        onCloseButton();
        return;
    }
    allowIdle();
    m_finished = true;
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(false);
}

void ConvertViewController::onHelp()
{
    presentHelpSheet(QStringLiteral("convert"), m_helpButton);
}

void ConvertViewController::onReadMore()
{
    // Opens the support page for the input type, the same type the button's own text names; the
    // output type plays no part.
    SupportHelper::openSupportPage(SupportPage::fileExtension(m_file->inputType.type));
}

} // namespace vellumin
