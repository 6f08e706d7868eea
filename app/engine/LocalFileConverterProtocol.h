#pragma once

#include "app/engine/LocalConversionDelegate.h"

namespace vellumin {

// What the dispatcher tells its owner (the conversion manager): the provider's three calls, unchanged.
class LocalFileConverterProtocol : public LocalConversionDelegate {};

} // namespace vellumin
