#pragma once

#include "app/engine/LocalConversionProtocol.h"

#include <QStringList>

namespace vellumin {

// Re-encodes any raster image as PNG, or as JPEG at the highest quality. Synchronous: reports before
// convert returns.
class UIKitConversionProvider : public LocalConversionProtocol {
public:
    UIKitConversionProvider();

    // Decodes the input to see whether it is an image; the input's extension is not looked at.
    bool canConvert(const File& file) override;
    void convert(const File& file) override;
    void cancel() override {}

    const QStringList& supportedFileTypes() const { return m_supportedFileTypes; }

private:
    void fail(const QString& message);

    const QStringList m_supportedFileTypes;
};

} // namespace vellumin
