/*
 * Checks two small widgets without the rest of the app: the badge that shows a file's extension or
 * a folder, and the selection cell that takes its texts, name and colour from an option object.
 * The badge is fed extensions one after another and its inner container is read back. The cell is
 * configured once, then drawn on a white backdrop to measure its real pixels, and last clicked by
 * mouse and keyboard.
 */
#include "app/screens/components/FileSelectionCell.h"
#include "app/screens/components/FileSelectionConfigurable.h"
#include "app/screens/components/FileTypeView.h"
#include "app/screens/components/FileTypeViewContainer.h"
#include "tests/support/TempHome.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vellumin;

namespace {

struct Option : FileSelectionConfigurable {
    QString title() const override { return QStringLiteral("Files"); }
    QString details() const override { return QStringLiteral("Your Files App"); }
    QString iconName() const override { return QStringLiteral("files_icon_big"); }
    QColor tint() const override { return QColor(0x28, 0xA1, 0xF5); }
    QString accessibilityIdentifier() const override { return QStringLiteral("cap_input_files"); }
};

} // namespace

TEST(FileBadgeTest, ShowsTheExtensionInUpperCaseOrAFolder)
{
    struct Case {
        QString extension;
        QString shown;
        bool labelShown;
        QString image;
    };
    const Case cases[] = {
        {QStringLiteral("mp3"), QStringLiteral("MP3"), true, QStringLiteral("file_icon_big")},
        {QStringLiteral("Jpeg"), QStringLiteral("JPEG"), true, QStringLiteral("file_icon_big")},
        {QString(), QString(), false, QStringLiteral("folder_icon_big")},
    };
    // One badge serves all cases, so the folder case also proves that a label shown for an earlier
    // extension is hidden again.
    FileTypeView badge;
    badge.resize(48, 48);
    // isVisible() is false for a child of a hidden widget, so the label checks need the badge to
    // be shown.
    badge.show();
    for (const Case& c : cases) {
        badge.setFileType(c.extension);
        FileTypeViewContainer* container = badge.container();
        EXPECT_EQ(container->geometry(), badge.rect()) << "the container fills the badge";
        EXPECT_EQ(container->fileExtensionLable()->text(), c.shown);
        EXPECT_EQ(container->fileExtensionLable()->isVisible(), c.labelShown) << c.extension.toStdString();
        EXPECT_EQ(container->imageName(), c.image);
        EXPECT_FALSE(container->fileImage()->pixmap().isNull());
    }
    // A file named without an extension ("Notes") is a file, not a folder.
    badge.setPlainFile();
    EXPECT_EQ(badge.container()->imageName(), QStringLiteral("file_icon_big"));
    EXPECT_FALSE(badge.container()->fileExtensionLable()->isVisible());
    // The container must follow later size changes too, not just the size the badge had when its
    // type was set.
    badge.resize(80, 80);
    EXPECT_EQ(badge.container()->geometry(), QRect(0, 0, 80, 80));
}

TEST(FileBadgeTest, CellTakesTheOptionsLooksAndClicksByMouseAndKeyboard)
{
    // The backdrop outlives the cell it holds.
    QWidget backdrop;
    backdrop.setObjectName(QStringLiteral("backdrop"));
    backdrop.setStyleSheet(QStringLiteral("#backdrop { background: white; }"));
    // Declared after the backdrop so that it is destroyed first. A parent deletes its children,
    // and this cell lives on the stack.
    FileSelectionCell cell;
    // The option is a temporary that is gone after this statement, so the values checked below
    // must have been taken over by the cell.
    cell.configure(Option());
    cell.resize(180, FileSelectionCell::cellHeight);
    cell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));

    EXPECT_EQ(cell.objectName(), QStringLiteral("cap_input_files"));
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("Files"));
    EXPECT_EQ(cell.detailsLabel()->text(), QStringLiteral("Your Files App"));
    EXPECT_EQ(cell.accessibleName(), QStringLiteral("Files"));
    EXPECT_EQ(cell.containerView()->geometry(), cell.rect());

    // The background is the tint at alpha 0.12 over white.
    cell.setParent(&backdrop);
    backdrop.resize(200, 130);
    cell.move(10, 10);
    backdrop.show();
    // The cell lies at (10, 10), so this point is 90 across and 60 down inside it. For red, 255 -
    // 0.12 * (255 - 40) gives 229; green comes to 244 and blue to 254. The tolerance of 4 allows
    // for rounding while blending.
    const QColor seen = backdrop.grab().toImage().pixelColor(10 + 90, 10 + 60);
    const QColor expected(qRound(255 - 0.12 * (255 - 0x28)), qRound(255 - 0.12 * (255 - 0xA1)), qRound(255 - 0.12 * (255 - 0xF5)));
    EXPECT_NEAR(seen.red(), expected.red(), 4);
    EXPECT_NEAR(seen.green(), expected.green(), 4);
    EXPECT_NEAR(seen.blue(), expected.blue(), 4);
    // Outside the rounded corner the backdrop shows.
    EXPECT_EQ(backdrop.grab().toImage().pixelColor(11, 11), QColor(Qt::white));

    QSignalSpy clicks(&cell, &QAbstractButton::clicked);
    QTest::mouseClick(&cell, Qt::LeftButton);
    cell.setFocus();
    QTest::keyClick(&cell, Qt::Key_Return);
    QTest::keyClick(&cell, Qt::Key_Space);
    // Leaves time for a click that is reported after its key event. The exact count afterwards
    // also catches an input that clicked twice.
    waitUntil([&] { return clicks.count() >= 3; }, 3000);
    EXPECT_EQ(clicks.count(), 3);
}
