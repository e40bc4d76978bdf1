#pragma once
// The loadout choice of a dead local pilot: it confirms the player's current loadout (its index in the
// player's list) as soon as the player joins and every time the loadout choice opens, which is what makes
// the server spawn the pawn at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "hud/state/HudSignals.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::online {
class SkyrendClientService;
}

namespace skyrend::hud {

class LoadoutView final : public zarvo::IInitialize, public zarvo::IDisposable {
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
    std::shared_ptr<GameplayUIStateChangeSignal> GameplayUIStateChanged;
    std::shared_ptr<online::PostGameTickSignal> PostGameTickSignal;  // retries a pick waiting for the player
    LoadoutIndexSource LoadoutIndex;

    static LoadoutIndexSource SelectedLoadoutOf(std::shared_ptr<online::SkyrendClientService> client);

    void Initialize() override;
    void Dispose() override;
    // Sends the pick now, or after the next client step that finds the local player and its pawn.
    void ConfirmLoadout();
    bool PickPending() const { return _pending; }

    void OnJoinRequestGranted(std::int32_t localPlayerID);
    void OnGameplayUIStateChanged(GameplayUIState state);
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
