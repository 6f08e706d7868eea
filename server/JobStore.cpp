/*
 * Turns job states into the names kept in the job table and back, and gives the current time as
 * seconds since the epoch.
 */
#include "server/JobStore.h"

#include <QDateTime>

#include <array>

namespace server {

namespace {

// Indexed by the value of JobStore::State, so the order must match the enum: State::converting is
// 2 and gives "converting".
constexpr std::array<const char*, 8> kStateNames = {"queued", "importing", "converting", "exporting",
                                                     "failed", "complete",  "cancelled",  "expired"};

} // namespace

QString JobStore::stateName(State state)
{
    return QString::fromLatin1(kStateNames[static_cast<size_t>(state)]);
}

std::optional<JobStore::State> JobStore::stateFromName(const QByteArray& name)
{
    for (size_t i = 0; i < kStateNames.size(); ++i) {
        if (name == kStateNames[i])
            return static_cast<State>(i);
    }
    return std::nullopt;
}

double JobStore::now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace server
