#include "app/engine/LocalFileConverter.h"

namespace vellumin {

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

std::optional<LocalConversionProvider> LocalFileConverter::selectProvider(const File& file) const
{
    for (const LocalConversionProvider candidate : kAllLocalConversionProviders) {
        const auto provider = m_factory(candidate);
        if (provider && provider->canConvert(file))
            return candidate;
    }
    return std::nullopt;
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
    localConversionProvider->delegate = weak_from_this();
    localConversionProvider->convert(file);
}

void LocalFileConverter::didFinishLocalConversion(const QUrl& convertedFile)
{
    if (const auto receiver = delegate.lock())
        receiver->didFinishLocalConversion(convertedFile);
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

} // namespace vellumin
