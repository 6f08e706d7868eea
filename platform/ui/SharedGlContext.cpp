#include "platform/ui/SharedGlContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <memory>

// Qt Gui's own setter, exported for Qt WebEngine, which makes the same context when it is initialised
// before the application object.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform::ui {

void SharedGlContext::ensure()
{
    if (QOpenGLContext::globalShareContext() || !QCoreApplication::instance())
        return;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Kept even when it cannot be made, as Qt does: Chromium then draws on its software path.
    context->create();
    // Owned by the application: destroyed with it, after every view that shares it.
    context->setParent(QCoreApplication::instance());
    qt_gl_set_global_share_context(context.release());
}

} // namespace platform::ui
