#pragma once
// What a test needs to step an in-process match frame by frame: the clocks the rooms' loops run on (each
// parked until the test advances it), and the wait for the client to hold the newest snapshot a parked room
// has sent.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "game/server/SkyrendServer.h"
#include "netcode/client/GameClient.h"
#include "online/client/LoopbackService.h"
#include "support/ManualRoomClock.h"

namespace skyrend::online::test {

// The rooms' clocks: Factory makes one per room started (for the loopback service's RoomClockFactory), and
// Advance runs one pass of the newest room's loop.
class SteppedRoomClocks {
public:
    // The factory keeps the clocks' state alive on its own, however long the service holds it.
    std::function<std::shared_ptr<vireo::IClock>()> Factory() const {
        return [state = _state] {
            std::lock_guard lock(state->mutex);
            state->newest = std::make_shared<vireo::test::ManualRoomClock>();
            return state->newest;
        };
    }

    // One pass of the newest room's loop with `seconds` of time; false when no room was started or its loop
    // did not park again (it ended).
    bool Advance(double seconds) {
        std::shared_ptr<vireo::test::ManualRoomClock> room;
        {
            std::lock_guard lock(_state->mutex);
            room = _state->newest;
        }
        return room && room->Advance(seconds);
    }

private:
    struct State {
        std::mutex mutex;
        std::shared_ptr<vireo::test::ManualRoomClock> newest;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Runs `pump` (the netcode service's tick, which reads the client's socket) until `client` holds the newest
// snapshot `loopback`'s rooms have sent it: a bounded wait on loopback delivery, given up after a second so
// that the frame goes on without it.
inline void AwaitSentSnapshot(vireo::GameClient& client, const SkyrendLoopbackService& loopback,
                              const std::function<void()>& pump) {
    if (!client.ProcessSnapshots() || client.SnapshotBuffer().FindRelative(0) == nullptr) return;
    double sent = -1.0;
    if (game::SkyrendServer* server = loopback.Server()) {
        for (const auto& room : server->Server().Rooms()) {
            for (const auto& peer : room->Clients()) {
                if (const vireo::WorldSnapshot* newest = peer->NewestSentSnapshot())
                    sent = std::max(sent, newest->Timestamp);
            }
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto behind = [&] {
        const vireo::WorldSnapshot* held = client.SnapshotBuffer().FindRelative(0);
        return held != nullptr && held->Timestamp < sent;
    };
    while (behind() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        pump();
    }
}

}  // namespace skyrend::online::test
