#pragma once

#include <QUrl>

class QWidget;

namespace platform::ui {

// The desktop's quick look: images, PDFs and plain text in a preview window of the application;
// anything else in the default application. The PDF viewer sits behind PreviewPage so that it can be
// loaded only when needed.
class FilePreview {
public:
    enum class Kind { image, pdf, text, folder, other };

    static Kind kindOf(const QUrl& item);
    // Whether the preview window shows it, or a default application opens it.
    static bool canPreview(const QUrl& item);
    // Shows the item; false when nothing can show it. The window belongs to parent's window.
    static bool present(const QUrl& item, QWidget* parent);
    // The application the desktop opens files of this kind with, or "" when there is none.
    static QString defaultApplication(const QUrl& item);
};

} // namespace platform::ui
