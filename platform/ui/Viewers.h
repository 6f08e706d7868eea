#pragma once

class QString;
class QWidget;

namespace platform::ui {

class WebPageView;

// The viewers that need a large engine: web pages (Chromium), PDF pages (PDFium) and a player for
// sound and video (Qt Multimedia). They live in a module that is loaded the first time one is shown.
class Viewers {
public:
    virtual ~Viewers() = default;

    // A page view with no page yet; links that ask for a new window open in the same view.
    virtual WebPageView* makeWebPage(QWidget* parent) = 0;
    // The pages of a PDF, one under another; nullptr when the document does not load.
    virtual QWidget* makePdfPages(const QString& path, QWidget* parent) = 0;
    // A player for a sound or video file that starts playing at once: the picture (for a video), play
    // and pause, and a position bar.
    virtual QWidget* makePlayer(const QString& path, QWidget* parent) = 0;

    // The module's viewers, loaded at the first call; nullptr when the module is missing or broken.
    static Viewers* shared();
};

} // namespace platform::ui
