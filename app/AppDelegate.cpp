/*
 * Brings up the window and turns URLs into records in the shared container, which a fresh input
 * screen then takes. openUrl and openMessage both end in openUrls, which drops refused URLs,
 * stores the rest either at once or on a pool thread, and passes on to handOver. handOver rebuilds
 * the screens, or asks first while a conversion runs. didFinishLaunching has to come first,
 * because it creates the window. m_copying and m_window belong to the main thread; the pool thread
 * only copies files and posts the outcome back.
 */
#include "app/AppDelegate.h"

#include "app/AppLaunch.h"
#include "app/core/Localization.h"
#include "app/screens/BaseViewController.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/convert/BatchConvertViewController.h"
#include "app/screens/convert/ConvertViewController.h"
#include "app/screens/input/PickedFileCopy.h"
#include "handoff/ShareFileManager.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/MainThread.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace vellumin {

using namespace std::chrono_literals;

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching()
{
    AppLaunch::startServices(m_container);
    // Registered here and not in startServices, which the command line shares. It has to precede
    // showInputScreen, which builds the screen from this container.
    m_container.registerInstance<platform::NotificationCenter>(std::make_shared<platform::DesktopNotifications>());
    platform::ui::ProgressOverlay::setDefaultMaskType(platform::ui::ProgressOverlay::MaskType::gradient);
    platform::ui::ProgressOverlay::setMaximumDismissTimeInterval(2s);
    AppLaunch::ensureFolders();
    // showInputScreen uses m_window without a check, so the window must exist before that call.
    m_window = std::make_unique<platform::ui::Window>(platform::AppPaths::home() + QStringLiteral("/window.ini"));
    showInputScreen();
    return true;
}

bool AppDelegate::openUrl(const QUrl& url)
{
    return openUrls({url});
}

void AppDelegate::openMessage(const QString& text)
{
    QList<QUrl> urls;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        urls << QUrl::fromEncoded(part.toUtf8(), QUrl::TolerantMode);
    if (urls.isEmpty())
        m_window->makeKeyAndVisible();
    else
        openUrls(urls);
}

bool AppDelegate::openUrls(const QList<QUrl>& urls)
{
    QList<QUrl> taken;
    bool large = false;
    // The app's own address (a share's last step) shows whatever the share left pending.
    const bool appAddress = std::any_of(urls.begin(), urls.end(), &ShareFileManager::isAppAddress);
    for (const QUrl& url : urls) {
        platform::Console::line(QStringLiteral("Opened by ") + url.toString());
        // A refused URL is reported and skipped, so the others of the same batch still open.
        if (const auto refusal = ShareFileManager::handOverRefusal(url)) {
            AppLaunch::reportRefusedHandOver(*refusal);
            continue;
        }
        if (ShareFileManager::isAppAddress(url))
            continue;
        // One large file sends the whole batch to the pool thread. QFileInfo gives size 0 for a
        // missing file, so that alone never makes a batch large.
        large = large || (url.isLocalFile() && QFileInfo(url.toLocalFile()).size() >= PickedFileCopy::kBusyThresholdBytes);
        taken << url;
    }
    // Nothing to store: the app's own address still leads to handOver, whereas a batch of refused
    // URLs merely raises the window and returns false.
    if (taken.isEmpty()) {
        if (appAddress && m_window)
            handOver();
        else if (m_window)
            m_window->makeKeyAndVisible();
        return appAddress;
    }
    // Without a window there is no overlay to wait behind, so even a large batch is then copied
    // here and blocks the caller.
    if (!m_window || !large) {
        bool stored = false;
        for (const QUrl& url : taken) {
            if (AppLaunch::storeHandedOverUrl(url))
                stored = true;
            else
                reportFailedCopy(url); // the screens stay as they are for this one
        }
        // One stored file is enough: if one of three fails, it is reported and the other two still
        // open together.
        if ((stored || appAddress) && m_window)
            handOver();
        return stored || appAddress;
    }
    // Files of gigabytes copy for a while: the window stays responsive behind the busy overlay.
    m_window->makeKeyAndVisible();
    platform::ui::ProgressOverlay::showBusy();
    // Counts batches, not files. With two large batches under way, the first to finish leaves 1
    // and its handOver returns early; the second brings the count to 0, and its handOver can show
    // the records of both.
    ++m_copying;
    // The delegate owns the window, so a null pointer in the posted step means the delegate may be
    // gone too. That is why the step tests it before touching any member.
    QPointer<platform::ui::Window> window = m_window.get();
    QThreadPool::globalInstance()->start([this, taken, window] {
        std::vector<std::pair<QUrl, std::optional<QUrl>>> stored;
        for (const QUrl& url : taken)
            stored.emplace_back(url, ShareFileManager::storeInSharedContainer(url));
        // Records are appended back on the main thread and only after every copy of the batch has
        // been tried, so handOver runs once per batch.
        platform::MainThread::post([this, stored, window] {
            if (!window)
                return; // the application is closing
            --m_copying;
            platform::ui::ProgressOverlay::dismiss();
            bool any = false;
            for (const auto& [url, copy] : stored) {
                if (!copy) {
                    reportFailedCopy(url);
                    continue;
                }
                ShareFileManager::appendSharedObject(ShareObject{true, QString::fromUtf8(copy->toEncoded())});
                any = true;
            }
            if (any)
                handOver();
        });
    });
    // The copies are still running at this point: true means the batch was taken on, and later
    // failures reach the user through reportFailedCopy.
    return true;
}

void AppDelegate::reportFailedCopy(const QUrl& url)
{
    AppLaunch::reportRefusedHandOver(
        QStringLiteral("“%1” could not be copied; nothing was opened.").arg(url.toDisplayString(QUrl::PreferLocalFile)));
    if (m_window)
        m_window->makeKeyAndVisible();
}

void AppDelegate::handOver()
{
    // Records stored meanwhile stay pending, so a small file opened during a large copy does not
    // rebuild the screens under it.
    if (m_copying > 0)
        return;
    BaseViewController* converting = runningConversion();
    if (!converting) {
        showInputScreen();
        return;
    }
    m_window->makeKeyAndVisible();
    // The app's own address alone hands nothing over: nothing to stop the conversion for.
    if (ShareFileManager::loadSharedObjects().empty())
        return;
    // The screen may be destroyed while the question is open. The pointer then turns null, both
    // casts below fail, and only the input screen is shown.
    QPointer<BaseViewController> screen = converting;
    Alert alert;
    alert.title = Localization::text("A conversion is running");
    alert.message = Localization::text("Opening another file stops it.");
    // Kept: the record stays, and the input screen takes the file when it next appears.
    alert.actions.push_back({Localization::text("Keep Converting"), AlertAction::Style::cancel,
                             QStringLiteral("cap_convert_handover_keep"), {}});
    alert.actions.push_back({Localization::text("Stop and Open"), AlertAction::Style::destructive,
                             QStringLiteral("cap_convert_handover_stop"), [this, screen] {
                                 if (auto* one = qobject_cast<ConvertViewController*>(screen.data()))
                                     one->stopConversion();
                                 else if (auto* many = qobject_cast<BatchConvertViewController*>(screen.data()))
                                     many->stopConversion();
                                 showInputScreen();
                             }});
    converting->present(alert);
    // Once the conversion has ended on its own (its result or its error shows), there is nothing left to
    // stop: the question goes, and the file waits for the input screen as if kept.
    if (platform::ui::AlertController* question = platform::ui::AlertController::presented()) {
        // The question is the timer's parent, so the polling ends with it. Ownership is released
        // to that parent only once the connection is made.
        auto watch = std::make_unique<QTimer>(question);
        QObject::connect(watch.get(), &QTimer::timeout, question, [this, question] {
            if (!runningConversion())
                question->dismiss();
        });
        watch.release()->start(250);
    }
}

BaseViewController* AppDelegate::runningConversion() const
{
    const platform::ui::NavigationController* stack = m_window ? m_window->rootViewController() : nullptr;
    if (!stack)
        return nullptr;
    // Searches the whole stack and not just its top, since a converting screen may lie beneath
    // another one.
    for (platform::ui::ViewController* screen : stack->viewControllers()) {
        if (auto* convert = qobject_cast<ConvertViewController*>(screen); convert && convert->isConverting())
            return convert;
        if (auto* batch = qobject_cast<BatchConvertViewController*>(screen); batch && batch->isConverting())
            return batch;
    }
    return nullptr;
}

std::unique_ptr<platform::ui::ViewController> AppDelegate::makeInputScreen()
{
    return ScreenRoutes::input(m_container);
}

void AppDelegate::showInputScreen()
{
    m_window->setRootViewController(std::make_unique<platform::ui::NavigationController>(makeInputScreen()));
    m_window->makeKeyAndVisible();
}

} // namespace vellumin
