#pragma once

#include <QWidget>

namespace platform::ui {

// The pages of a PDF, one under another; nothing when the document does not load.
QWidget* makePdfPreviewPage(const QString& path, QWidget* parent);

} // namespace platform::ui
