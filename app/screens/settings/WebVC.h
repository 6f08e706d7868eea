#pragma once

#include "app/screens/BaseViewController.h"
#include "app/screens/settings/SupportHelper.h"

namespace platform::ui {
class WebPageView;
}

namespace vellumin {

// One web page under a title, with a back button. The request is loaded once, when the screen is
// built; links that ask for a new window open in the same view.
class WebVC : public BaseViewController {
    Q_OBJECT
public:
    WebVC(WebRequest request, const QString& titleString);

    // Nothing when the viewers module is missing.
    platform::ui::WebPageView* webContent() const { return m_webContent; }
    const std::optional<WebRequest>& request() const { return m_request; }

protected:
    void viewDidLoad() override;

private:
    platform::ui::WebPageView* m_webContent = nullptr;
    std::optional<WebRequest> m_request;
    QString m_titleString;
};

} // namespace vellumin
