#pragma once

#include <functional>

namespace platform {

// What must happen once before the first module that embeds Chromium is loaded. The window sets up
// the OpenGL context Chromium shares its drawing with only then, so that its first frame does not
// wait for an OpenGL driver to load.
class ChromiumSetup {
public:
    static void setBeforeFirstLoad(std::function<void()> prepare);
    // Runs the preparation the first time it is called; on the main thread.
    static void beforeLoad();
};

} // namespace platform
