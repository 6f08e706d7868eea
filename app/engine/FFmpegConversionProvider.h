#pragma once

#include "app/engine/LocalConversionProtocol.h"

#include <QStringList>

namespace platform {
class FFmpegSession;
}

namespace vellumin {

// Audio and video through the in-process FFmpeg runner: `-i IN -qscale 0 OUT`, progress from the
// input's logged duration and the run's statistics.
class FFmpegConversionProvider : public LocalConversionProtocol,
                                 public std::enable_shared_from_this<FFmpegConversionProvider> {
public:
    FFmpegConversionProvider();

    bool canConvert(const File& file) override;
    void convert(const File& file) override;
    void cancel() override;
    QString failureCause() const override;

    const QStringList& supportedFileTypes() const { return m_supportedFileTypes; }
    const std::shared_ptr<platform::FFmpegSession>& sessin() const { return m_sessin; }

private:
    std::shared_ptr<platform::FFmpegSession> m_sessin;
    const QStringList m_supportedFileTypes;
    // A cancel on the main thread before the run's outcome is handed back wins over that outcome.
    bool m_cancelRequested = false;
    QString m_failureCause;
};

} // namespace vellumin
