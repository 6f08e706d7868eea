#include "app/screens/settings/WebVC.h"

#include "app/core/Localization.h"
#include "app/screens/components/GradientView.h"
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

    auto layout = std::make_unique<QVBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto header = std::make_unique<GradientView>(this);
    auto headerLayout = std::make_unique<QVBoxLayout>(header.get());
    headerLayout->setContentsMargins(0, topLayoutGuide() + 16, 0, 0);
    auto container = std::make_unique<QWidget>(header.get());
    container->setObjectName(QStringLiteral("containerView"));
    container->setAttribute(Qt::WA_StyledBackground);
    container->setStyleSheet(QStringLiteral("#containerView { background: white; border-top-left-radius: 28px; border-top-right-radius: 28px; }"));
    auto containerLayout = std::make_unique<QVBoxLayout>(container.get());
    containerLayout->setContentsMargins(0, 16, 0, 0);
    if (platform::ui::Viewers* viewers = platform::ui::Viewers::shared()) {
        m_webContent = viewers->makeWebPage(container.get());
        m_webContent->setObjectName(QStringLiteral("webContent"));
        m_webContent->setAccessibleName(m_titleString);
        containerLayout->addWidget(m_webContent);
    } else {
        auto missing = std::make_unique<QLabel>(Localization::text("This page cannot be shown: the page viewer is not installed."),
                                                container.get());
        missing->setObjectName(QStringLiteral("webContentMissing"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        containerLayout->addWidget(missing.release());
    }
    containerLayout.release();
    headerLayout->addWidget(container.release());
    headerLayout.release();
    layout->addWidget(header.release());
    layout.release();

    if (m_request && m_webContent) {
        const WebRequest& request = *m_request;
        QPointer<WebVC> self(this);
        m_webContent->load({request.url, request.isPost, request.contentType, request.body}, [self](bool ok) {
            if (self && !ok)
                platform::Console::line(QStringLiteral("Web page failed to load: ") + self->m_webContent->url().toString());
        });
    }
}

} // namespace vellumin
