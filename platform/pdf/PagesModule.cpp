// The page module: Chromium printing through QtWebEngine, loaded by the executables on demand.
#include "platform/pdf/HtmlPdfPrinter.h"

extern "C" Q_DECL_EXPORT std::unique_ptr<platform::HtmlPdfPrinting> vellumin_make_html_printer()
{
    return std::make_unique<platform::HtmlPdfPrinter>();
}
