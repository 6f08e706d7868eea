#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A photo's EXIF details carried from one file into another: read from JPEG (APP1), PNG (eXIf) and
// HEIC/HEIF, cleaned, and put into a JPEG, PNG or WEBP made of the same picture.
class PhotoDetails {
public:
    // The EXIF block (the TIFF structure, without the "Exif\0\0" prefix); empty when the file has none.
    static QByteArray read(const QString& path);
    // The block for a picture already turned upright (orientation 1), without the GPS directory when
    // dropLocation; empty when it cannot be parsed.
    static QByteArray cleaned(const QByteArray& exif, bool dropLocation);
    // The encoded picture (format "JPEG", "PNG" or "WEBP") with the block put in; unchanged for other
    // formats or an empty block.
    static QByteArray embedded(const QByteArray& encoded, const char* format, const QByteArray& exif);
    // A JPEG's own bytes without its details (EXIF and XMP in APP1, IPTC in APP13), every other segment
    // and the picture data untouched; unchanged when its segments cannot be followed.
    static QByteArray withoutDetails(const QByteArray& jpeg);
};

} // namespace platform
