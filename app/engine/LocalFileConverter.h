#pragma once

#include "app/engine/LocalConversionProviderFactory.h"
#include "app/engine/LocalFileConverterProtocol.h"
#include "app/engine/ResultVerifier.h"

#include <optional>

namespace vellumin {

// Chooses the on-device engine for a job, starts it and passes its outcome to the conversion manager.
class LocalFileConverter : public LocalConversionDelegate, public std::enable_shared_from_this<LocalFileConverter> {
public:
    static std::shared_ptr<LocalFileConverter> create(
        std::weak_ptr<LocalFileConverterProtocol> delegate,
        LocalConversionProviderFactory::Function factory = &LocalConversionProviderFactory::make);

    std::weak_ptr<LocalFileConverterProtocol> delegate;
    std::shared_ptr<LocalConversionProtocol> localConversionProvider;
    // A finished result is checked (ResultVerifier) before it is reported; one that fails its check is
    // removed and reported as a failure.
    bool verifyResults = ResultVerifier::enabled();

    // The first case, in order of preference, whose provider accepts the job. Asked once per job: the
    // answer for the same input and output type is remembered.
    std::optional<LocalConversionProvider> selectProvider(const File& file) const;
    bool canConvert(const File& file) const;
    // Does nothing at all when no provider accepts the job.
    void convert(const File& file);
    // What the chosen engine saw wrong with the input after it failed; empty when it says no more.
    QString failureCause() const;

    void didFinishLocalConversion(const QUrl& convertedFile) override;
    void didFailLocalConversion(const QString& message) override;
    void didUpdateLocalProgress(double percent) override;

private:
    LocalFileConverter(std::weak_ptr<LocalFileConverterProtocol> delegate, LocalConversionProviderFactory::Function factory);

    LocalConversionProviderFactory::Function m_factory;
    std::optional<File> m_file;
    struct Choice {
        QUrl input;
        QString outputType;
        std::optional<LocalConversionProvider> provider;
    };
    mutable std::optional<Choice> m_choice;
};

} // namespace vellumin
