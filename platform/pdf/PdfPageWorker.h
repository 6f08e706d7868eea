#pragma once

#include <QStringList>

namespace platform {

// The worker side of PDF page rendering, run in a process of its own: QtPdf holds one lock around
// PDFium for the whole process, so pages render in parallel only in separate processes.
//   count PDF                                  prints the page count
//   text PDF                                   prints 1 when a page holds text that can be extracted, else 0
//   first PDF EXTENSION PATH                   renders page 0 to PATH
//   pages PDF EXTENSION FIRST STEP FOLDER BASE renders pages FIRST, FIRST+STEP, ... to FOLDER/BASE_i.EXTENSION
//                                              and prints how many it wrote (pages that render to nothing are left out)
// Pages are fitted into 2550 by 3300 on white, annotations included; "png" gives PNG, anything else
// JPEG at quality 100.
// Exit status 0 on success, 1 when the document cannot be opened or a page cannot be written.
class PdfPageWorker {
public:
    static int run(const QStringList& arguments);
};

} // namespace platform
