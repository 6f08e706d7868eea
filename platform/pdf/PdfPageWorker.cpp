#include "platform/pdf/PdfPageWorker.h"

#include "platform/pdf/PdfPageRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfSelection>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace platform {

namespace {

constexpr QSize kPageImageSize = PdfPageRenderer::kPageImageSize;

// Renders pages one after another into buffers that stay: one canvas for every page, and page-sized
// allocations kept in the heap instead of being mapped and zeroed afresh by the kernel each time.
class PageWriter {
public:
    PageWriter(QPdfDocument& document, QString extension)
        : m_document(document)
        , m_extension(std::move(extension))
        , m_canvas(kPageImageSize, QImage::Format_RGB32)
    {
    }

    enum class Outcome { written, empty, failed };

    // The size a page's image is drawn at; empty for a page too thin to show.
    static QSize fittedSize(const QPdfDocument& document, int page)
    {
        const QSizeF points = document.pagePointSize(page);
        return points.isEmpty() ? QSize() : points.scaled(QSizeF(kPageImageSize), Qt::KeepAspectRatio).toSize();
    }

    Outcome write(int page, const QString& path)
    {
        const QSize fitted = fittedSize(m_document, page);
        if (fitted.isEmpty())
            return Outcome::empty;
        // As a viewer shows the page: annotations, filled form fields and stamps included.
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
        const QImage rendered = m_document.render(page, fitted, options);
        if (rendered.isNull())
            return Outcome::empty;
        m_canvas.fill(Qt::white);
        QPainter painter(&m_canvas);
        painter.drawImage((kPageImageSize.width() - fitted.width()) / 2,
                          (kPageImageSize.height() - fitted.height()) / 2, rendered);
        painter.end();

        m_bytes.resize(0);
        QBuffer buffer(&m_bytes);
        buffer.open(QIODevice::WriteOnly);
        if (m_extension == QStringLiteral("png"))
            m_canvas.save(&buffer, "PNG");
        else
            m_canvas.save(&buffer, "JPEG", 100);
        if (m_bytes.isEmpty()) // an encoder that gives nothing writes nothing
            return Outcome::written;
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(m_bytes) == m_bytes.size()
            ? Outcome::written
            : Outcome::failed;
    }

private:
    QPdfDocument& m_document;
    const QString m_extension;
    QImage m_canvas;
    QByteArray m_bytes;
};

} // namespace

int PdfPageWorker::run(const QStringList& arguments)
{
    // Page images are about 33 MB; above glibc's largest mapping threshold each would be mapped,
    // faulted in and unmapped again for every page.
    ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 512 << 20);

    const QString mode = arguments.value(0);
    QPdfDocument document;
    if (arguments.size() < 2 || document.load(arguments[1]) != QPdfDocument::Error::None)
        return 1;
    if (mode == QStringLiteral("count") && arguments.size() == 2) {
        std::printf("%d\n", document.pageCount());
        return 0;
    }
    if (mode == QStringLiteral("text") && arguments.size() == 2) {
        bool holdsText = false;
        for (int page = 0; page < document.pageCount() && !holdsText; ++page) {
            const QString text = document.getAllText(page).text();
            holdsText = std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
        }
        std::printf("%d\n", holdsText ? 1 : 0);
        return 0;
    }
    if (mode == QStringLiteral("shown") && arguments.size() == 2) {
        int shown = 0;
        for (int page = 0; page < document.pageCount(); ++page)
            shown += PageWriter::fittedSize(document, page).isEmpty() ? 0 : 1;
        std::printf("%d\n", shown);
        return 0;
    }
    if (mode == QStringLiteral("first") && arguments.size() == 4) {
        PageWriter writer(document, arguments[2]);
        return document.pageCount() > 0 && writer.write(0, arguments[3]) == PageWriter::Outcome::written ? 0 : 1;
    }
    if (mode == QStringLiteral("pages") && arguments.size() == 7) {
        bool firstOk = false;
        bool stepOk = false;
        const int first = arguments[3].toInt(&firstOk);
        const int step = arguments[4].toInt(&stepOk);
        if (!firstOk || !stepOk || first < 0 || step < 1)
            return 1;
        PageWriter writer(document, arguments[2]);
        const QString prefix = arguments[5] + QLatin1Char('/') + arguments[6] + QLatin1Char('_');
        const QString suffix = QLatin1Char('.') + arguments[2];
        int written = 0;
        for (int page = first; page < document.pageCount(); page += step) {
            switch (writer.write(page, prefix + QString::number(page) + suffix)) {
            case PageWriter::Outcome::written: ++written; break;
            case PageWriter::Outcome::empty: break; // left out rather than costing the whole document
            case PageWriter::Outcome::failed: return 1;
            }
        }
        std::printf("%d\n", written);
        return 0;
    }
    return 1;
}

} // namespace platform
