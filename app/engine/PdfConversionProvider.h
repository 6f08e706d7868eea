/*
 * Declares the engine for PDF work, which keeps the state of one job at a time: the printer or
 * office converter in use, the file record, and the stop flag through which cancel reaches a
 * worker.
 */
#pragma once

#include "app/engine/LocalConversionProtocol.h"
#include "platform/BackgroundWork.h"

#include <QStringList>

namespace platform {
class HtmlPdfPrinting;
class OfficeConverter;
} // namespace platform

namespace vellumin {

// Documents and images to PDF, PDF pages to images (several pages packed as a ZIP archive).
class PdfConversionProvider : public LocalConversionProtocol,
                              public std::enable_shared_from_this<PdfConversionProvider> {
public:
    static constexpr int kLoadTimeoutMs = 60000;
    static constexpr int kOfficeTimeoutMs = 120000;

    PdfConversionProvider();
    // Defined in the source file, where the two forward-declared platform classes are complete, as
    // unique_ptr needs to delete them.
    ~PdfConversionProvider() override;

    bool canConvert(const File& file) override;
    void convert(const File& file) override;
    void cancel() override;

    const QStringList& supportedInputFileTypes() const { return m_supportedInputFileTypes; }
    const QStringList& supportedOutputFileTypes() const { return m_supportedOutputFileTypes; }

private:
    void convertHtml(const File& file);
    void convertDoc(const File& file);
    void convertImage(const File& file);
    void convertPdf(const File& file);
    void report(std::optional<QUrl> result);

    std::unique_ptr<platform::HtmlPdfPrinting> m_printer;
    std::unique_ptr<platform::OfficeConverter> m_office;
    // Set by the HTML and doc routes only; cancel empties it, and their callbacks test it before
    // they keep a result.
    std::optional<File> m_file;
    platform::BackgroundWork::StopFlag m_stop; // the picture or pages work under way
    const QStringList m_supportedOutputFileTypes;
    const QStringList m_supportedInputFileTypes;
};

} // namespace vellumin
