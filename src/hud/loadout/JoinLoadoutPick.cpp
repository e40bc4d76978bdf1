/*
 * Sends the local player's selected loadout index when the join is granted, and keeps doing so
 * until the player's pawn is first seen alive. A pick that finds no player or pawn stays pending
 * and is tried again on each game tick; once sent, it is repeated at RetryInterval. TrySend is the
 * one place that fires the request, and it restarts the interval.
 */
#include "hud/loadout/JoinLoadoutPick.h"

#include "game/entities/PawnEntity.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

JoinLoadoutPick::LoadoutIndexSource JoinLoadoutPick::SelectedLoadoutOf(
    std::shared_ptr<online::ISkyrendClientService> client) {
    return [client = std::move(client)]() -> std::optional<LocalPilot> {
        const game::PlayerEntity* local = client ? client->LocalPlayer() : nullptr;
        // The server spawns with the pick only a pawn it has already made for the player.
        const auto* pawn =
            local != nullptr ? dynamic_cast<const game::PawnEntity*>(local->ControlledEntity()) : nullptr;
        // A missing client, player or pawn gives no value, which TrySend's caller takes as "not
        // yet", not as loadout 0.
        if (pawn == nullptr) return std::nullopt;
        return LocalPilot{local->SelectedLoadoutIndex, pawn->IsAlive()};
    };
}

using L = JoinLoadoutPick;

void JoinLoadoutPick::Initialize() {
    if (JoinRequestGrantedSignal) JoinRequestGrantedSignal->Register(this, &L::OnJoinRequestGranted);
    if (PostGameTickSignal) PostGameTickSignal->Register(this, &L::OnPostGameTick);
    _initialized = true;
}

void JoinLoadoutPick::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (JoinRequestGrantedSignal) JoinRequestGrantedSignal->UnRegister(this, &L::OnJoinRequestGranted);
    if (PostGameTickSignal) PostGameTickSignal->UnRegister(this, &L::OnPostGameTick);
}

bool JoinLoadoutPick::TrySend() {
    // With no source set, the default pilot stands in and index 0 is sent at once.
    const std::optional<LocalPilot> pilot =
        LoadoutIndex ? LoadoutIndex() : std::optional<LocalPilot>(LocalPilot{});
    if (!pilot) return false;
    _sinceLastPick = 0.0f;
    if (RequestLoadoutSignal) RequestLoadoutSignal->Fire(pilot->SelectedLoadout);
    return true;
}

void JoinLoadoutPick::ConfirmLoadout() {
    _pending = !TrySend();
}

void JoinLoadoutPick::OnJoinRequestGranted(std::int32_t) {
    _awaitingFirstSpawn = true;
    ConfirmLoadout();
}

void JoinLoadoutPick::OnPostGameTick(float step) {
    _sinceLastPick += step;
    if (_pending) {
        _pending = !TrySend();
        // A pick sent in this step needs time to take effect, so the pawn is first checked on the
        // next one.
        return;
    }
    if (!_awaitingFirstSpawn) return;
    const std::optional<LocalPilot> pilot = LoadoutIndex ? LoadoutIndex() : std::nullopt;
    if (pilot && pilot->PawnAlive) {
        _awaitingFirstSpawn = false;
    } else if (_sinceLastPick >= RetryInterval) {
        // With steps of 0.25 s after a pick, the fourth brings the sum to 1.0 and sends again. If
        // the pawn is gone by then, nothing is sent and the sum is kept, so the next step tries
        // again.
        TrySend();
    }
}

}  // namespace skyrend::hud
