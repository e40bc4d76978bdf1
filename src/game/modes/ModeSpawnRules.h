#pragma once
// The arena-driven duties of a game mode: choosing the spawn anchor of a pawn by weight, keeping the arena's
// pickups on their respawn schedules (filtered by the session's powerup setting), and placing the arena's
// portals and jumpers as networked props. Runs on the server room's thread (a client only initialises it).
// Filter and weight are replaceable so that modes can add their own terms.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/core/PowerupSetting.h"
#include "game/entities/SpawnItemType.h"
#include "netcode/entities/GameEntityReference.h"

namespace vireo {
class GameEntity;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::game {

class ItemSpawnAnchor;
class PlayerEntity;
class PlayerSpawnAnchor;
class SkyrendGameCore;

class ModeSpawnRules {
public:
    static constexpr float SpawnDiedDistanceSqr = 25.0f;
    static constexpr float SpawnDiedDistanceCost = 50.0f;
    static constexpr float SpawnTeamDistanceSqr = 1.0f;
    static constexpr float SpawnTeamDistanceCost = 100.0f;
    static constexpr float SpawnEnemyDistanceSqr = 900.0f;
    static constexpr float SpawnEnemyDistanceCost = 300.0f;
    // Radius around an anchor that must be free of dynamic colliders.
    static constexpr float SpawnClearRadius = 1.0f;

    struct ItemSpawner {
        vireo::GameEntityReference<vireo::GameEntity> ItemRef;
        double TimerStarted = 0.0;
        double ScheduledSpawnTime = 0.0;
        bool HadPickup = false;
        const ItemSpawnAnchor* SourceAnchor = nullptr;
    };

    using SpawnFilter = std::function<bool(PlayerEntity&, const PlayerSpawnAnchor&, double timeInProgress)>;
    // Lower is better.
    using SpawnWeight = std::function<float(PlayerEntity&, const PlayerSpawnAnchor&)>;

    // Item types whose anchors get no spawner (set before Initialize).
    std::vector<SpawnItemType> ExcludeItemSpawnAnchors;

    // Reads the anchors of the core's arena, schedules the allowed item spawners and, on the server, places
    // the arena props.
    void Initialize(SkyrendGameCore& core);

    // The accepted anchor of lowest weight (the first on a tie). When every anchor the filter would take is
    // held by a pawn (a team larger than its anchors, all spawning at once), the lightest of those, shared;
    // a random anchor (logged) when the filter takes none even free; none (logged) when the arena has no
    // spawn anchors.
    const PlayerSpawnAnchor* GetSpawnPoint(SkyrendGameCore& core, PlayerEntity& player,
                                           const SpawnFilter& filter = {}, const SpawnWeight& weight = {});
    const PlayerSpawnAnchor* GetSpawnPointByName(std::string_view name) const;
    bool FilterSpawnPoint(SkyrendGameCore& core, const PlayerSpawnAnchor& anchor) const;
    float GetSpawnWeight(SkyrendGameCore& core, PlayerEntity& player, const PlayerSpawnAnchor& anchor) const;

    static bool IsSpawnAllowedByPowerupSetting(PowerupSetting setting, const ItemSpawnAnchor& anchor,
                                               zarvo::IZarvoLog& log);
    // Server: the pickup of the anchor's type, placed and spawned; none (logged) for other types.
    vireo::GameEntity* SpawnPickup(SkyrendGameCore& core, const ItemSpawnAnchor& anchor);
    // Server, every tick in progress.
    void RespawnPickups(SkyrendGameCore& core);
    // Removes every pickup of the match and reschedules every spawner to its initial window.
    void DespawnPickups(SkyrendGameCore& core);
    void SpawnEnvironmentEntities(SkyrendGameCore& core);
    void DespawnEnvironmentEntities(SkyrendGameCore& core);

    const std::vector<ItemSpawner>& ItemSpawners() const noexcept { return _itemSpawners; }
    const std::vector<PlayerSpawnAnchor*>& SpawnAnchors() const noexcept { return _spawnAnchors; }

private:
    double InitialSpawnTime(SkyrendGameCore& core, const ItemSpawnAnchor& anchor) const;
    const PlayerSpawnAnchor* LightestAccepted(SkyrendGameCore& core, PlayerEntity& player,
                                              const SpawnFilter& filter, const SpawnWeight& weight);

    std::vector<PlayerSpawnAnchor*> _spawnAnchors;
    std::vector<ItemSpawnAnchor*> _itemSpawnAnchors;
    std::vector<ItemSpawner> _itemSpawners;
    // Set during GetSpawnPoint's second pass: the base filter then takes anchors that a pawn holds.
    bool _acceptOccupied = false;
};

}  // namespace skyrend::game
