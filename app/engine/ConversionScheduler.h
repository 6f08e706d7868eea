#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vellumin {

// Decides when each file of a batch runs, and where: up to deviceSlots on this device at once (a job
// that renders a PDF's pages on every core takes them all) and, apart from those, up to serverSlots
// on the server. A file waiting for the server holds no device slot, so the device keeps working
// while the server's places are full, and the server takes files while the device is busy. Files are
// taken up in order.
class ConversionScheduler {
public:
    struct Limits {
        int deviceSlots = 1;
        int serverSlots = 4;
        // A device slot per core, and four on the server.
        static Limits standard();
    };
    enum class Placement { device, everyCore, server };
    struct Hooks {
        // Prepares the file at index; where it runs, or nothing when it ended while being prepared
        // (the owner reports that end through ended()).
        std::function<std::optional<Placement>(int index)> takeUp;
        // Starts a taken-up file on this device or on the server.
        std::function<void(int index, bool onServer)> begin;
        // Once, when every file has ended.
        std::function<void()> allEnded;
    };

    ConversionScheduler(int count, Limits limits, Hooks hooks);

    void start();
    // A file that ran on this device failed there and now waits for the server.
    void wantsServer(int index);
    // The file ended, wherever it was: its places are free.
    void ended(int index);
    // Takes up no file any more; gives the indices never taken up, in order.
    std::vector<int> stop();

    int count() const { return m_count; }
    int endedCount() const { return m_ended; }
    bool isStarted() const { return m_started; }
    const Limits& limits() const { return m_limits; }

private:
    struct Slot {
        int deviceShare = 0;
        bool onServer = false;
    };
    void schedule();

    int m_count;
    Limits m_limits;
    Hooks m_hooks;
    std::map<int, Slot> m_running;
    std::deque<int> m_waitingForServer;
    std::optional<int> m_waitingForDevice; // taken up while the server had room, the device none
    int m_next = 0;
    int m_ended = 0;
    int m_deviceUsed = 0;
    int m_serverUsed = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_scheduling = false;
    bool m_reportedEnd = false;
};

} // namespace vellumin
