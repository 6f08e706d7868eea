#pragma once

#include <QUrl>

class QWidget;

namespace platform::ui {

// The desktop's quick look: images, PDFs, plain text, sound and video in a preview window of the
// application; anything else in the default application. The PDF viewer and the player live in the
// viewers module, loaded only when needed.
class FilePreview {
public:
    enum class Kind { image, pdf, text, media, folder, other };

    static Kind kindOf(const QUrl& item);
    // Shows the item; false when nothing can show it. The window belongs to parent's window.
    static bool present(const QUrl& item, QWidget* parent);
    // The application the desktop opens files of this kind with, or "" when there is none.
    static QString defaultApplication(const QUrl& item);
};

} // namespace platform::ui
