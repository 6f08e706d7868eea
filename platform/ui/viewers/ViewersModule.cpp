// The viewers module: QtWebEngine's page view and QtPdf's page view, loaded by the window on demand.
#include "platform/ui/Viewers.h"
#include "platform/ui/WebPageView.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

using platform::ui::WebPageView;

// Links that ask for a new window open in the same view.
class SameViewPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

class EngineWebPage final : public WebPageView {
public:
    explicit EngineWebPage(QWidget* parent)
        : WebPageView(parent)
    {
        auto layout = std::make_unique<QVBoxLayout>(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto view = std::make_unique<QWebEngineView>(this);
        view->setObjectName(QStringLiteral("webEngineView"));
        view->setPage(new SameViewPage(view.get()));
        m_view = view.get();
        layout->addWidget(view.release());
        layout.release();
    }

    void load(const Request& request, std::function<void(bool)> finished) override
    {
        QObject::disconnect(m_finished);
        m_finished = QObject::connect(m_view->page(), &QWebEnginePage::loadFinished, this,
                                      [finished = std::move(finished)](bool ok) {
                                          if (finished)
                                              finished(ok);
                                      });
        QWebEngineHttpRequest engine(request.url);
        if (request.isPost) {
            engine.setMethod(QWebEngineHttpRequest::Post);
            engine.setHeader(QByteArrayLiteral("Content-Type"), request.contentType);
            engine.setPostData(request.body);
        }
        m_view->load(engine);
    }
    QUrl url() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }

private:
    QWebEngineView* m_view = nullptr;
    QMetaObject::Connection m_finished;
};

class ModuleViewers final : public platform::ui::Viewers {
public:
    WebPageView* makeWebPage(QWidget* parent) override { return new EngineWebPage(parent); }

    QWidget* makePdfPages(const QString& path, QWidget* parent) override
    {
        auto view = std::make_unique<QPdfView>(parent);
        auto* document = new QPdfDocument(view.get());
        if (document->load(path) != QPdfDocument::Error::None)
            return nullptr;
        view->setObjectName(QStringLiteral("preview_pdf"));
        view->setDocument(document);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        return view.release();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::ui::Viewers* vellumin_viewers()
{
    static ModuleViewers viewers;
    return &viewers;
}
