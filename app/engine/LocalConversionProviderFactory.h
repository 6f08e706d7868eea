#pragma once

#include "app/engine/LocalConversionProtocol.h"
#include "app/engine/LocalConversionProvider.h"

#include <functional>

namespace vellumin {

// Makes a new provider for a case every time it is asked; nothing is shared or cached.
class LocalConversionProviderFactory {
public:
    using Function = std::function<std::shared_ptr<LocalConversionProtocol>(LocalConversionProvider)>;

    static std::shared_ptr<LocalConversionProtocol> make(LocalConversionProvider provider);
};

} // namespace vellumin
