#pragma once

#include "platform/pdf/HtmlPdfPrinting.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QWebEngineProfile;
class QWebEnginePage;

namespace platform {

// Prints a local HTML file to PDF off screen with Chromium: Letter pages (612 by 792 points) with
// 30-point bands at the top and bottom. JavaScript is off; the page
// may load only itself and data: resources, no other local file and nothing from the network.
// The callback runs on the main thread exactly once: the PDF bytes, or nothing when the load failed
// or did not finish in time.
class HtmlPdfPrinter : public QObject, public HtmlPdfPrinting {
    Q_OBJECT
public:
    explicit HtmlPdfPrinter(QObject* parent = nullptr);
    ~HtmlPdfPrinter() override;

    void print(const QUrl& file, int timeoutMs, Completion completion) override;

private:
    void finish(std::optional<QByteArray> pdf);

    std::unique_ptr<QWebEngineProfile> m_profile;
    QWebEnginePage* m_page = nullptr;
    Completion m_completion;
};

} // namespace platform
