/*
 * Loads a PDF into a multi-page view fitted to the width; the document is the view's child, so
 * deleting the view frees both.
 */
#include "platform/ui/preview/PdfPreviewPage.h"

#include <QPdfDocument>
#include <QPdfView>

namespace platform::ui {

QWidget* makePdfPreviewPage(const QString& path, QWidget* parent)
{
    auto view = std::make_unique<QPdfView>(parent);
    auto* document = new QPdfDocument(view.get());
    // On failure the unique_ptr destroys the view and the document with it.
    if (document->load(path) != QPdfDocument::Error::None)
        return nullptr;
    view->setObjectName(QStringLiteral("preview_pdf"));
    view->setDocument(document);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    return view.release();
}

} // namespace platform::ui
