#pragma once

#include "app/core/ConversionOptions.h"
#include "platform/image/ImageEngine.h"

#include <QStringList>

namespace vellumin {

// The FFmpeg arguments that stand between "-i INPUT" and the output path for a person's choices.
// With no choice made they are the engine's default, "-qscale 0".
class EncoderSettings {
public:
    static QStringList ffmpegArguments(const ConversionOptions& options, const QString& outputType);
    // JPEG and WEBP quality (0-100) for pictures.
    static int pictureQuality(const ConversionOptions& options);
    // The photo details a picture (or a PDF made of pictures) carries.
    static platform::ImageEngine::Encoding::Details pictureDetails(const ConversionOptions& options);
    // For the help: each kind of output and level with the settings it gives, one per line.
    static QString levelTable();
};

} // namespace vellumin
