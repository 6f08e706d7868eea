/*
 * Shows one web page, or a message when there is no viewer to show it. The constructor stores the
 * request and the title; viewDidLoad builds the panel, asks the shared Viewers for a page view and
 * then starts the load. A failed load is written to the console and leaves the screen open.
 */
#include "app/screens/settings/WebVC.h"

#include "app/core/Localization.h"
#include "platform/Console.h"
#include "platform/ui/Viewers.h"
#include "platform/ui/WebPageView.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace vellumin {

WebVC::WebVC(WebRequest request, const QString& titleString)
    : m_request(std::move(request))
    , m_titleString(titleString)
{
    setObjectName(QStringLiteral("WebVC"));
}

void WebVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem().setTitle(m_titleString);
    addBackButton(QStringLiteral("cap_web_back"));

    QVBoxLayout* containerLayout = buildContentPanel(QMargins(0, 16, 0, 0));
    QWidget* container = containerLayout->parentWidget();
    // Without viewers a label takes the place of the page and m_webContent stays null, which also
    // skips the load below.
    if (platform::ui::Viewers* viewers = platform::ui::Viewers::shared()) {
        m_webContent = viewers->makeWebPage(container);
        m_webContent->setObjectName(QStringLiteral("webContent"));
        m_webContent->setAccessibleName(m_titleString);
        containerLayout->addWidget(m_webContent);
    } else {
        auto missing = std::make_unique<QLabel>(Localization::text("This page cannot be shown: the page viewer is not installed."),
                                                container);
        missing->setObjectName(QStringLiteral("webContentMissing"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        containerLayout->addWidget(missing.release());
    }

    if (m_request && m_webContent) {
        const WebRequest& request = *m_request;
        // The result may arrive after the screen has been closed. The QPointer is null by then, so
        // the callback does not touch a destroyed object.
        QPointer<WebVC> self(this);
        m_webContent->load({request.url, request.isPost, request.contentType, request.body}, [self](bool ok) {
            if (self && !ok)
                platform::Console::line(QStringLiteral("Web page failed to load: ") + self->m_webContent->url().toString());
        });
    }
}

} // namespace vellumin
