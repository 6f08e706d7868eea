#pragma once

namespace platform::ui {

// The process-wide OpenGL context that Chromium's views share their textures with. Qt makes it when
// the application starts with Qt::AA_ShareOpenGLContexts, which loads the OpenGL driver before the
// first frame; the window makes it here instead, just before Chromium is first loaded.
class SharedGlContext {
public:
    static void ensure();
};

} // namespace platform::ui
