#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace platform {

// PDF pages to images through worker processes (PdfPageWorker), so that the calling process never
// loads PDFium and pages render on every core. The calls block; run them off the main thread.
class PdfPageRenderer {
public:
    // Every page image is this size: the page is fitted into it, on white.
    static constexpr QSize kPageImageSize{2550, 3300};

    // The number of pages; nothing when the document cannot be opened or no worker can start.
    static std::optional<int> pageCount(const QString& pdf);
    // Whether a page holds text that can be extracted (not only drawn); nothing when the document cannot
    // be opened or no worker can start.
    static std::optional<bool> holdsText(const QString& pdf);
    // The pages that render to an image: renderPages leaves out those too thin to show.
    static std::optional<int> shownPageCount(const QString& pdf);
    // Renders page 0 to path; false when it renders to nothing or cannot be written.
    static bool renderFirstPage(const QString& pdf, const QString& extension, const QString& path);
    // Renders every page i of the pageCount to folder/base_i.extension, spread over one worker per
    // core, and answers how many were written (a page that renders to nothing is left out); nothing
    // on the first page that cannot be written, after the other workers were stopped.
    static std::optional<int> renderPages(const QString& pdf, int pageCount, const QString& extension,
                                          const QString& folder, const QString& base);

private:
    static std::optional<int> countedBy(const QString& mode, const QString& pdf);
};

} // namespace platform
