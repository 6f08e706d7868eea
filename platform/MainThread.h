#pragma once

#include <chrono>
#include <functional>
#include <QString>

namespace platform {

// Hands work back to the Qt main thread, where all application logic runs.
class MainThread {
public:
    // Queues fn on the main thread's event loop; safe to call from any thread. Once the application
    // object has begun to go (or when there is none), fn is dropped: its receiver is gone with it.
    static void post(std::function<void()> fn);
    // Queues fn to run on the main thread once delay has passed.
    static void postAfter(std::chrono::milliseconds delay, std::function<void()> fn);
    static bool isCurrent();
    // Runs stop on the main thread as the application object begins to go, after posts have stopped
    // being taken: what it waits for can no longer reach the application. One stop per name; a later
    // one of the same name replaces it. Call on the main thread, with the application made.
    static void beforeExit(const QString& name, std::function<void()> stop);
};

} // namespace platform
