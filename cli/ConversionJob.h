#pragma once

#include "app/core/ConvertStatus.h"
#include "app/core/File.h"
#include "app/engine/ConvertManager.h"
#include "app/engine/ConverValidator.h"
#include "cli/ProgressDisplay.h"

#include <QEventLoop>

#include <cstdio>
#include <memory>

namespace vellumin {

class Interruption;
class ServiceContainer;

// One input taken through the path a person takes through the screens: import, check, convert (on
// this device first, on the server after an on-device failure), record the outcome, store the result.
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
    };
    struct Outcome {
        bool ok = false;
        QString result; // the stored file, or the folder a ZIP result was unpacked into
        QString error;
        bool interrupted = false;
    };

    ConversionJob(ServiceContainer& container, Interruption& interruption, std::FILE* err);
    ~ConversionJob() override;

    Outcome run(const QString& input, const Options& options);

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

private:
    class Bridge;
    friend class Bridge;

    std::optional<QString> importInput(const QString& input);
    bool validate(const std::vector<ConverValidatorType>& rules);
    void startManager(bool forceServer);
    void onState(ConvertingState state);
    void onFailed(const std::optional<QString>& message);
    void onCompleted(const QUrl& url, bool isLocal);
    void onInterrupted();
    void record(ConvertStatus status, const std::optional<QString>& error, bool onDevice);
    void finish(Outcome outcome);
    QString failureText(const std::optional<QString>& message) const;

    ServiceContainer& m_container;
    Interruption& m_interruption;
    std::FILE* m_err;
    Options m_options;
    std::shared_ptr<File> m_file;
    std::shared_ptr<ConvertManager> m_manager;
    std::shared_ptr<Bridge> m_bridge;
    std::unique_ptr<ProgressDisplay> m_progress;
    ConvertingState m_state = ConvertingState::uploading;
    std::optional<QString> m_refusal;
    std::optional<QString> m_inputBaseName;
    std::optional<QString> m_deviceFailure; // why the device could not do it, when the server took over
    bool m_passed = false;
    QEventLoop m_loop;
    std::optional<Outcome> m_outcome;
};

} // namespace vellumin
