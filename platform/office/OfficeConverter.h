#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QProcess;

namespace platform {

// Converts office documents to PDF with LibreOffice running headless in a subprocess: an argument
// list (never a shell), a private profile folder that blocks remote content, no network where the
// system can take it away, a time limit. The callback runs on the main thread
// exactly once, with the PDF's path or nothing.
class OfficeConverter : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QString> pdfPath)>;

    explicit OfficeConverter(QObject* parent = nullptr);
    // Ends the conversion's whole process tree; no completion follows.
    ~OfficeConverter() override;

    // Writes the PDF into outputFolder under the input's base name.
    void convertToPdf(const QString& input, const QString& outputFolder, int timeoutMs, Completion completion);
    // The LibreOffice program, or empty when it is not installed.
    static QString program();

private:
    void stop();
    void finish(std::optional<QString> pdfPath);

    QProcess* m_process = nullptr;
    Completion m_completion;
};

} // namespace platform
