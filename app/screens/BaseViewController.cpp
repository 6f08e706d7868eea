/*
 * Gives screens their common parts: a see-through navigation bar, bar buttons, alerts, support
 * pages, and a white panel under a gradient header. buildContentPanel keeps the panel's layout,
 * margins and heading labels, and fitColumn reads them again at each resize to hold the content in
 * a centred column no wider than kMaxContentWidth. Widgets are built in a unique_ptr and released
 * once a parent or layout owns them.
 */
#include "app/screens/BaseViewController.h"

#include "app/core/Localization.h"
#include "app/screens/components/GradientView.h"
#include "app/screens/settings/SupportHelper.h"
#include "app/screens/settings/WebVC.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UrlOpener.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace vellumin {

using namespace platform::ui;

BaseViewController::BaseViewController(QWidget* parent)
    : ViewController(parent)
{
}

// Styles the bar only when the screen sits in a navigation controller. The bar draws no background
// of its own, so what the screen paints at its top stays visible behind it.
void BaseViewController::viewDidLoad()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    NavigationBarAppearance look;
    look.titleFont = Fonts::bold(24);
    look.titleColor = Palette::white();
    look.tintColor = Palette::white();
    look.drawsBackground = false;
    look.drawsSeparator = false;
    navigation->navigationBar()->setAppearance(look);
}

// The button shows only a picture, so spokenName serves as both its accessible name and its
// tooltip. The returned pointer is owned by this screen through Qt's parent link.
QPushButton* BaseViewController::makeBarButton(const QString& image, const QString& identifier, const QString& spokenName)
{
    auto button = std::make_unique<QPushButton>(this);
    button->setObjectName(identifier);
    button->setAccessibleName(spokenName);
    button->setToolTip(spokenName);
    button->setIcon(ImageAsset::icon(image, Palette::white()));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(44, 44);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 22px; background: transparent; }"
                                         "QPushButton:focus { background: rgba(255,255,255,60); }"
                                         "QPushButton:pressed { background: rgba(255,255,255,90); }"));
    // A child widget would otherwise appear along with its parent, in the corner, before anything
    // has placed it.
    button->hide();
    return button.release();
}

QPushButton* BaseViewController::addBackButton(const QString& identifier)
{
    QPushButton* back = makeBarButton(QStringLiteral("back_icon"), identifier, Localization::text("Back"));
    // The controller is looked up at the click, not now, so the button can be made before the
    // screen is in one.
    connect(back, &QPushButton::clicked, this, [this] {
        if (navigationController())
            navigationController()->popViewController(true);
    });
    navigationItem().setLeftBarItem(back, true);
    return back;
}

void BaseViewController::present(const Alert& alert)
{
    present(alert, nullptr);
}

// A missing title or message becomes an empty string. The source may be null, as the overload
// without one passes it.
void BaseViewController::present(const Alert& alert, QWidget* source)
{
    const auto style = alert.style == Alert::Style::alert ? AlertController::Style::alert : AlertController::Style::actionSheet;
    auto controller = std::make_unique<AlertController>(alert.title.value_or(QString()), alert.message.value_or(QString()), style);
    for (const AlertAction& action : alert.actions) {
        AlertController::ActionStyle actionStyle = AlertController::ActionStyle::defaultStyle;
        if (action.style == AlertAction::Style::cancel)
            actionStyle = AlertController::ActionStyle::cancel;
        else if (action.style == AlertAction::Style::destructive)
            actionStyle = AlertController::ActionStyle::destructive;
        controller->addAction({action.title, actionStyle, action.accessibilityIdentifier, action.handler});
    }
    controller->setSourceView(source);
    controller.release()->present(this); // deletes itself once answered
}

void BaseViewController::showError(const QString& text)
{
    ProgressOverlay::showError(text);
}

void BaseViewController::showInformation(const QString& text)
{
    ProgressOverlay::showInfo(text);
}

bool BaseViewController::canOpenUrl(const QUrl& url)
{
    return UrlOpener::canOpen(url);
}

void BaseViewController::openUrl(const QUrl& url)
{
    UrlOpener::open(url);
}

// The title is kept as a bare pointer and translated only when the request arrives, so it must
// outlive the callback: pass a string literal.
void BaseViewController::openSupportPage(const SupportPage& page, const char* title)
{
    // The callback may run after this screen is gone; the QPointer then reads null and nothing is
    // pushed.
    QPointer<BaseViewController> self(this);
    SupportHelper::openSupportPage(page, [self, title](const WebRequest& request) {
        if (self && self->navigationController())
            self->navigationController()->pushViewController(std::make_unique<WebVC>(request, Localization::text(title)), true);
    });
}

void BaseViewController::presentHelpSheet(const QString& screen, QWidget* anchor)
{
    // The screen's name goes into each action's identifier: "home" gives "cap_home_help_contact"
    // for the second one.
    const QString prefix = QStringLiteral("cap_") + screen + QStringLiteral("_help_");
    Alert alert;
    alert.style = Alert::Style::actionSheet;
    alert.title = Localization::text("Help");
    alert.message = Localization::text("How can we help you?");
    // The page's title is only marked for translation here, because openSupportPage looks it up
    // itself; translating it now would make that second lookup miss.
    alert.actions.push_back({Localization::text("Help & FAQs"), AlertAction::Style::defaultStyle, prefix + QStringLiteral("help"),
                             [this] { openSupportPage({SupportPage::Kind::help, {}}, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Help & Support")); }});
    alert.actions.push_back({Localization::text("Contact Support"), AlertAction::Style::defaultStyle,
                             prefix + QStringLiteral("contact"),
                             [this] { openSupportPage({SupportPage::Kind::contact, {}}, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Contact Support")); }});
    alert.actions.push_back({Localization::text("Cancel"), AlertAction::Style::cancel, prefix + QStringLiteral("cancel"), {}});
    present(alert, anchor);
}

// Call it once, on a screen that has no layout yet, since a widget takes only one. The returned
// layout belongs to the panel; callers add their content to it.
QVBoxLayout* BaseViewController::buildContentPanel(const QMargins& margins, const ScreenHeading& heading)
{
    using Style = ScreenHeading::Style;
    auto layout = std::make_unique<QVBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto header = std::make_unique<GradientView>(this);
    header->setObjectName(QStringLiteral("header"));
    auto headerLayout = std::make_unique<QVBoxLayout>(header.get());
    // With a top guide of 60, the header's content starts at 76 without a heading, at 64 with a
    // centred one and at 60 with a page heading.
    const int below = heading.style == Style::none ? 16 : heading.style == Style::centred ? 4 : 0;
    headerLayout->setContentsMargins(0, topLayoutGuide() + below, 0, 0);
    headerLayout->setSpacing(4);
    if (heading.style != Style::none) {
        const bool page = heading.style == Style::page;
        const auto addLabel = [&](const QString& text, const char* name, const QFont& font, qreal opacity) {
            auto label = std::make_unique<QLabel>(text, header.get());
            label->setObjectName(QString::fromLatin1(name));
            label->setFont(font);
            label->setWordWrap(true);
            label->setAlignment(page ? Qt::AlignLeft : Qt::AlignHCenter);
            // A starting value: fitColumn replaces it for page headings, while centred ones keep
            // no side margins.
            if (page)
                label->setContentsMargins(24, 0, 24, 0);
            QColor color = Palette::white();
            color.setAlphaF(float(opacity));
            Palette::setTextColor(label.get(), color);
            QLabel* made = label.get();
            headerLayout->addWidget(label.release());
            return made;
        };
        m_headingTitle = addLabel(heading.title, "titleLabel", Fonts::bold(32), 1.0);
        m_headingDetails = addLabel(heading.details, "detailsLabel", Fonts::regular(16), 0.75);
        headerLayout->addSpacing(page ? 12 : 20);
    }
    auto panel = std::make_unique<QWidget>(header.get());
    panel->setObjectName(QStringLiteral("containerView"));
    panel->setAttribute(Qt::WA_StyledBackground);
    // The selector names the panel alone, so that widgets placed inside do not inherit the white
    // background and round corners.
    panel->setStyleSheet(QStringLiteral(
        "#containerView { background: white; border-top-left-radius: 28px; border-top-right-radius: 28px; }"));
    auto panelLayout = std::make_unique<QVBoxLayout>(panel.get());
    panelLayout->setContentsMargins(margins);
    m_panelLayout = panelLayout.get();
    // The margins as given are kept apart, because fitColumn overwrites those of the layout.
    m_panelMargins = margins;
    m_pageHeading = heading.style == Style::page;
    QVBoxLayout* content = panelLayout.release();
    // The stretch of 1 gives the panel all the height the heading leaves.
    headerLayout->addWidget(panel.release(), 1);
    headerLayout.release();
    layout->addWidget(header.release());
    layout.release();
    // Fits at once, as the screen may already have its size and get no further resize event.
    fitColumn();
    return content;
}

void BaseViewController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    fitColumn();
}

// Side margins are worked out from the stored ones each time, so repeated calls do not add up.
// With 200 pixels to spare each side gains 100; with a negative spare the given margins stand.
void BaseViewController::fitColumn()
{
    // Resize events also reach screens that have not built a panel.
    if (!m_panelLayout)
        return;
    const int spare = width() - m_panelMargins.left() - m_panelMargins.right() - kMaxContentWidth;
    const int side = std::max(0, spare / 2);
    m_panelLayout->setContentsMargins(m_panelMargins.left() + side, m_panelMargins.top(), m_panelMargins.right() + side,
                                      m_panelMargins.bottom());
    // Set only after both labels exist, so neither pointer is null here.
    if (m_pageHeading) {
        // 48 is the 24 pixel margin on both sides: a screen 248 pixels wider than kMaxContentWidth
        // gets 24 + 100 = 124.
        const int heading = 24 + std::max(0, (width() - 48 - kMaxContentWidth) / 2);
        for (QLabel* label : {m_headingTitle, m_headingDetails})
            label->setContentsMargins(heading, 0, heading, 0);
    }
}

// The layout must already be installed on a widget, which becomes the scroll area's parent.
// Callers fill the returned inner layout.
QVBoxLayout* BaseViewController::addScrollingPart(QVBoxLayout* layout)
{
    auto scroll = std::make_unique<QScrollArea>(layout->parentWidget());
    scroll->setObjectName(QStringLiteral("scrollingPart"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so it scrolls vertically only.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #scrollingContent { background: transparent; }"));
    auto content = std::make_unique<QWidget>();
    content->setObjectName(QStringLiteral("scrollingContent"));
    auto inner = std::make_unique<QVBoxLayout>(content.get());
    inner->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* made = inner.release();
    // The content has its layout by now, as QScrollArea requires before setWidget, which also
    // takes ownership.
    scroll->setWidget(content.release());
    layout->addWidget(scroll.release(), 1);
    return made;
}

LinkLabel* BaseViewController::addPrivacyDisclaimer(QVBoxLayout* layout, qreal pointSize)
{
    auto disclaimer = std::make_unique<LinkLabel>(layout->parentWidget());
    disclaimer->setObjectName(QStringLiteral("disclimerLabel"));
    disclaimer->setFont(Fonts::regular(pointSize));
    disclaimer->setWordWrap(true);
    disclaimer->setAlignment(Qt::AlignHCenter);
    // For 12 point text the limit passed is 9.
    disclaimer->setShrinkToFit(pointSize * 0.75);
    Palette::setTextColor(disclaimer.get(), Palette::secondaryText());
    disclaimer->setLinkColor(Palette::accent());
    disclaimer->setLinkedText(
        Localization::text("Files are uploaded over an encrypted connection, and immediately deleted from the server after "
                           "conversion. No identifiable records are kept of the conversion. Privacy Policy"),
        {{Localization::text("Privacy Policy"), QStringLiteral("privacy")}});
    // The sentence holds a single link, so the handler need not ask which was tapped.
    connect(disclaimer.get(), &LinkLabel::linkTapped, this, [] { SupportHelper::openSupportPage({SupportPage::Kind::privacy, {}}); });
    LinkLabel* made = disclaimer.release();
    layout->addWidget(made);
    return made;
}

} // namespace vellumin
