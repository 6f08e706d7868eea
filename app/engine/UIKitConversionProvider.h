#pragma once

#include "app/engine/LocalConversionProtocol.h"
#include "platform/BackgroundWork.h"

#include <QStringList>

namespace vellumin {

// Re-encodes any raster image as PNG, or as JPEG at the highest quality. The picture is decoded once,
// on a worker; the outcome reaches the delegate on the main thread after convert has returned.
class UIKitConversionProvider : public LocalConversionProtocol {
public:
    UIKitConversionProvider();

    // Reads the input's header to see whether it is an image; the input's extension is not looked at.
    bool canConvert(const File& file) override;
    void convert(const File& file) override;
    void cancel() override;

    const QStringList& supportedFileTypes() const { return m_supportedFileTypes; }

private:
    static void failTo(const std::weak_ptr<LocalConversionDelegate>& receiver, const QString& message);

    const QStringList m_supportedFileTypes;
    platform::BackgroundWork::StopFlag m_stop;
};

} // namespace vellumin
