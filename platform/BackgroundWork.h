#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// Work that must not hold the main thread (decoding and encoding pictures, checking results, moving
// files, history writes) runs on a pool of its own and hands its outcome back to the main thread.
// When the application object begins to go, running work is told to stop and waited for, and no
// outcome is delivered.
class BackgroundWork {
public:
    // Set to stop the work; the work looks at it where it can stop cleanly.
    using StopFlag = std::shared_ptr<std::atomic<bool>>;
    // What the work hands back, run on the main thread; may be empty.
    using Outcome = std::function<void()>;
    using Work = std::function<Outcome(const std::atomic<bool>& stop)>;

    // Starts work on a worker; its outcome runs on the main thread unless the work was stopped first.
    // Call on the main thread.
    static StopFlag start(Work work);
    // Stops every running work and waits for it, at most timeout; true when none is left.
    static bool stopAll(std::chrono::milliseconds timeout);
};

} // namespace platform
