#include "hud/loadout/LoadoutView.h"

#include "game/entities/PawnEntity.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::hud {

LoadoutView::LoadoutIndexSource LoadoutView::SelectedLoadoutOf(
    std::shared_ptr<online::SkyrendClientService> client) {
    return [client = std::move(client)]() -> std::optional<LocalPilot> {
        const game::PlayerEntity* local = client ? client->LocalPlayer() : nullptr;
        // The server spawns with the pick only a pawn it has already made for the player.
        const auto* pawn =
            local != nullptr ? dynamic_cast<const game::PawnEntity*>(local->ControlledEntity()) : nullptr;
        if (pawn == nullptr) return std::nullopt;
        return LocalPilot{local->SelectedLoadoutIndex, pawn->IsAlive()};
    };
}

using L = LoadoutView;

void LoadoutView::Initialize() {
    if (JoinRequestGrantedSignal) JoinRequestGrantedSignal->Register(this, &L::OnJoinRequestGranted);
    if (GameplayUIStateChanged) GameplayUIStateChanged->Register(this, &L::OnGameplayUIStateChanged);
    if (PostGameTickSignal) PostGameTickSignal->Register(this, &L::OnPostGameTick);
    _initialized = true;
}

void LoadoutView::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (JoinRequestGrantedSignal) JoinRequestGrantedSignal->UnRegister(this, &L::OnJoinRequestGranted);
    if (GameplayUIStateChanged) GameplayUIStateChanged->UnRegister(this, &L::OnGameplayUIStateChanged);
    if (PostGameTickSignal) PostGameTickSignal->UnRegister(this, &L::OnPostGameTick);
}

bool LoadoutView::TrySend() {
    const std::optional<LocalPilot> pilot =
        LoadoutIndex ? LoadoutIndex() : std::optional<LocalPilot>(LocalPilot{});
    if (!pilot) return false;
    _sinceLastPick = 0.0f;
    if (RequestLoadoutSignal) RequestLoadoutSignal->Fire(pilot->SelectedLoadout);
    return true;
}

void LoadoutView::ConfirmLoadout() {
    _pending = !TrySend();
}

void LoadoutView::OnJoinRequestGranted(std::int32_t) {
    _awaitingFirstSpawn = true;
    ConfirmLoadout();
}

void LoadoutView::OnGameplayUIStateChanged(GameplayUIState state) {
    if (state == GameplayUIState::SelectLoadout) ConfirmLoadout();
}

void LoadoutView::OnPostGameTick(float step) {
    _sinceLastPick += step;
    if (_pending) {
        _pending = !TrySend();
        return;
    }
    if (!_awaitingFirstSpawn) return;
    const std::optional<LocalPilot> pilot = LoadoutIndex ? LoadoutIndex() : std::nullopt;
    if (pilot && pilot->PawnAlive) {
        _awaitingFirstSpawn = false;
    } else if (_sinceLastPick >= RetryInterval) {
        TrySend();
    }
}

}  // namespace skyrend::hud
