#include "tests/support/ScreenSweep.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr QSize kLarge{1280, 1000};

// Layouts run on posted events; a screen sliding in stands where it ends only when the slide does.
void settle(QWidget* window)
{
    QDeadlineTimer deadline(2000);
    const auto moving = [window] {
        const auto stacks = window->findChildren<platform::ui::NavigationController*>();
        return std::any_of(stacks.begin(), stacks.end(), [](auto* stack) { return stack->isTransitioning(); });
    };
    for (;;) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (!moving() || deadline.hasExpired())
            return;
        QTest::qWait(20);
    }
}

QString described(const QWidget* widget, const QString& text)
{
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    return QStringLiteral("%1: \"%2\" (%3x%4)").arg(name, text).arg(widget->width()).arg(widget->height());
}

// The ancestor that cuts the widget off: it reaches past that ancestor's edge. A scroll area's
// viewport cuts on purpose; what lies beyond it is reached by scrolling.
const QWidget* cuttingAncestor(const QWidget* widget)
{
    QRect rect = widget->rect();
    const QWidget* child = widget;
    for (const QWidget* parent = widget->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        rect = QRect(child->mapToParent(rect.topLeft()), rect.size());
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent)
            return nullptr;
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(rect))
            return parent;
        if (parent->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool labelCut(const QLabel* label)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return false;
    if (label->wordWrap())
        return label->heightForWidth(label->width()) > label->height() + 1;
    // What the shown text needs, whatever a label of a finer kind would rather have.
    const QSize needed = label->QLabel::sizeHint();
    return needed.width() > label->width() + 1 || needed.height() > label->height() + 1;
}

bool buttonCut(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return false;
    QString text = button->text();
    text.remove(QStringLiteral("&&")).remove(QLatin1Char('&'));
    int needed = button->fontMetrics().horizontalAdvance(text);
    if (!button->icon().isNull())
        needed += button->iconSize().width();
    return needed > button->width();
}

QImage grabbed(QWidget* window)
{
    QPixmap image = window->grab();
    QPainter painter(&image);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || other->parentWidget() != window)
            continue;
        painter.drawPixmap(other->mapToGlobal(QPoint(0, 0)) - origin, other->grab());
    }
    painter.end();
    return image.toImage();
}

void save(QWidget* window, const QString& name)
{
    if (!ScreenSweep::saving())
        return;
    const QString folder = qEnvironmentVariable("VELLUMIN_SCREENSHOTS");
    QDir().mkpath(folder);
    grabbed(window).save(QStringLiteral("%1/%2.png").arg(folder, name));
}

} // namespace

bool ScreenSweep::saving()
{
    return !qEnvironmentVariableIsEmpty("VELLUMIN_SCREENSHOTS");
}

QStringList ScreenSweep::clippedTexts(QWidget* root)
{
    QStringList found;
    const auto check = [&found](const QWidget* widget, const QString& text, bool cut) {
        if (!widget->isVisible() || text.isEmpty())
            return;
        if (cut)
            found << described(widget, text);
        else if (const QWidget* ancestor = cuttingAncestor(widget))
            found << described(widget, text) + QStringLiteral(" beyond ") + described(ancestor, {});
    };
    for (const QLabel* label : root->findChildren<QLabel*>())
        check(label, label->text(), labelCut(label));
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        check(button, button->text(), buttonCut(button));
    return found;
}

void ScreenSweep::visit(QWidget* window, const QString& screen, const QString& state)
{
    if (!window)
        return;
    settle(window);
    const QString name = screen + QLatin1Char('-') + state;
    save(window, name);
    // Only screens lay themselves out; a window of hand-placed parts is shown as it is.
    auto* screens = qobject_cast<platform::ui::Window*>(window);
    if (!screens || !screens->rootViewController())
        return;
    const QSize left = window->size();
    for (const QSize size : {platform::ui::Window::kMinimumSize, platform::ui::Window::kDefaultSize, kLarge}) {
        window->resize(size);
        settle(window);
        // A screen with work running may change a text between the layout and the look at it (a
        // percentage): a cut that the next layout mends is no cut.
        QStringList clipped = clippedTexts(window);
        for (int pass = 0; pass < 3 && !clipped.isEmpty(); ++pass) {
            settle(window);
            clipped = clippedTexts(window);
        }
        EXPECT_EQ(clipped, QStringList()) << name.toStdString() << " at " << size.width() << "x" << size.height();
        if (size != left)
            save(window, QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height()));
    }
    window->resize(left);
    settle(window);
}
