#pragma once

#include "app/engine/Presentation.h"
#include "platform/ui/ViewController.h"

#include <QMargins>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace platform::ui {
class LinkLabel;
}

namespace vellumin {

struct SupportPage;

// What a screen's header shows above its panel: nothing (the bar carries the title), a page title set
// large on the left, or a smaller title centred under the bar's buttons.
struct ScreenHeading {
    enum class Style { none, page, centred };
    Style style = Style::none;
    QString title;
    QString details;
};

// The base of every screen: the navigation bar's look over the screens' gradient header, icon
// buttons for the bar, and the presentation of alerts, overlay texts and outside addresses.
class BaseViewController : public platform::ui::ViewController, public Presentation {
    Q_OBJECT
public:
    explicit BaseViewController(QWidget* parent = nullptr);

    // Presentation
    void present(const Alert& alert) override;
    void showError(const QString& text) override;
    void showInformation(const QString& text) override;
    bool canOpenUrl(const QUrl& url) override;
    void openUrl(const QUrl& url) override;
    // An action sheet beside the control that opened it.
    void present(const Alert& alert, QWidget* source);

    // An icon-only button for the bar: the image (tinted white), the identifier, the spoken name.
    QPushButton* makeBarButton(const QString& image, const QString& identifier, const QString& spokenName);
    // A back button in the left slot that pops this screen, animated; Escape clicks it.
    QPushButton* addBackButton(const QString& identifier);

    // Opens a support page: the web page screen pushed on this stack under the title, or the browser.
    void openSupportPage(const SupportPage& page, const char* title);
    // The help sheet beside anchor: Help & FAQs, Contact Support and Cancel, identified
    // "cap_<screen>_help_help", "..._contact" and "..._cancel".
    void presentHelpSheet(const QString& screen, QWidget* anchor);
    // The gradient header under the bar holding the rounded white panel of the screen's content; the
    // panel's layout, with these margins, takes the content.
    QVBoxLayout* buildContentPanel(const QMargins& margins, const ScreenHeading& heading = {});
    // A part of the panel that scrolls vertically when the window is too small for it, added to the
    // panel's layout; its own layout takes the content.
    QVBoxLayout* addScrollingPart(QVBoxLayout* layout);
    // The note under the output and convert screens that files are deleted after conversion, with its
    // Privacy Policy link ("disclimerLabel"), added to the layout's widget.
    platform::ui::LinkLabel* addPrivacyDisclaimer(QVBoxLayout* layout, qreal pointSize);
    // The heading's labels ("titleLabel", "detailsLabel"); nothing without a heading.
    QLabel* headingTitleLabel() const { return m_headingTitle; }
    QLabel* headingDetailsLabel() const { return m_headingDetails; }

    // On a wide window the panel's content and a page heading keep a centred column this wide.
    static constexpr int kMaxContentWidth = 600;

protected:
    // Subclasses call this first.
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumn();

    QLabel* m_headingTitle = nullptr;
    QLabel* m_headingDetails = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QMargins m_panelMargins;
    bool m_pageHeading = false;
};

} // namespace vellumin
