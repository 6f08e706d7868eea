#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// Writes one-page PDFs that show one image at its own size (one pixel, one point). A JPEG is embedded
// as its own bytes, turned upright by its orientation through the page's drawing matrix; any other
// image is stored losslessly.
class ImagePdfWriter {
public:
    struct Page {
        int width = 0;
        int height = 0;
        int orientation = 1;
        QByteArray imageDictionary;
        QByteArray imageData;
        std::optional<QByteArray> maskData;
    };
    // Pictures gathered one at a time and written as one document, a page each at its own size.
    class Pages {
    public:
        void addImage(const QImage& image);
        // False when the bytes are not a JPEG that a PDF can carry as it is.
        bool addJpeg(const QByteArray& jpeg, int exifOrientation);
        int count() const { return static_cast<int>(m_pages.size()); }
        QByteArray document() const;

    private:
        std::vector<Page> m_pages;
    };

    // Nothing when the bytes are not a JPEG that a PDF can carry as it is.
    static std::optional<QByteArray> fromJpeg(const QByteArray& jpeg, int exifOrientation);
    static QByteArray fromImage(const QImage& image);
};

} // namespace platform
