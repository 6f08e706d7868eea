/*
 * Gives screen tests a notification centre that logs its calls as strings in order, and a shown
 * window with a navigation stack to push screens on.
 */
#pragma once

#include "tests/support/RecordedEvents.h"
#include "app/core/ServiceContainer.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QTest>

#include <memory>
#include <utility>
#include <vector>

// Notification requests, recorded; permission is granted at once.
struct RecordedNotifications : platform::NotificationCenter {
    QStringList calls;
    // Only the body is kept: a request with body "Done" is logged as "add Done".
    void add(const platform::NotificationRequest& request) override { calls << QStringLiteral("add ") + request.body; }
    void removeAllPendingNotificationRequests() override { calls << QStringLiteral("removeAll"); }
    void requestAuthorization(std::function<void(bool)> completion) override
    {
        calls << QStringLiteral("authorize");
        // Runs before requestAuthorization returns, so the caller must be ready for the answer
        // during its own call.
        completion(true);
    }
};

// A window with a navigation stack whose root is an empty screen, as the input screen would be.
struct ScreenWindow {
    std::unique_ptr<platform::ui::Window> window = std::make_unique<platform::ui::Window>();
    // Not owned: the window holds the stack.
    platform::ui::NavigationController* navigation = nullptr;

    ScreenWindow()
    {
        auto root = std::make_unique<platform::ui::ViewController>();
        root->setObjectName(QStringLiteral("InputViewController"));
        auto stack = std::make_unique<platform::ui::NavigationController>(std::move(root));
        // Taken before the move below, which leaves stack null.
        navigation = stack.get();
        window->setRootViewController(std::move(stack));
        window->makeKeyAndVisible();
        (void)QTest::qWaitForWindowExposed(window.get());
    }
    QString topName() const { return navigation->topViewController()->objectName(); }
};
