/*
 * Renders a local HTML file in an off-screen Chromium page and hands back the PDF bytes. print
 * stores the completion, builds a fresh profile with a request filter and then loads the page; the
 * end of loading starts the printing. A failed load, the printed bytes and the timeout all meet in
 * finish, where the first to arrive takes the completion and later ones find none.
 */
#include "platform/pdf/HtmlPdfPrinter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>


namespace platform {

namespace {

// Lets the page load itself and inline data, nothing else: a shared page must not pull the user's
// other files (or anything on the network) into the PDF.
class DocumentOnly : public QWebEngineUrlRequestInterceptor {
public:
    DocumentOnly(const QUrl& document, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_document(document.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery | QUrl::NormalizePathSegments))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (url.scheme() == QStringLiteral("data"))
            return;
        // Fragment and query are cut on both sides, so page.html?a=1#top still counts as
        // page.html, while a style.css beside it is blocked.
        if (url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery | QUrl::NormalizePathSegments) == m_document)
            return;
        info.block(true);
    }

private:
    const QUrl m_document;
};

} // namespace

HtmlPdfPrinter::HtmlPdfPrinter(QObject* parent)
    : QObject(parent)
{
}

HtmlPdfPrinter::~HtmlPdfPrinter()
{
    // The page must go before its profile.
    delete m_page;
}

void HtmlPdfPrinter::print(const QUrl& file, int timeoutMs, Completion completion)
{
    m_completion = std::move(completion);
    m_profile = std::make_unique<QWebEngineProfile>(); // off the record: nothing kept on disk
    m_profile->setUrlRequestInterceptor(new DocumentOnly(file, m_profile.get()));
    m_page = new QWebEnginePage(m_profile.get());
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);

    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) {
            finish(std::nullopt);
            return;
        }
        // The margins are in points: 792 less 30 at the top and 30 at the bottom leaves 732 for
        // content, over the full width of 612.
        const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 30, 0, 30),
                                 QPageLayout::Point);
        m_page->printToPdf([this](const QByteArray& pdf) { finish(pdf.isEmpty() ? std::nullopt : std::optional(pdf)); },
                           layout);
    });
    // Fires after a success too, when finish has nothing left to do. With this as its context, the
    // timer is dropped if the printer is destroyed first.
    QTimer::singleShot(timeoutMs, this, [this] { finish(std::nullopt); });
    m_page->load(file);
}

void HtmlPdfPrinter::finish(std::optional<QByteArray> pdf)
{
    if (!m_completion)
        return;
    // Taken out before the call, so a finish that arrives while the callback runs returns at the
    // check above.
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    completion(std::move(pdf));
}

} // namespace platform
