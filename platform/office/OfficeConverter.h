#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QProcess;

namespace platform {

class OfficeProcessLedger;

// Converts office documents with LibreOffice running headless in a subprocess: an argument
// list (never a shell), a private profile folder that blocks remote content, no network where the
// system can take it away, a time limit. The callback runs on the main thread
// exactly once, with the result's path or nothing.
class OfficeConverter : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QString> resultPath)>;

    // ledger: where the process groups it starts are recorded while they run, if anywhere.
    explicit OfficeConverter(QObject* parent = nullptr, std::shared_ptr<OfficeProcessLedger> ledger = {});
    // Ends the conversion's whole process tree; no completion follows.
    ~OfficeConverter() override;

    // Writes the result into outputFolder under the input's base name, with the format's extension.
    void convert(const QString& input, const QString& format, const QString& outputFolder, int timeoutMs,
                 Completion completion);
    void convertToPdf(const QString& input, const QString& outputFolder, int timeoutMs,
                      Completion completion) {
        convert(input, QStringLiteral("pdf"), outputFolder, timeoutMs, std::move(completion));
    }
    // The formats convert writes: PDF from any office document, and the word-processing formats from
    // one another.
    static bool takes(const QString& inputType, const QString& format);
    // The format of LibreOffice's plain-text export of a document of inputType, for convert: "txt" for
    // word processing, "csv" (the first sheet) for a spreadsheet; empty for a presentation, which has
    // none.
    static QString textFormat(const QString& inputType);
    // Whether a text export holds a letter or a digit: separators, spaces and a byte-order mark alone
    // are no text. False when it cannot be read.
    static bool holdsText(const QString& exportPath);
    // The LibreOffice program, or empty when it is not installed.
    static QString program();
    // The argument that names our private profile: every LibreOffice process we start carries it.
    static QString profileArgument();

private:
    void stop();
    void finish(std::optional<QString> resultPath);

    void forget();

    QProcess* m_process = nullptr;
    Completion m_completion;
    std::shared_ptr<OfficeProcessLedger> m_ledger;
    qint64 m_recorded = 0;
};

} // namespace platform
