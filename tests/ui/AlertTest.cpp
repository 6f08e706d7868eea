/*
 * Drives alerts and action sheets in a real window with simulated keys and clicks, and checks
 * which action ran, where the focus went and when the alert closed. Each test builds an
 * AlertController, hands it over with present(), and then works on what
 * AlertController::presented() reports. Action handlers append to a shared list, so one comparison
 * shows both that the right action ran and that no other did. Deletion is checked through QPointer
 * after the deferred deletes have been delivered by hand.
 */
#include "platform/ui/Accessibility.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "tests/support/ScreenSweep.h"
#include "tests/support/Strings.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;

// The temporary home is set up before the window is made, so code that reads the environment finds
// the test's own folders.
class AlertTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        window = std::make_unique<Window>();
        // The window owns the button as its parent, so the unique_ptr lets go at once and opener
        // only points to it.
        opener = std::make_unique<QPushButton>(QStringLiteral("Sort"), window.get()).release();
        opener->setObjectName(QStringLiteral("cap_history_sort"));
        opener->setGeometry(300, 120, 100, 30);
        window->show();
        // Key events and focus checks need an active window, so the test stops here if it doesn't
        // become one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // What a person sees: the alert on screen once it has the keyboard.
    AlertController* shown()
    {
        // Returns null when no alert is up, so callers check the pointer before they use it.
        AlertController* alert = AlertController::presented();
        if (alert) {
            EXPECT_TRUE(alert->isVisible());
            EXPECT_EQ(alert->geometry(), window->rect()) << "covers the window";
        }
        return alert;
    }

    std::unique_ptr<Window> window;
    QPushButton* opener = nullptr;
    QStringList chosen;
};

TEST_F(AlertTest, TextFieldThenEnterRunsTheDefaultAction)
{
    auto alert = std::make_unique<AlertController>(QStringLiteral("Rename"), QStringLiteral("A new name"),
                                                   AlertController::Style::alert);
    QLineEdit* field = alert->addTextField(QStringLiteral("File name"), QStringLiteral("cap_rename_field"));
    alert->addAction({QStringLiteral("Cancel"), AlertController::ActionStyle::cancel, QStringLiteral("cap_rename_cancel"),
                      [this] { chosen << QStringLiteral("cancel"); }});
    // The text is read when the action runs, not when it is added, so it includes what is typed
    // later.
    alert->addAction({QStringLiteral("Save"), AlertController::ActionStyle::defaultStyle, QStringLiteral("cap_rename_save"),
                      [this, field] { chosen << QStringLiteral("save:") + field->text(); }});
    // Ownership passes on here: the alert deletes itself once answered, and a unique_ptr still
    // holding it would delete it a second time.
    alert.release()->present(window.get());

    AlertController* on = shown();
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(platform::ui::Accessibility::role(on), QAccessible::AlertMessage) << "a screen reader announces an alert";
    int behind = 0;
    QObject::connect(opener, &QPushButton::clicked, [&] { ++behind; });
    // Sent to the native window at (349, 134), so Qt picks the widget under that point as for a
    // real click. Clicking opener directly would bypass the alert and prove nothing.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, opener->geometry().center());
    EXPECT_EQ(behind, 0) << "the window behind takes no clicks";
    ASSERT_EQ(AlertController::presented(), on) << "a click beside an alert does not answer it";
    auto* input = on->findChild<QLineEdit*>(QStringLiteral("cap_rename_field"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->placeholderText(), QStringLiteral("File name"));
    EXPECT_TRUE(input->hasFocus());
    QTest::keyClicks(input, QStringLiteral("Holiday"));
    ScreenSweep::visit(window.get(), QStringLiteral("alert"), QStringLiteral("text_field"));
    // Return goes to the text field, not to the Save button, so this covers the way from the field
    // to the default action.
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(chosen, strings({"save:Holiday"}));
    EXPECT_EQ(AlertController::presented(), nullptr);
}

TEST_F(AlertTest, EscapeCancelsAndTabReachesEveryButton)
{
    auto alert = std::make_unique<AlertController>(QStringLiteral("Delete?"), QString(), AlertController::Style::alert);
    alert->addAction({QStringLiteral("Delete"), AlertController::ActionStyle::destructive, QStringLiteral("cap_delete_yes"),
                      [this] { chosen << QStringLiteral("delete"); }});
    alert->addAction({QStringLiteral("Keep"), AlertController::ActionStyle::cancel, QStringLiteral("cap_delete_no"),
                      [this] { chosen << QStringLiteral("keep"); }});
    // Becomes null when the alert is destroyed, which a plain pointer could not show.
    QPointer<AlertController> guard = alert.get();
    alert.release()->present(window.get());
    AlertController* on = shown();
    ASSERT_NE(on, nullptr);
    QStringList focused;
    // Notes the focused button before each Tab, so two rounds have to meet both buttons. The names
    // are sorted afterwards because either may have the focus first.
    for (int i = 0; i < 2; ++i) {
        focused << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    focused.sort();
    EXPECT_EQ(focused, (strings({"cap_delete_no", "cap_delete_yes"})));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(chosen, strings({"keep"}));
    // A deferred delete waits for the event loop, which this test doesn't return to, so it is
    // delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "an answered alert deletes itself";
}

TEST_F(AlertTest, SheetOpensBesideItsControlAndTakesAClick)
{
    auto sheet = std::make_unique<AlertController>(QStringLiteral("Sort by"), QString(), AlertController::Style::actionSheet);
    // The key forms the end of the object name, so "name" gives the button cap_history_sort_name
    // that is clicked below.
    for (const QString& key : {QStringLiteral("date"), QStringLiteral("name")})
        sheet->addAction({key, AlertController::ActionStyle::defaultStyle, QStringLiteral("cap_history_sort_") + key,
                          [this, key] { chosen << key; }});
    sheet->addAction({QStringLiteral("Cancel"), AlertController::ActionStyle::cancel, QStringLiteral("cap_history_sort_cancel"), {}});
    sheet->setSourceView(opener);
    sheet.release()->present(opener);
    AlertController* on = shown();
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(platform::ui::Accessibility::role(on), QAccessible::Dialog) << "a screen reader announces a dialog";
    // The opener starts at 120 and is 30 high. QRect::bottom() is the last row inside it, 149, so
    // the card has to start at 155. The two rectangles compare directly because the alert covers
    // the window from its origin.
    EXPECT_EQ(on->card()->geometry().top(), opener->geometry().bottom() + 6) << "right under the control";
    EXPECT_TRUE(window->rect().contains(on->card()->geometry())) << "kept inside the window";
    ScreenSweep::visit(window.get(), QStringLiteral("action_sheet"), QStringLiteral("anchored"));
    QTest::mouseClick(on->button(QStringLiteral("cap_history_sort_name")), Qt::LeftButton);
    EXPECT_EQ(chosen, strings({"name"}));

    // Escape in a sheet is its cancel action.
    auto second = std::make_unique<AlertController>(QString(), QStringLiteral("Again"), AlertController::Style::actionSheet);
    second->addAction({QStringLiteral("Go"), AlertController::ActionStyle::defaultStyle, QStringLiteral("go"), [this] { chosen << QStringLiteral("go"); }});
    second.release()->present(window.get());
    ASSERT_NE(shown(), nullptr);
    QTest::keyClick(AlertController::presented(), Qt::Key_Escape);
    // The entry comes from the first sheet; a "go" after it would mean that Escape had run the
    // only action.
    EXPECT_EQ(chosen, strings({"name"})) << "a sheet without cancel action just closes";
    EXPECT_EQ(AlertController::presented(), nullptr);

    // A click beside a sheet closes it and reaches nothing behind.
    int behind = 0;
    QObject::connect(opener, &QPushButton::clicked, [&] { ++behind; });
    auto third = std::make_unique<AlertController>(QString(), QStringLiteral("Once more"), AlertController::Style::actionSheet);
    third->addAction({QStringLiteral("Go"), AlertController::ActionStyle::defaultStyle, QStringLiteral("go"), {}});
    third->setSourceView(opener);
    third.release()->present(opener);
    // The point lies on the opener at height 134, above a card that opens under it, so the click
    // lands beside the sheet and on the control behind it at once.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, opener->geometry().center());
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(AlertController::presented(), nullptr);
}

// An action belongs to the control that asked: with it gone the alert closes and runs nothing, and a
// new stack in the window closes whatever the old one presented.
TEST_F(AlertTest, AlertsOfAGoneAskerCloseWithoutRunningAnAction)
{
    // Returns a guarded pointer, since the alert may be deleted while the test still holds it.
    auto presentOver = [this](QWidget* asker) {
        auto alert = std::make_unique<AlertController>(QStringLiteral("Delete"), QString(), AlertController::Style::actionSheet);
        alert->addAction({QStringLiteral("Yes"), AlertController::ActionStyle::defaultStyle, QStringLiteral("yes"),
                          [this] { chosen << QStringLiteral("yes"); }});
        alert->addAction({QStringLiteral("Cancel"), AlertController::ActionStyle::cancel, QStringLiteral("cancel"), {}});
        QPointer<AlertController> shown = alert.get();
        alert.release()->present(asker);
        return shown;
    };

    // The asker goes while the alert is up: a late click runs nothing.
    auto asker = std::make_unique<QWidget>(window.get());
    QPointer<AlertController> alert = presentOver(asker.get());
    ASSERT_TRUE(alert && alert->isVisible());
    QPointer<QPushButton> yes = alert->button(QStringLiteral("yes"));
    asker.reset();
    // Passes if the alert is already gone or merely hidden, because its deletion may still be
    // queued.
    EXPECT_FALSE(alert && alert->isVisible());
    // Until the queued deletion is delivered the button can still exist and be clicked; that click
    // must not reach the action.
    if (yes)
        yes->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alert.isNull());
    EXPECT_TRUE(chosen.isEmpty());

    // A new stack takes the window: the old stack's alert closes unanswered.
    window->setRootViewController(std::make_unique<NavigationController>(std::make_unique<ViewController>()));
    // This time the asker is the view controller on top of the stack, so replacing the stack takes
    // the asker away with it.
    alert = presentOver(window->rootViewController()->topViewController());
    ASSERT_EQ(AlertController::presented(), alert.data());
    window->setRootViewController(std::make_unique<NavigationController>(std::make_unique<ViewController>()));
    EXPECT_EQ(AlertController::presented(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alert.isNull());
    // The list has been empty since the start of the test, so this also covers the second alert:
    // it closed without running its action.
    EXPECT_TRUE(chosen.isEmpty());
}
