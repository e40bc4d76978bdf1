#pragma once
// A row of projectiles dropped across the top of the arena, one per interval, started by the AirstrikeRocket
// (weapon 1004, every 0.4 s) or AirstrikeNapalm (weapon 1019, every 0.25 s) perk. The row starts 5 units
// inside the edge away from the instigator and 10 above the top, and steps 5 units across per drop, so an
// arena W wide gets W / 5 drops. The strike ends at the first tick one interval after its last drop. Another
// perk type, or a weapon the static data does not know, gives an empty strike that ends at its first tick.
// Server only, ticked by the core.

#include <cstdint>
#include <vector>

#include "game/core/AABB2D.h"
#include "game/core/IAirstrike.h"
#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

class SkyrendGameCore;

class AirstrikeController final : public IAirstrike {
public:
    static constexpr std::int32_t AirstrikeRocketWeaponID = 1004;
    static constexpr std::int32_t AirstrikeNapalmWeaponID = 1019;
    static constexpr float RocketDropInterval = 0.4f;
    static constexpr float NapalmDropInterval = 0.25f;
    static constexpr float DropSpacing = 5.0f;
    static constexpr float HeightAboveTop = 10.0f;
    static constexpr float FacingRightAngle = -75.0f;
    static constexpr float FacingLeftAngle = 265.0f;

    // `core` must outlive the strike.
    AirstrikeController(PlayerEntity& instigator, SkyrendGameCore& core, const data::IDataService& data,
                        std::int32_t perkType, bool dropFacingLeft, const AABB2D& bounds);

    bool Tick() override;
    PlayerEntity* Instigator() const override { return _instigator.Get(); }
    void AddKilledPlayer(PlayerEntity& player) override;
    bool HasKilled(const PlayerEntity& player) const override;
    WeaponRef StrikeWeapon() const override { return _weapon; }

    double StartTime() const noexcept { return _startTime; }
    // The players this strike killed that are still in the match.
    std::vector<PlayerEntity*> KilledPlayers() const;
    std::int32_t RemainingProjectiles() const noexcept { return _remainingProjectiles; }
    Vector2D NextProjectilePosition() const noexcept { return _nextProjectilePos; }
    float Angle() const noexcept { return _angle; }

private:
    void DropProjectile();

    PlayerEntity::PlayerRef _instigator;
    SkyrendGameCore& _gameInstance;
    std::vector<PlayerEntity::PlayerRef> _killedPlayers;
    WeaponRef _weapon;
    double _startTime = 0.0;
    double _nextDropTime = 0.0;
    float _dropFrequency = 0.0f;
    std::int32_t _remainingProjectiles = 0;
    float _projectileOffset = 0.0f;
    Vector2D _nextProjectilePos;
    float _angle = 0.0f;
};

}  // namespace skyrend::game
