#pragma once

#include <QImage>
#include <QString>

// Test images and documents made in the test: pictures through Qt and libheif, PDFs through QPdfWriter.
class ImageFixture {
public:
    // A picture with a marked top-left corner, so that orientation can be checked.
    static QImage marked(int width, int height);
    static bool writeHeic(const QImage& image, const QString& path);
    // A JPEG whose EXIF orientation says "rotate 90 degrees clockwise to show".
    static bool writeRotatedJpeg(const QImage& stored, const QString& path);
    // Letter pages, each with its number as text and a black square whose place tells the page: the
    // left, middle or right third of the page's top, by page index modulo 3.
    static bool writePdf(const QString& path, int pages);
    // True when an image of a whole page of writePdf shows that page's square, and not another's.
    static bool showsPage(const QImage& image, int page);
};
