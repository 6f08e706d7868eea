/*
 * Tests the reusable widgets one at a time, mostly by painting them and reading pixels back,
 * otherwise by sending clicks and keys or reading their computed values. Painted checks go through
 * two helpers, one that samples a logical point and one that compares colours with a tolerance.
 * Each test builds its own widgets and shares no fixture. The last one lays the components out in
 * one window for a screenshot and checks that its controls have accessible names.
 */
#include "app/screens/components/FPActivityLoader.h"
#include "app/screens/components/GradientButton.h"
#include "app/screens/components/GradientView.h"
#include "app/screens/components/MaskView.h"
#include "app/screens/components/StrokedButton.h"
#include "app/screens/components/ViewWithHole.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/ProgressRing.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Window.h"

#include "tests/support/ScreenSweep.h"
#include "tests/support/Strings.h"
#include "tests/support/TempHome.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace vellumin;
using platform::ui::ImageAsset;

namespace {

// Points are logical: the grab is in device pixels, twice as many when the screenshots run at 2x.
QColor pixel(QWidget& widget, QPoint at)
{
    // Grabbing paints the widget and its children without needing it on screen. At 2x the point
    // (100, 99) reads device pixel (200, 198).
    const QImage image = widget.grab().toImage();
    return image.pixelColor((QPointF(at) * image.devicePixelRatio()).toPoint());
}

// Compares red, green and blue separately and ignores alpha, so transparency has to be checked on
// its own. The tolerance absorbs rounding in gradients and smoothed edges.
bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(ComponentsTest, GradientRunsTopToBottomOrLeftToRight)
{
    GradientView view;
    view.resize(200, 100);
    view.setStartColor(Qt::red);
    view.setEndColor(Qt::blue);
    // The outermost rows are not pure colours. Sampled at its centre, the first of 100 rows lies
    // 0.5% along the gradient, about 1 step in 255 away from red, well inside the tolerance.
    EXPECT_TRUE(near(pixel(view, {100, 0}), Qt::red));
    EXPECT_TRUE(near(pixel(view, {100, 99}), Qt::blue));
    EXPECT_TRUE(near(pixel(view, {0, 50}), pixel(view, {199, 50}))) << "vertical: rows are even";

    view.setProperty("isVertical", false); // as a layout file sets it
    // Left edge at half height: for a 200 by 100 view that is (0, 50).
    EXPECT_EQ(view.startPoint(), QPointF(0, 50));
    EXPECT_TRUE(near(pixel(view, {0, 50}), Qt::red));
    EXPECT_TRUE(near(pixel(view, {199, 50}), Qt::blue));
    EXPECT_TRUE(near(pixel(view, {100, 0}), pixel(view, {100, 99}))) << "horizontal: columns are even";
}

TEST(ComponentsTest, HoleShowsWhatLiesBelowAndNoHoleViewMeansAnOpaqueFill)
{
    QWidget parent;
    parent.resize(200, 200);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    parent.setPalette(palette);
    // Kept in a unique_ptr because the test deletes it midway, while the parent lives on. It
    // paints no background of its own, so what shows through the hole is the parent's green.
    auto target = std::make_unique<QWidget>(&parent);
    target->setGeometry(50, 50, 100, 60);
    // The parent owns this one, hence the release. Being created after the target, it is stacked
    // above it.
    auto* hole = std::make_unique<ViewWithHole>(&parent).release();
    // It covers the parent exactly, so hole and parent coordinates are the same.
    hole->setGeometry(parent.rect());
    hole->setFillColor(Qt::black);

    EXPECT_TRUE(near(pixel(parent, {100, 80}), Qt::black)) << "no hole view: an opaque fill";
    hole->setTransparentHoleView(target.get());
    EXPECT_EQ(hole->holeRect(), QRectF(50, 50, 100, 60));
    EXPECT_TRUE(near(pixel(parent, {100, 80}), Qt::green)) << "the view below shows through the hole";
    EXPECT_TRUE(near(pixel(parent, {10, 10}), Qt::black));
    EXPECT_TRUE(near(pixel(parent, {51, 51}), Qt::black)) << "the hole's corners are rounded";

    target->move(0, 0); // the hole follows its view
    // The hole now spans 0 to 100 across and 0 to 60 down, which puts (50, 30) at its centre.
    EXPECT_TRUE(near(pixel(parent, {50, 30}), Qt::green));
    target.reset(); // the reference is weak
    // Once its view is gone the hole closes and the fill is opaque again, as before a view was
    // set.
    EXPECT_TRUE(hole->holeRect().isEmpty());
    EXPECT_TRUE(near(pixel(parent, {50, 30}), Qt::black));
}

TEST(ComponentsTest, MaskFadesTowardsBothEnds)
{
    MaskView mask;
    mask.resize(200, 100);
    EXPECT_DOUBLE_EQ(mask.visibilityAt({0, 50}), 0.1);
    EXPECT_DOUBLE_EQ(mask.visibilityAt({100, 50}), 1.0);
    EXPECT_DOUBLE_EQ(mask.visibilityAt({200, 50}), 0.1);
    // 5 of 200 is 0.025, half of the first stretch from 0 to 0.05, so visibility is 0.1 + 0.9 *
    // 0.5 = 0.55.
    EXPECT_NEAR(mask.visibilityAt({5, 50}), 0.55, 1e-9) << "halfway through the first fade";

    // Locations must be four values in ascending order. A refused list changes nothing, which the
    // comparison below confirms.
    EXPECT_FALSE(mask.setLocations({0, 0.5, 0.2, 1})) << "out of order";
    EXPECT_FALSE(mask.setLocations({0, 1}));
    EXPECT_EQ(mask.locations(), (QList<double>{0, 0.05, 0.95, 1}));
    ASSERT_TRUE(mask.setLocations({0, 0.03, 0.95, 1}));
    mask.setVertical(true);
    // Only the height counts now: 50 of 100 lies in the fully visible middle, while the top edge
    // drops to 0.1.
    EXPECT_DOUBLE_EQ(mask.visibilityAt({0, 50}), 1.0) << "vertical: the sides are not faded";
    EXPECT_DOUBLE_EQ(mask.visibilityAt({100, 0}), 0.1);

    // Drawn: a white child fades towards the black background at the ends.
    QWidget parent;
    parent.resize(200, 100);
    parent.setAutoFillBackground(true);
    QPalette black;
    black.setColor(QPalette::Window, Qt::black);
    parent.setPalette(black);
    // A fresh mask with default settings, since the one above has been turned vertical.
    auto* fading = std::make_unique<MaskView>(&parent).release();
    fading->setGeometry(parent.rect());
    auto* content = std::make_unique<QWidget>(fading).release();
    content->setGeometry(fading->rect());
    content->setAutoFillBackground(true);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    content->setPalette(white);
    // The parent is grabbed, not the mask, so that the faded child is blended over black. At the
    // left edge visibility 0.1 leaves white at about 26 of 255, in the middle it stays near 255.
    const QImage drawn = parent.grab().toImage();
    EXPECT_GT(drawn.pixelColor(100, 50).red(), 240);
    EXPECT_LT(drawn.pixelColor(0, 50).red(), 60);
}

TEST(ComponentsTest, LoaderPausesWhereItStandsAndRestartsOnReturn)
{
    FPActivityLoader loader;
    loader.resize(40, 40);
    loader.show();
    EXPECT_DOUBLE_EQ(loader.radius(), 19);
    // The loader must be well past zero before it is paused. Otherwise resuming could not be told
    // from restarting, and the later check for a smaller time could not hold.
    ASSERT_TRUE(waitUntil([&] { return loader.currentTimeMs() > 300; }, 3000));
    loader.setAnimating(false);
    EXPECT_TRUE(loader.isHidden()) << "hidden when not animating";
    const int pausedAt = loader.currentTimeMs();
    const double end = loader.strokeEnd();
    // A condition that is never met makes this a plain 200 ms wait, so its result is ignored.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(loader.currentTimeMs(), pausedAt) << "frozen while paused";
    EXPECT_DOUBLE_EQ(loader.strokeEnd(), end);
    EXPECT_GT(end, loader.strokeStart()) << "the arc is drawn in this phase";

    loader.setHideWhenNotAnimating(false);
    EXPECT_FALSE(loader.isHidden());
    loader.setAnimating(true);
    ASSERT_TRUE(waitUntil([&] { return loader.currentTimeMs() != pausedAt; }, 2000));
    // A restart from zero would show a time below the paused one.
    EXPECT_GE(loader.currentTimeMs(), pausedAt) << "resumes from where it stood";

    // Sends the application's own signal by hand, as no real switch between applications happens
    // in a test.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_LT(loader.currentTimeMs(), pausedAt) << "starts afresh when the application returns";

    loader.setLineWidth(100);
    EXPECT_DOUBLE_EQ(loader.radius(), 0) << "a line wider than the view draws nothing rather than a negative circle";
    loader.grab(); // and paints without trouble
}

TEST(ComponentsTest, ButtonsDrawTheirLookAndClick)
{
    GradientButton main(QStringLiteral("Convert"));
    main.resize(240, 56);
    StrokedButton other(QStringLiteral("Open"));
    other.resize(240, 56);
    int clicks = 0;
    QObject::connect(&main, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&main, Qt::LeftButton);
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    const QImage gradient = main.grab().toImage();
    EXPECT_TRUE(near(gradient.pixelColor(20, 3), QColor(0x01, 0xDE, 0xC6), 12));
    const QImage stroked = other.grab().toImage();
    // Column 120 is the middle of the 240 wide button, on its top row and far from the rounded
    // corners.
    EXPECT_TRUE(near(stroked.pixelColor(120, 0), QColor(0x02, 0xE2, 0xB7), 10)) << "the accent border";
    // With the result negated, a wide tolerance is the stricter test: at least one channel must
    // differ by more than 40.
    EXPECT_FALSE(near(stroked.pixelColor(0, 0), QColor(0x02, 0xE2, 0xB7), 40)) << "rounded corners are clipped";

    // An ampersand in a title is a character, not a keyboard mnemonic.
    GradientButton help(QStringLiteral("Help & Support"));
    EXPECT_EQ(platform::ui::Accessibility::name(&help), QStringLiteral("Help & Support"));
}

TEST(ComponentsTest, LinksAreReachedByKeyboardAndRingClamps)
{
    platform::ui::LinkLabel label;
    // The second phrase does not occur in the text. The label has to cope with that, and the one
    // tap counted below must come from the first.
    label.setLinkedText(QStringLiteral("Read <more> about MP3 & friends"),
                        {{QStringLiteral("about MP3"), QStringLiteral("ext:mp3")}, {QStringLiteral("missing"), QStringLiteral("x")}});
    EXPECT_EQ(label.plainText(), QStringLiteral("Read <more> about MP3 & friends"));
    EXPECT_TRUE(label.text().contains(QStringLiteral("&lt;more&gt;"))) << "text is escaped, not markup";
    QSignalSpy tapped(&label, &platform::ui::LinkLabel::linkTapped);
    label.show();
    // Key focus needs an active window, so the keys are sent only after this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&label));
    QTest::keyClick(&label, Qt::Key_Tab);
    QTest::keyClick(&label, Qt::Key_Return);
    // ASSERT, because the next line reads the first entry and there must be one.
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.front().front().toString(), QStringLiteral("ext:mp3"));
    label.hide();

    // Between two buttons the label and its one link are a single Tab stop.
    QWidget row;
    auto layout = std::make_unique<QHBoxLayout>(&row);
    auto* before = std::make_unique<QPushButton>(QStringLiteral("Before"), &row).release();
    auto* note = std::make_unique<platform::ui::LinkLabel>(&row).release();
    note->setLinkedText(QStringLiteral("See the Privacy Policy"), {{QStringLiteral("Privacy Policy"), QStringLiteral("privacy")}});
    auto* after = std::make_unique<QPushButton>(QStringLiteral("After"), &row).release();
    for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(note), static_cast<QWidget*>(after)})
        layout->addWidget(widget);
    // The row has owned the layout since it was built with &row; the release leaves it as the sole
    // owner.
    layout.release();
    QSignalSpy noteTapped(note, &platform::ui::LinkLabel::linkTapped);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&row));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    // Stops here if the label has no focus, since the keys that follow are sent to it.
    ASSERT_TRUE(note->hasFocus());
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_EQ(noteTapped.size(), 1) << "the first Tab reaches the link";
    QTest::keyClick(note, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "the next Tab leaves the label";

    // Progress is held between 0 and 1: 7 becomes 1 and -1 becomes 0.
    platform::ui::ProgressRing ring;
    ring.setProgress(0.5);
    EXPECT_DOUBLE_EQ(ring.progress(), 0.5);
    ring.setProgress(7);
    EXPECT_DOUBLE_EQ(ring.progress(), 1.0);
    ring.setProgress(-1);
    EXPECT_DOUBLE_EQ(ring.progress(), 0.0);
}

TEST(ComponentsTest, EveryNamedImageIsDrawnCrispAtAnyScale)
{
    const QStringList names = strings({"apps_icon_big", "back_icon", "checkmark_icon", "clock_icon_big", "close_icon",
                               "cloud_graphic", "computer_icon_big", "convert_graphic", "delete_icon", "door_icon_big",
                               "download_graphic", "error_graphic", "file_icon_big", "files_icon_big", "folder_icon_big",
                               "help_icon_big", "help_icon_small", "home_icon", "link_icon_big", "music_icon_big",
                               "photos_icon_big", "settings_icon", "share_icon_big", "square_check_icon"});
    for (const QString& name : names) {
        ASSERT_TRUE(ImageAsset::exists(name)) << name.toStdString();
        // 24 logical points at a ratio of 2 must give 48 pixels, so the picture is not a small one
        // scaled up.
        const QPixmap hidpi = ImageAsset::pixmap(name, QSize(24, 24), 2.0, Qt::white);
        EXPECT_EQ(hidpi.size(), QSize(48, 48)) << "drawn at device pixels";
        const QImage image = hidpi.toImage();
        // Counts nearly opaque pixels, leaving out the soft edges. More than 20 of the 2304 must
        // be inked, which catches an image that exists but draws as blank.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 200) {
                    ++inked;
                    EXPECT_TRUE(near(image.pixelColor(x, y), Qt::white, 3)) << "tinted";
                }
        EXPECT_GT(inked, 20) << name.toStdString();
    }
    EXPECT_FALSE(ImageAsset::exists(QStringLiteral("no_such_image")));
}

// Tinting fills every opaque pixel, so a status graphic keeps its symbol only as a shape cut out
// of its disc or cloud: a point of the symbol stays clear while the body takes the tint.
TEST(ComponentsTest, StatusGraphicsKeepTheirSymbolWhenTinted)
{
    struct Case {
        const char* name;
        QPoint symbol;
        QPoint body;
    };
    const QColor accent(0x02, 0xE2, 0xB7);
    // The points are pixels of a 160 by 128 picture at ratio 1, so they have to move with the
    // artwork if its shapes change.
    for (const Case& c : {Case{"convert_graphic", {76, 54}, {80, 30}}, Case{"error_graphic", {80, 55}, {60, 64}},
                          Case{"download_graphic", {86, 56}, {110, 80}}, Case{"cloud_graphic", {86, 74}, {110, 80}}}) {
        const QImage image = ImageAsset::pixmap(QString::fromLatin1(c.name), QSize(160, 128), 1.0, accent).toImage();
        EXPECT_TRUE(near(image.pixelColor(c.body), accent)) << c.name;
        // Checked through alpha, because near() would not notice transparency.
        EXPECT_LT(image.pixelColor(c.symbol).alpha(), 20) << c.name << ": the symbol shows through";
    }
}

// Ctrl+Q closes the window by the same road as its close button.
TEST(ComponentsTest, ControlQClosesTheWindow)
{
    platform::ui::Window window;
    window.show();
    window.activateWindow();
    // The shortcut is sent only once the window is active, so a failure below is about the
    // shortcut and not about focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier); // as the keyboard delivers it
    EXPECT_FALSE(window.isVisible());
}

// All components side by side on one window, as a person checks their look.
TEST(ComponentsTest, Gallery)
{
    // Declared before its children, so it is destroyed after them. Each child is held by a
    // unique_ptr and has a Qt parent too; dying first, it detaches itself and is not deleted
    // twice. Keep this order when adding widgets.
    platform::ui::Window window;
    auto header = std::make_unique<GradientView>(&window);
    header->setGeometry(0, 0, 440, 120);
    auto across = std::make_unique<GradientView>(&window);
    across->setVertical(false);
    across->setGeometry(20, 130, 400, 40);
    auto primary = std::make_unique<GradientButton>(QStringLiteral("Convert"), &window);
    primary->setGeometry(20, 190, 400, 56);
    auto other = std::make_unique<StrokedButton>(QStringLiteral("Choose another file"), &window);
    other->setIcon(ImageAsset::icon(QStringLiteral("files_icon_big"), QColor(0x23, 0x23, 0x26)));
    other->setIconSize(QSize(24, 24));
    other->setGeometry(20, 262, 400, 56);
    auto below = std::make_unique<QLabel>(QStringLiteral("Under the hole"), &window);
    below->setAlignment(Qt::AlignCenter);
    below->setGeometry(40, 340, 360, 70);
    // Created after the label it frames, so it lies on top, with a margin of 20 at the sides and
    // 10 above and below.
    auto hole = std::make_unique<ViewWithHole>(&window);
    hole->setFillColor(QColor(0x23, 0x23, 0x26, 200));
    hole->setGeometry(20, 330, 400, 90);
    hole->setTransparentHoleView(below.get());
    auto mask = std::make_unique<MaskView>(&window);
    mask->setGeometry(20, 440, 400, 60);
    // Its parent is the mask, so it must be declared after the mask to be destroyed before it.
    auto masked = std::make_unique<QLabel>(QStringLiteral("Faded towards both edges of the mask view"), mask.get());
    masked->setAutoFillBackground(true);
    masked->setGeometry(mask->rect());
    auto loader = std::make_unique<FPActivityLoader>(&window);
    loader->setStrokeColor(QColor(0x02, 0xE2, 0xB7));
    loader->setLineWidth(4);
    loader->setGeometry(20, 520, 60, 60);
    auto ring = std::make_unique<platform::ui::ProgressRing>(&window);
    ring->setProgress(0.62);
    ring->setGeometry(100, 510, 80, 80);
    auto link = std::make_unique<platform::ui::LinkLabel>(&window);
    link->setLinkedText(QStringLiteral("More about MP3 on the file-type site"), {{QStringLiteral("MP3"), QStringLiteral("mp3")}});
    link->setGeometry(200, 520, 220, 60);
    // Each picture moves this on by its width plus 10: the small icons stand at 20, 58, 96 and so
    // on, and after eight of them the first graphic starts at 324.
    int x = 20;
    std::vector<std::unique_ptr<QLabel>> icons;
    for (const char* name : {"back_icon", "close_icon", "home_icon", "settings_icon", "help_icon_small", "delete_icon",
                             "checkmark_icon", "square_check_icon", "cloud_graphic", "error_graphic"}) {
        auto icon = std::make_unique<QLabel>(&window);
        // Names ending in "graphic" get a larger, wider box and an unset colour in place of the
        // dark tint.
        const bool graphic = QString::fromLatin1(name).endsWith(QStringLiteral("graphic"));
        const QSize size = graphic ? QSize(60, 48) : QSize(28, 28);
        icon->setPixmap(ImageAsset::pixmap(QString::fromLatin1(name), size, window.devicePixelRatioF(),
                                           graphic ? QColor() : QColor(0x23, 0x23, 0x26)));
        icon->setGeometry(x, 610, size.width(), size.height());
        x += size.width() + 10;
        icons.push_back(std::move(icon));
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Gives the loader time to get under way for the picture. A timeout does not fail the test.
    waitUntil([&] { return loader->currentTimeMs() > 500; }, 2000);
    ScreenSweep::visit(&window, QStringLiteral("components"), QStringLiteral("gallery"));
    // Comparing with an empty list, not just counting, makes a failure show which controls lack a
    // name.
    EXPECT_EQ(platform::ui::Accessibility::unnamedControls(&window), QStringList());
}
