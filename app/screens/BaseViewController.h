#pragma once

#include "app/engine/Presentation.h"
#include "platform/ui/ViewController.h"

class QPushButton;

namespace vellumin {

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

protected:
    // Subclasses call this first.
    void viewDidLoad() override;
};

} // namespace vellumin
