/*
 * OnStart sets both clocks to the present, and each server update then checks the kill height
 * before refreshing the nearest players. The two maps are keyed by team and must be cleared and
 * filled together, since the stored distance decides who stays in the player map. ClosestPlayer
 * only reads the last refresh, so its answer may lag behind the players' movement.
 */
#include "game/entities/FuelCellPickup.h"

#include "game/arena/Arena.h"
#include "game/entities/EntityMessages.h"
#include "game/entities/IMoveableEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {

bool FuelCellPickup::CanPickUp(IPlayableEntity& entity) {
    // A cell started at 20.0 is refused until 20.5.
    return PickupEntity::CanPickUp(entity) && Now() >= _timeSpawned + PickupDelay;
}

void FuelCellPickup::OnPickedUp(IPlayableEntity& entity) {
    PickupEntity::OnPickedUp(entity);
    PickupLogic::Send(entity, GrabFuelCellMessage{});
}

void FuelCellPickup::OnPickupDespawn() {
    // Fetched before the base call, so telling the mode does not depend on the cell still being
    // linked afterwards.
    SkyrendGameCore* core = GameInstance();
    PickupEntity::OnPickupDespawn();
    if (core == nullptr) return;
    if (auto* mode = dynamic_cast<ILogicalEntity*>(core->GameMode()))
        mode->SendMessage(FuelCellDespawnedMsg{});
}

PlayerEntity* FuelCellPickup::ClosestPlayer(GameTeam team) const {
    const auto found = _closestPlayers.find(team);
    // Null has two causes: the team had no candidate at the last refresh, or the stored reference
    // no longer resolves.
    return found != _closestPlayers.end() ? found->second.Get() : nullptr;
}

void FuelCellPickup::Reset() {
    _closestPlayers.clear();
    _closestPlayerDists.clear();
    _getClosestPlayersTimer = 0.0;
    _timeSpawned = 0.0;
    PickupEntity::Reset();
}

void FuelCellPickup::OnStart() {
    PickupEntity::OnStart();
    _timeSpawned = Now();
    // Due at once, so the first update that gets this far already fills the maps.
    _getClosestPlayersTimer = _timeSpawned;
    _closestPlayers.clear();
    _closestPlayerDists.clear();
}

void FuelCellPickup::OnServerUpdate(float dt) {
    PickupEntity::OnServerUpdate(dt);
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr || IsDestroyed()) return;
    const auto* arena = dynamic_cast<const Arena*>(&core->GameArena());
    // An arena without this anchor sets no lower limit.
    if (const KillHeightAnchor* killHeight = arena != nullptr ? arena->GetKillHeightAnchor() : nullptr;
        killHeight != nullptr && Position().Y < killHeight->Position.Y) {
        RemoveFromMatch(*core);
        return;
    }
    if (Now() >= _getClosestPlayersTimer) {
        // Advances by the step instead of restarting from now, which keeps the pace: a refresh due
        // at 10.0 but run at 10.1 is followed by one due at 10.25. After a long stall it catches
        // up by one refresh per tick.
        _getClosestPlayersTimer += EvaluateClosestPlayersTimestep;
        EvaluateClosestPlayers(*core);
    }
}

void FuelCellPickup::EvaluateClosestPlayers(SkyrendGameCore& core) {
    _closestPlayers.clear();
    _closestPlayerDists.clear();
    for (PlayerEntity* player : core.Players()) {
        const auto* entity = dynamic_cast<const IMoveableEntity*>(player->ControlledEntity());
        // Skips players who control nothing as well, because casting a null pointer gives null.
        if (entity == nullptr) continue;
        const float d2 = (entity->Position() - Position()).SquareMagnitude();
        const auto known = _closestPlayerDists.find(player->Team);
        if (known != _closestPlayerDists.end() && known->second <= d2) continue;
        _closestPlayerDists[player->Team] = d2;
        _closestPlayers[player->Team] = PlayerEntity::PlayerRef(player);
    }
}

}  // namespace skyrend::game
