#include "tests/support/ScreenSweep.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/FittedLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QDeadlineTimer>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>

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
        // A scroll area's viewport cuts on purpose along the way it scrolls; across a way it does not
        // scroll, what lies past its edge (under its scroll bar) is cut.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent) {
            const bool across = area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                                (rect.left() < -1 || rect.right() > parent->width() + 1);
            return across ? parent : nullptr;
        }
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

// A text shortened with an ellipsis: only a file's name may be, keeping its extension and enough of
// its name to be told apart.
bool elidedPastRecognition(const QLabel* label)
{
    const QVariant full = label->property("fullText");
    if (!full.isValid())
        return false;
    const QString whole = full.toString();
    QString shown = label->text();
    if (Qt::mightBeRichText(shown))
        shown = QTextDocumentFragment::fromHtml(shown).toPlainText();
    shown.remove(QChar(0x200B)); // break opportunities in a wrapped name
    if (shown == whole || !shown.contains(QChar(0x2026)))
        return false;
    auto* fitted = qobject_cast<const platform::ui::FittedLabel*>(label);
    if (!fitted || fitted->elision() != platform::ui::FittedLabel::Elision::keepExtension)
        return true;
    const qsizetype dot = whole.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? whole.mid(dot) : QString();
    if (!shown.endsWith(extension))
        return true;
    const qsizetype kept = shown.size() - extension.size() - 1;
    return kept < std::min<qsizetype>(platform::ui::FittedLabel::kKeptNameCharacters, dot > 0 ? dot : whole.size());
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

// The text's ground is the colour most of its box is painted in; its ink is the drawn colour that
// stands out most from that ground (anti-aliased edges only lie between the two).
std::optional<qreal> measuredContrast(const QImage& image, const QRect& box)
{
    const QRect inside = box.intersected(image.rect());
    if (inside.isEmpty())
        return std::nullopt;
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    qreal best = 1;
    for (const auto& [colour, count] : counts)
        best = std::max(best, platform::ui::Palette::contrast(QColor(ground), QColor(colour)));
    return best;
}

bool largeText(const QFont& font)
{
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return points >= 18 || (points >= 14 && font.weight() >= QFont::Bold);
}

} // namespace

QStringList ScreenSweep::lowContrastTexts(QWidget* window)
{
    QStringList found;
    // Each text is read in the picture of its own window: the application window with what stands
    // over it, or a dialog of its own.
    std::map<QWidget*, QImage> pictures;
    const auto picture = [&](QWidget* top) -> const QImage& {
        auto [at, made] = pictures.try_emplace(top);
        if (made)
            at->second = top == window ? grabbed(window) : top->grab().toImage();
        return at->second;
    };
    QWidget* root = window;
    if (auto* alert = platform::ui::AlertController::presented(); alert && alert->window() == window)
        root = alert;
    const auto check = [&](const QWidget* widget, const QString& text) {
        if (text.trimmed().isEmpty() || !widget->isVisible() || !widget->isEnabled())
            return;
        const QRegion shown = widget->visibleRegion();
        if (shown.isEmpty())
            return;
        QWidget* top = widget->window();
        const QRect box(widget->mapTo(top, shown.boundingRect().topLeft()), shown.boundingRect().size());
        const std::optional<qreal> ratio = measuredContrast(picture(top), box);
        const qreal needed = largeText(widget->font()) ? 3.0 : 4.5;
        if (ratio && *ratio + 0.05 < needed)
            found << QStringLiteral("%1 (%2:1, needs %3:1)").arg(described(widget, text)).arg(*ratio, 0, 'f', 2).arg(needed);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    if (root == window) {
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != window && other->isVisible() && other->parentWidget() == window)
                widgets << other->findChildren<QWidget*>();
    }
    for (QWidget* widget : widgets) {
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull())
            check(label, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            check(button, button->text());
    }
    return found;
}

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
        check(label, label->text(), labelCut(label) || elidedPastRecognition(label));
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
        // The product's own light colours are its look; the other appearances promise readable text.
        if (platform::ui::Appearance::isDark() || platform::ui::Appearance::highContrast()) {
            EXPECT_EQ(lowContrastTexts(window), QStringList())
                << name.toStdString() << " at " << size.width() << "x" << size.height() << " in "
                << (platform::ui::Appearance::isDark() ? "dark" : "high contrast");
        }
        if (size != left)
            save(window, QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height()));
    }
    window->resize(left);
    settle(window);
}
