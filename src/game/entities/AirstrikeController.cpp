/*
 * Spreads a strike over time. The constructor fixes the weapon, direction, number of drops and
 * first deadline; Tick then compares network time with that deadline and releases at most one
 * projectile per call. Tick returns false once the strike is over. The list of killed players is
 * kept alongside and has no effect on the drops.
 */
#include "game/entities/AirstrikeController.h"

#include <cmath>
#include <string>

#include "game/core/SkyrendGameCore.h"
#include "game/entities/PerkType.h"
#include "game/entities/WeaponContext.h"

namespace skyrend::game {

AirstrikeController::AirstrikeController(PlayerEntity& instigator, SkyrendGameCore& core,
                                         const data::IDataService& data, std::int32_t perkType,
                                         bool dropFacingLeft, const AABB2D& bounds)
    : _instigator(&instigator), _gameInstance(core) {
    const float minX = bounds.Min().X;
    const float maxX = bounds.Max().X;
    const float top = bounds.Max().Y;
    std::int32_t weaponID = 0;
    if (perkType == static_cast<std::int32_t>(PerkType::AirstrikeRocket)) {
        weaponID = AirstrikeRocketWeaponID;
        _dropFrequency = RocketDropInterval;
    } else if (perkType == static_cast<std::int32_t>(PerkType::AirstrikeNapalm)) {
        weaponID = AirstrikeNapalmWeaponID;
        _dropFrequency = NapalmDropInterval;
    }
    _weapon = weaponID != 0 ? data.GetWeapon(weaponID) : nullptr;
    _startTime = core.NetworkTime();
    // The deadline and the drop count are still 0 here, which is what makes that first Tick return
    // false.
    if (!_weapon) return;  // empty: over at the first tick
    if (dropFacingLeft) {
        _nextProjectilePos = Vector2D(maxX - DropSpacing, top + HeightAboveTop);
        _angle = FacingLeftAngle;
        _projectileOffset = -DropSpacing;
    } else {
        _nextProjectilePos = Vector2D(minX + DropSpacing, top + HeightAboveTop);
        _angle = FacingRightAngle;
        _projectileOffset = DropSpacing;
    }
    // Rounded down: an arena 52 wide gives 10 drops, the first 5 and the last 50 units from the
    // starting edge.
    _remainingProjectiles = static_cast<std::int32_t>(std::trunc((maxX - minX) / DropSpacing));
    _nextDropTime = _startTime + _dropFrequency;
}

bool AirstrikeController::Tick() {
    // The deadline is tested before the count, so the strike lives on for one interval after its
    // last drop.
    if (_gameInstance.NetworkTime() < _nextDropTime) return true;
    if (_remainingProjectiles <= 0) return false;
    DropProjectile();
    return true;
}

void AirstrikeController::DropProjectile() {
    // Count, deadline and position advance before the template is looked up, so a missing template
    // still uses up its drop and the strike ends on time.
    --_remainingProjectiles;
    // Measured from the current time, not the old deadline: a late tick shifts the later drops
    // instead of bunching them.
    _nextDropTime = _gameInstance.NetworkTime() + _dropFrequency;
    const Vector2D at = _nextProjectilePos;
    _nextProjectilePos = _nextProjectilePos + Vector2D(_projectileOffset, 0.0f);
    ILaunchableProjectile* projectile = InstantiateProjectile(_gameInstance);
    if (projectile == nullptr) {
        _gameInstance.Logger().LogError("Missing projectile template {0}", std::string("Projectile"));
        return;
    }
    projectile->SetLaunchPosition(at);
    projectile->SetWeaponInfo(_weapon);
    projectile->SetDoubleDamage(false);
    projectile->Fire(_instigator.Get(), _angle, _weapon->Force, false, false);
}

void AirstrikeController::AddKilledPlayer(PlayerEntity& player) {
    _killedPlayers.emplace_back(&player);
}

bool AirstrikeController::HasKilled(const PlayerEntity& player) const {
    for (const PlayerEntity::PlayerRef& ref : _killedPlayers) {
        if (ref.Get() == &player) return true;
    }
    return false;
}

std::vector<PlayerEntity*> AirstrikeController::KilledPlayers() const {
    std::vector<PlayerEntity*> players;
    for (const PlayerEntity::PlayerRef& ref : _killedPlayers) {
        if (PlayerEntity* player = ref.Get()) players.push_back(player);
    }
    return players;
}

}  // namespace skyrend::game
