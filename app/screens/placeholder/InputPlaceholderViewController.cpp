/*
 * Builds the root screen: a title, a settings button in the bar, and a gradient with a white panel
 * that holds one line of text. The settings button pushes a PlainScreen, which draws its
 * background with the same buildHeaderAndBody but passes no text. Both screens call the base
 * viewDidLoad first and pass their top layout guide as the inset of the panel.
 */
#include "app/screens/placeholder/InputPlaceholderViewController.h"

#include "app/core/Localization.h"
#include "app/screens/components/GradientView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

namespace {

// The gradient header with a white body under it, rounded on its two top corners.
void buildHeaderAndBody(QWidget* screen, int topInset, const QString& text)
{
    // Every widget and layout here gets its Qt parent when it is constructed. The unique_ptr
    // covers it only until release() leaves it to that parent; without the release it would be
    // deleted at the end of the scope.
    auto layout = std::make_unique<QVBoxLayout>(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    auto header = std::make_unique<GradientView>(screen);
    header->setObjectName(QStringLiteral("header"));
    auto headerLayout = std::make_unique<QVBoxLayout>(header.get());
    // The header fills the whole screen and the body lies inside it, so this margin is the strip
    // of gradient left in view. With an inset of 40 the white starts at 64.
    headerLayout->setContentsMargins(0, topInset + 24, 0, 0);
    auto body = std::make_unique<QWidget>(header.get());
    body->setObjectName(QStringLiteral("body"));
    body->setAttribute(Qt::WA_StyledBackground);
    // The rule finds the widget by the object name set above, so the two must change together.
    // Selecting by name also keeps the rule off the label inside.
    body->setStyleSheet(QStringLiteral("#body { background: white; border-top-left-radius: 28px; border-top-right-radius: 28px; }"));
    auto bodyLayout = std::make_unique<QVBoxLayout>(body.get());
    bodyLayout->setContentsMargins(24, 32, 24, 24);
    if (!text.isEmpty()) {
        auto label = std::make_unique<QLabel>(text, body.get());
        label->setObjectName(QStringLiteral("body_text"));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(Fonts::regular(17));
        // Edited as a copy and set back, so that the label's other colours stay as they were.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Palette::secondaryText());
        label->setPalette(palette);
        bodyLayout->addWidget(label.release());
    }
    // Takes the height that is left over and so holds the label at the top. With no text it is the
    // only item in the body.
    bodyLayout->addStretch();
    bodyLayout.release();
    headerLayout->addWidget(body.release());
    headerLayout.release();
    layout->addWidget(header.release());
    layout.release();
}

// A screen with a title and a back button over an empty body.
class PlainScreen : public BaseViewController {
public:
    PlainScreen(QString title, QString backIdentifier)
        : m_title(std::move(title))
        , m_back(std::move(backIdentifier))
    {
    }

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        navigationItem().setTitle(m_title);
        addBackButton(m_back);
        buildHeaderAndBody(this, topLayoutGuide(), QString());
    }

    QString m_title;
    QString m_back;
};

} // namespace

InputPlaceholderViewController::InputPlaceholderViewController(ServiceContainer& container)
    : m_container(container)
{
    setObjectName(QStringLiteral("InputViewController"));
}

void InputPlaceholderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem().setTitle(Localization::text("Vellumin"));
    QPushButton* settings = makeBarButton(QStringLiteral("settings_icon"), QStringLiteral("cap_input_settings"),
                                          Localization::text("Settings"));
    // With this as the context object, the connection ends when the controller is destroyed. Each
    // click makes a new screen and moves it into the navigation controller.
    connect(settings, &QPushButton::clicked, this, [this] {
        auto screen = std::make_unique<PlainScreen>(Localization::text("Settings"), QStringLiteral("cap_settings_close"));
        screen->setObjectName(QStringLiteral("SettingsViewController"));
        navigationController()->pushViewController(std::move(screen), true);
    });
    navigationItem().setRightBarItem(settings);
    buildHeaderAndBody(this, topLayoutGuide(), Localization::text("Choose a file to convert."));
}

} // namespace vellumin
