/*
 * Hands the files 0 to count-1 to device and server slots through the owner's hooks. start(),
 * wantsServer() and ended() change the state and then call schedule(), which begins files until
 * nothing more fits. The owner must report each file through ended() exactly once, since allEnded
 * depends on that count. No lock guards the state, so all calls belong on one thread.
 */
#include "app/engine/ConversionScheduler.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace vellumin {

ConversionScheduler::Limits ConversionScheduler::Limits::standard()
{
    return {std::max(1, QThread::idealThreadCount()), 4};
}

// Limits below one are raised to one; with no slot on a side, files sent there would wait for
// ever.
ConversionScheduler::ConversionScheduler(int count, Limits limits, Hooks hooks)
    : m_count(count)
    , m_limits{std::max(1, limits.deviceSlots), std::max(1, limits.serverSlots)}
    , m_hooks(std::move(hooks))
{
}

void ConversionScheduler::start()
{
    if (m_started)
        return;
    m_started = true;
    // With a count of zero this reports allEnded at once.
    schedule();
}

void ConversionScheduler::schedule()
{
    // Files may end inside the calls made here; the outer pass goes on with the counts they leave.
    if (m_scheduling)
        return;
    m_scheduling = true;
    while (!m_stopped) {
        const bool deviceRoom = m_deviceUsed < m_limits.deviceSlots;
        const bool serverRoom = m_serverUsed < m_limits.serverSlots;
        // Files already taken up go before new ones, so the queues drain first.
        if (!m_waitingForServer.empty() && serverRoom) {
            const int index = m_waitingForServer.front();
            m_waitingForServer.pop_front();
            m_running[index].onServer = true;
            ++m_serverUsed;
            m_hooks.begin(index, true);
        } else if (m_waitingForDevice && deviceRoom) {
            const int index = *std::exchange(m_waitingForDevice, std::nullopt);
            m_deviceUsed += m_running[index].deviceShare;
            m_hooks.begin(index, false);
        } else if (m_next < m_count && !m_waitingForDevice &&
                   (deviceRoom || (serverRoom && m_waitingForServer.empty()))) {
            // A file is taken up when either side has room: only then is it known where it runs.
            const int index = m_next++;
            // A file that ends in here may call ended() at once: it has no slot yet, so only
            // m_ended grows, and the nested schedule() returns immediately.
            const std::optional<Placement> placement = m_hooks.takeUp(index);
            if (!placement)
                continue; // it ended while being prepared
            Slot& slot = m_running[index];
            if (*placement == Placement::server) {
                m_waitingForServer.push_back(index);
                continue;
            }
            // An everyCore file counts as all device slots, so no further device file begins
            // beside it. One free slot is enough for it to start: with 8 slots and 7 in use,
            // m_deviceUsed becomes 15 and must fall below 8 before the next.
            slot.deviceShare = *placement == Placement::everyCore ? m_limits.deviceSlots : 1;
            // Taken up because the server had room, but it runs here. At most one file waits like
            // this, as no other is taken up meanwhile.
            if (!deviceRoom) {
                m_waitingForDevice = index;
                continue;
            }
            // Counted before begin(), because the file may end inside that call and ended()
            // subtracts the share again. The slot reference may be invalid afterwards.
            m_deviceUsed += slot.deviceShare;
            m_hooks.begin(index, false);
        } else {
            break;
        }
    }
    m_scheduling = false;
    if (!m_reportedEnd && m_started && m_ended == m_count) {
        // Set before the hook, so a call back into the scheduler cannot report the end twice.
        m_reportedEnd = true;
        if (m_hooks.allEnded)
            m_hooks.allEnded();
    }
}

void ConversionScheduler::wantsServer(int index)
{
    const auto it = m_running.find(index);
    if (it == m_running.end())
        return;
    m_deviceUsed -= it->second.deviceShare;
    // Zeroed so that ended() does not give the same share back a second time.
    it->second.deviceShare = 0;
    if (!m_stopped)
        m_waitingForServer.push_back(index);
    schedule();
}

void ConversionScheduler::ended(int index)
{
    if (const auto it = m_running.find(index); it != m_running.end()) {
        if (it->second.onServer)
            --m_serverUsed;
        m_deviceUsed -= it->second.deviceShare;
        m_running.erase(it);
    }
    // The file may end while still queued; left in, its index would be begun later.
    std::erase(m_waitingForServer, index);
    if (m_waitingForDevice == index)
        m_waitingForDevice.reset();
    // Counts files without a slot too, so indices returned by stop() must also be reported here
    // before allEnded can come.
    ++m_ended;
    schedule();
}

std::vector<int> ConversionScheduler::stop()
{
    // Running and queued files are not in the returned list: the queues are emptied, and the owner
    // still has to end those files.
    m_stopped = true;
    m_waitingForServer.clear();
    m_waitingForDevice.reset();
    std::vector<int> never;
    while (m_next < m_count)
        never.push_back(m_next++);
    return never;
}

} // namespace vellumin
