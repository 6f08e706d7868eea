#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Printing a local HTML file to PDF, as the page module offers it (HtmlPdfPrinter on Chromium).
// Executables never link the web engine: the module is loaded the first time a page is printed.
class HtmlPdfPrinting {
public:
    using Completion = std::function<void(std::optional<QByteArray> pdf)>;

    virtual ~HtmlPdfPrinting() = default;
    // Letter pages with 30-point bands at the top and bottom, JavaScript off, nothing fetched from the
    // network. The completion runs on the main thread exactly once: the PDF bytes, or nothing when
    // the load failed or did not finish in time.
    virtual void print(const QUrl& file, int timeoutMs, Completion completion) = 0;

    // A new printer from the module; nullptr when the module is missing or broken.
    static std::unique_ptr<HtmlPdfPrinting> make();
    // Chromium's sandbox cannot run as root; call before the application object is made.
    static void prepareEnvironment();
};

} // namespace platform
