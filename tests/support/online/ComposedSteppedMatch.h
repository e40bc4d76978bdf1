#pragma once
// The game's own composition with its in-process match stepped by the test (for suites that link the
// composition): the clocks to compose it with, and the match's part of each frame.

#include <memory>

#include "foundation/di/ProjectContext.h"
#include "netcode/service/VireoService.h"
#include "online/client/LoopbackService.h"
#include "skyrend/composition/Composition.h"
#include "support/SteppedClock.h"
#include "support/online/SteppedMatch.h"

namespace skyrend::online::test {

class ComposedSteppedMatch {
public:
    // For app::RegisterComposition.
    app::MatchClocks Clocks() const { return {_rooms.Factory(), _network}; }

    // Before an engine step of `seconds`: the newest room's loop runs one pass of that time, the game
    // client's and the netcode service's clock follows, and the composed client takes the snapshot the
    // room sent. False when the composed match lacks a part it needs.
    bool Advance(double seconds) {
        const bool roomStepped = _rooms.Advance(seconds);
        _network->Advance(seconds);
        if (!roomStepped) return true;
        // A room runs, so the project is composed.
        zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
        const auto client = project.Get<vireo::GameClient>();
        const auto loopback =
            std::dynamic_pointer_cast<SkyrendLoopbackService>(project.Get<vireo::ILoopbackService>());
        const auto netcode =
            std::dynamic_pointer_cast<vireo::VireoService>(project.Get<vireo::IVireoService>());
        if (!client || !loopback || !netcode) return false;
        AwaitSentSnapshot(*client, *loopback, [&] { netcode->Tick(); });
        return true;
    }

private:
    SteppedRoomClocks _rooms;
    std::shared_ptr<skyrend::test::SteppedClock> _network = std::make_shared<skyrend::test::SteppedClock>();
};

}  // namespace skyrend::online::test
