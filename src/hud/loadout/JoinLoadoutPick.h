#pragma once
// The first pick of a joining player: it confirms the player's current loadout (its index in the player's
// list) as soon as the player joins, which is what makes the server spawn the pawn at once. Later picks
// are the loadout panel's (JoinLoadoutPick).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class JoinLoadoutPick final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr float RetryInterval = 1.0f;  // seconds of client steps between first-spawn picks

    // The local player as the choice reads it; none while the client has no local player with its pawn
    // yet (the join's answer comes before them).
    struct LocalPilot {
        std::int32_t SelectedLoadout = 0;
        bool PawnAlive = false;
    };
    using LoadoutIndexSource = std::function<std::optional<LocalPilot>()>;

    // Injected; any may be missing.
    std::shared_ptr<vireo::RequestLoadoutSignal> RequestLoadoutSignal;
    std::shared_ptr<online::JoinRequestGrantedSignal> JoinRequestGrantedSignal;
    std::shared_ptr<online::PostGameTickSignal> PostGameTickSignal;  // retries a pick waiting for the player
    LoadoutIndexSource LoadoutIndex;

    static LoadoutIndexSource SelectedLoadoutOf(std::shared_ptr<online::ISkyrendClientService> client);

    void Initialize() override;
    void Dispose() override;
    // Sends the pick now, or after the next client step that finds the local player and its pawn.
    void ConfirmLoadout();
    bool PickPending() const { return _pending; }

    void OnJoinRequestGranted(std::int32_t localPlayerID);
    void OnPostGameTick(float step);

private:
    bool TrySend();

    bool _pending = false;
    // From the join until the pawn is first alive, the pick is repeated: the server may make the pawn
    // again when the round starts, and only a pick for the pawn it has spawns it at once.
    bool _awaitingFirstSpawn = false;
    float _sinceLastPick = 0.0f;
    bool _initialized = false;
};

}  // namespace skyrend::hud
