// vellumin-pdf-pages: renders PDF pages to images for the engine, in a process of its own.
#include "platform/pdf/PdfPageWorker.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return platform::PdfPageWorker::run(QCoreApplication::arguments().mid(1));
}
