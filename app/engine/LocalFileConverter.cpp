/*
 * Sits between the conversion manager and the engines: it asks each candidate in turn whether it
 * takes the job, runs the first that does, and relays progress and outcome through a weak
 * delegate. A finished file is held back until ResultVerifier has judged it, so success may reach
 * the receiver well after the engine is done. The engine that ran stays in
 * localConversionProvider, where failureCause can still question it.
 */
#include "app/engine/LocalFileConverter.h"

#include "platform/Console.h"

#include <QFile>

namespace vellumin {

// The constructor is private, so make_shared cannot reach it. A shared_ptr owner is required:
// convert and the result check take weak and shared pointers to this object.
std::shared_ptr<LocalFileConverter> LocalFileConverter::create(std::weak_ptr<LocalFileConverterProtocol> delegate,
                                                               LocalConversionProviderFactory::Function factory)
{
    return std::shared_ptr<LocalFileConverter>(new LocalFileConverter(std::move(delegate), std::move(factory)));
}

LocalFileConverter::LocalFileConverter(std::weak_ptr<LocalFileConverterProtocol> delegate_,
                                       LocalConversionProviderFactory::Function factory)
    : delegate(std::move(delegate_))
    , m_factory(std::move(factory))
{
}

// The probing providers are thrown away and only the enum case is kept. If uikit refuses and
// ffmpeg accepts, pdf is never made. A refusal by all is remembered too, as a Choice with an empty
// provider.
std::optional<LocalConversionProvider> LocalFileConverter::selectProvider(const File& file) const
{
    const QString outputType = file.outputType ? file.outputType->type : QString();
    if (m_choice && m_choice->input == file.inputUrl && m_choice->outputType == outputType)
        return m_choice->provider;
    std::optional<LocalConversionProvider> chosen;
    for (const LocalConversionProvider candidate : kAllLocalConversionProviders) {
        const auto provider = m_factory(candidate);
        if (provider && provider->canConvert(file)) {
            chosen = candidate;
            break;
        }
    }
    m_choice = Choice{file.inputUrl, outputType, chosen};
    return chosen;
}

bool LocalFileConverter::canConvert(const File& file) const
{
    return selectProvider(file).has_value();
}

void LocalFileConverter::convert(const File& file)
{
    const auto chosen = selectProvider(file);
    localConversionProvider = chosen ? m_factory(*chosen) : nullptr;
    if (!localConversionProvider)
        return;
    // Stored, like the delegate below, before the engine starts, because an engine may report
    // before its convert returns.
    m_file = file;
    localConversionProvider->delegate = weak_from_this();
    localConversionProvider->convert(file);
}

void LocalFileConverter::didFinishLocalConversion(const QUrl& convertedFile)
{
    if (!verifyResults || !m_file) {
        if (const auto receiver = delegate.lock())
            receiver->didFinishLocalConversion(convertedFile);
        return;
    }
    // Keeps this converter alive while the check runs in the background; the receiver is locked
    // only once the verdict is in.
    auto self = shared_from_this();
    ResultVerifier::check(*m_file, convertedFile.toLocalFile(), [self, convertedFile](std::optional<QString> reason) {
        if (!reason) {
            if (const auto receiver = self->delegate.lock())
                receiver->didFinishLocalConversion(convertedFile);
            return;
        }
        platform::Console::line(QStringLiteral("%1 failed its check: %2").arg(convertedFile.toLocalFile(), *reason));
        // The engine made this file in a folder of its own: it is no one else's.
        QFile::remove(convertedFile.toLocalFile());
        self->didFailLocalConversion(ResultVerifier::failureText(*reason));
    });
}

void LocalFileConverter::didFailLocalConversion(const QString& message)
{
    if (const auto receiver = delegate.lock())
        receiver->didFailLocalConversion(message);
}

void LocalFileConverter::didUpdateLocalProgress(double percent)
{
    if (const auto receiver = delegate.lock())
        receiver->didUpdateLocalProgress(percent);
}

QString LocalFileConverter::failureCause() const
{
    return localConversionProvider ? localConversionProvider->failureCause() : QString();
}

} // namespace vellumin
