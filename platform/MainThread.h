#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Hands work back to the Qt main thread, where all application logic runs.
class MainThread {
public:
    // Queues fn on the main thread's event loop; safe to call from any thread.
    static void post(std::function<void()> fn);
    // Queues fn to run on the main thread once delay has passed.
    static void postAfter(std::chrono::milliseconds delay, std::function<void()> fn);
    static bool isCurrent();
};

} // namespace platform
