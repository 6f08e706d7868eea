#pragma once

#include "app/core/File.h"
#include "app/engine/LocalConversionDelegate.h"

#include <memory>

namespace vellumin {

// One on-device engine. convert reports exactly one finish or failure to the delegate, on the main
// thread, possibly before it returns.
class LocalConversionProtocol {
public:
    virtual ~LocalConversionProtocol() = default;

    std::weak_ptr<LocalConversionDelegate> delegate;

    // The record's output type must be set.
    virtual bool canConvert(const File& file) = 0;
    virtual void convert(const File& file) = 0;
    virtual void cancel() = 0;
    // After a failure: what the engine saw wrong with the input, in words a person can act on; empty
    // when it knows no more than its failure text.
    virtual QString failureCause() const { return {}; }
};

} // namespace vellumin
