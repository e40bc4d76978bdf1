#pragma once
// The fuel frenzy mode's fuel cell. It cannot be collected in its first half second, vanishes silently
// below the arena's kill height, tells the mode when it expires, and keeps, every quarter second, the
// nearest player of each team for the bots.

#include <map>

#include "game/core/GameTeam.h"
#include "game/entities/PickupEntity.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

class FuelCellPickup final : public PickupEntity<FuelCellPickup> {
public:
    static constexpr double EvaluateClosestPlayersTimestep = 0.25;
    static constexpr double PickupDelay = 0.5;

    FuelCellPickup() : PickupEntity(SpawnItemType::FuelCell) {}

    bool CanPickUp(IPlayableEntity& entity) override;
    void OnPickedUp(IPlayableEntity& entity) override;
    void OnPickupDespawn() override;
    // The nearest player of each team (ties keep the earlier player of the core's list); none once gone.
    PlayerEntity* ClosestPlayer(GameTeam team) const;
    void Reset() override;

protected:
    void OnStart() override;
    void OnServerUpdate(float dt) override;

private:
    void EvaluateClosestPlayers(SkyrendGameCore& core);

    std::map<GameTeam, PlayerEntity::PlayerRef> _closestPlayers;
    std::map<GameTeam, float> _closestPlayerDists;
    double _getClosestPlayersTimer = 0.0;
    double _timeSpawned = 0.0;
};

}  // namespace skyrend::game
