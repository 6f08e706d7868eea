#pragma once

#include "app/core/ConversionOptions.h"
#include "app/core/ConvertStatus.h"
#include "app/core/File.h"
#include "app/engine/ConverValidator.h"
#include "app/engine/FileConversion.h"
#include "app/engine/Presentation.h"
#include "cli/ProgressSink.h"
#include "platform/FileDescriptor.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace vellumin {

class ServiceContainer;

// One input taken through the path a person takes through the screens, read where it is: check, convert (on
// this device first, on the server after an on-device failure), record the outcome, store the result.
// It runs on the main thread's event loop and tells its end through a callback, so that a batch
// runs many at once.
class ConversionJob : public ConverValidatorProtocol, public Presentation {
public:
    struct Options {
        FileType outputType;
        std::optional<QString> outputName;
        bool assumeYes = false;
        bool quiet = false;
        // The input's path as given, byte for byte, when it is not valid UTF-8 text.
        std::optional<QByteArray> rawInput;
        bool onServer = false; // the server converts even what this device could
        // The answer to a type-change confirmation, shared by a batch so that it is asked once.
        std::shared_ptr<std::optional<bool>> typeChangeAnswer;
        // Where the result goes instead of Output: a folder given, or the input's own folder.
        std::optional<QString> outputFolder;
        bool beside = false;
        bool verify = true; // results are checked before they count (the deployment may turn that off too)
        ConversionOptions conversion{};
    };
    struct Outcome {
        bool ok = false;
        QString result; // the stored file, or the folder a ZIP result was unpacked into
        QString error;
        // What this device said when it failed before the server was tried; empty when it was not tried.
        QString device;
        // The server gave no reason of its own: it may not have answered at all.
        bool serverUnexplained = false;
        bool interrupted = false;
        // Why the result stayed in Output when it was to go elsewhere.
        QString note;
        double seconds = 0; // from taking the input up to its end

        static Outcome converted(const QString& result, const QString& note = {})
        {
            Outcome outcome;
            outcome.ok = true;
            outcome.result = result;
            outcome.note = note;
            return outcome;
        }
        static Outcome failed(const QString& error)
        {
            Outcome outcome;
            outcome.error = error;
            return outcome;
        }
        static Outcome cancelled()
        {
            Outcome outcome = failed(QStringLiteral("cancelled"));
            outcome.interrupted = true;
            return outcome;
        }
    };

    using Done = std::function<void(const Outcome&)>;

    ConversionJob(ServiceContainer& container, std::FILE* err);
    ~ConversionJob() override;

    // Imports and checks the input; the outcome when it goes no further.
    std::optional<Outcome> prepare(const QString& input, const Options& options);
    // Where a prepared job runs first, and whether it takes every core (FileConversion::placement).
    ConversionScheduler::Placement placement() const;
    // Converts a prepared job. done is called once, on the main thread. When the device fails and the
    // server is to try, wantsServer is called instead and the job waits for startOnServer().
    void start(std::unique_ptr<ProgressSink> progress, Done done, std::function<void()> wantsServer);
    void startOnServer();
    // Stops the job wherever it is and records it as cancelled; done follows.
    void cancel();
    // The record of an input never begun, cancelled with the rest of its batch.
    static void recordNeverStarted(ServiceContainer& container, const QString& input, const FileType& outputType);

    // ConverValidatorProtocol
    Presentation& presenterForValidator() override { return *this; }
    void validationDidPass(const std::shared_ptr<File>& file) override;
    void validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>& file) override;
    // Presentation, on a terminal
    void present(const Alert& alert) override;
    void showError(const QString& text) override;
    void showInformation(const QString& text) override;
    bool canOpenUrl(const QUrl& url) override;
    void openUrl(const QUrl& url) override;

    // A name with the characters the screens drop removed, then cleaned as any file name from outside
    // (cleanFileName); empty when nothing is left.
    static QString cleanName(const QString& name);
    // Why a local input cannot be taken, or nothing.
    static std::optional<QString> problemWithInput(const QString& path);
    // Why a result could not go into folder, and where it stays: the folder is full, or cannot be
    // written to.
    static QString notDelivered(const QString& folder, const QString& result, const QString& keptIn);

private:
    class Bridge;
    friend class Bridge;

    std::optional<QString> importInput(const QString& input);
    bool validate(const std::vector<ConverValidatorType>& rules);
    void onWantServer();
    void onEnd(const FileConversion::Outcome& outcome);

    void finish(Outcome outcome);
    // The reason, with a full disk said first.
    QString failureText(const QString& reason) const;
    // Moves a placed result where it was asked to go; the note says why it stayed when it did.
    QString deliver(const QString& placed, QString& note) const;

    ServiceContainer& m_container;
    std::FILE* m_err;
    Options m_options;
    std::shared_ptr<File> m_file;
    std::shared_ptr<FileConversion> m_conversion;
    std::shared_ptr<Bridge> m_bridge;
    std::unique_ptr<ProgressSink> m_progress;
    Done m_done;
    std::function<void()> m_wantsServer;
    std::optional<QString> m_refusal;
    std::optional<QString> m_inputBaseName;
    std::optional<QString> m_inputFolder; // the folder of the file as given, for results beside it
    platform::FileDescriptor m_input;       // the input opened by its bytes, when its name is not UTF-8
    bool m_passed = false;
    std::optional<Outcome> m_outcome;
};

} // namespace vellumin
