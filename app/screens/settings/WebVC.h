#pragma once

#include "app/screens/BaseViewController.h"
#include "app/screens/settings/SupportHelper.h"

class QWebEngineView;

namespace vellumin {

// One web page under a title, with a back button. The request is loaded once, when the screen is
// built; links that ask for a new window open in the same view.
class WebVC : public BaseViewController {
    Q_OBJECT
public:
    WebVC(WebRequest request, const QString& titleString);

    QWebEngineView* webContent() const { return m_webContent; }
    const std::optional<WebRequest>& request() const { return m_request; }

protected:
    void viewDidLoad() override;

private:
    QWebEngineView* m_webContent = nullptr;
    std::optional<WebRequest> m_request;
    QString m_titleString;
};

} // namespace vellumin
