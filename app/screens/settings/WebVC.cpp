#include "app/screens/settings/WebVC.h"

#include "app/screens/components/GradientView.h"
#include "platform/Console.h"

#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace vellumin {

namespace {

// Navigations that want a new window stay in this page.
class SameViewPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

QWebEngineHttpRequest toEngineRequest(const WebRequest& request)
{
    QWebEngineHttpRequest engine(request.url);
    if (request.isPost) {
        engine.setMethod(QWebEngineHttpRequest::Post);
        engine.setHeader(QByteArrayLiteral("Content-Type"), request.contentType);
        engine.setPostData(request.body);
    }
    return engine;
}

} // namespace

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
    auto view = std::make_unique<QWebEngineView>(container.get());
    view->setObjectName(QStringLiteral("webContent"));
    view->setAccessibleName(m_titleString);
    auto page = std::make_unique<SameViewPage>(view.get());
    connect(page.get(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok)
            platform::Console::line(QStringLiteral("Web page failed to load: ") + m_webContent->url().toString());
    });
    view->setPage(page.release());
    m_webContent = view.get();
    containerLayout->addWidget(view.release());
    containerLayout.release();
    headerLayout->addWidget(container.release());
    headerLayout.release();
    layout->addWidget(header.release());
    layout.release();

    if (m_request)
        m_webContent->load(toEngineRequest(*m_request));
}

} // namespace vellumin
