#pragma once
// A weapon row: its type and rarity and every tunable that weapons, triggers and projectiles read.
// Rows are shared read-only objects owned through std::shared_ptr (ApplyUpgrades and BaseStatsWeapon hand
// out the row itself). The data service sets the links WeaponType and StockWeapon.

#include <cstdint>
#include <memory>

#include "data/staticdata/BaseData.h"
#include "data/staticdata/WeaponType.h"

namespace skyrend::data {

class Weapon : public BaseAssetData, public std::enable_shared_from_this<Weapon> {
public:
    static constexpr float DamageIncreasePerLevel = 0.15f;

    Weapon() { ID = -1; }

    std::int32_t WeaponTypeID = 0;
    std::shared_ptr<const data::WeaponType> WeaponType;
    std::int32_t ChildWeaponID = 0;  // row whose force and settings a fragmenting projectile's fragments use
    std::int32_t Level = 0;
    std::int32_t RarityID = 0;  // ItemRarity; 0 = the type's stock weapon
    float Weight = 0.0f;
    std::int32_t Ammo = 0;
    std::int32_t Damage = 0;
    float DamageRadius = 0.0f;
    float ProjectileSize = 0.0f;
    float Force = 0.0f;
    float ForceBase = 0.0f;
    float ForceGravity = 0.0f;
    float ForceAcceleration = 0.0f;
    float ForceBounce = 0.0f;
    float ForceCurve = 0.0f;
    float HomingStrength = 0.0f;
    std::int32_t ShootAmount = 0;
    float ShootDelay = 0.0f;
    float ShootCharge = 0.0f;
    float ShootRelease = 0.0f;
    float ShootCooldownDelay = 0.0f;
    float ShootInterval = 0.0f;
    float ShootCooldown = 0.0f;
    float ShootInaccuracy = 0.0f;
    float ShootSway = 0.0f;
    float ShootKnockback = 0.0f;
    float HitKnockback = 0.0f;
    float DrillDampening = 0.0f;
    float ExplodeTime = 0.0f;
    float StickExplodeTime = 0.0f;
    bool CanHeadshot = false;
    bool CanTeleport = false;
    bool CanGib = false;
    bool IsExploding = false;
    bool IsMelee = false;
    bool IsSticky = false;
    bool IsIncendiary = false;
    bool IsStun = false;
    bool IsPenetrating = false;
    bool IsDrilling = false;
    bool IsFragmenting = false;
    bool InPacks = false;
    bool IsMystery = false;
    bool IsVisible = false;
    float Recoil = 0.0f;
    bool IsEquippable = false;
    bool IsClipping = false;
    std::int32_t BurstAmount = 0;
    float BurstInterval = 0.0f;
    // Stat grades the armory shows.
    std::int32_t DamageVariance = 0;
    std::int32_t RangeVariance = 0;
    std::int32_t FireRateVariance = 0;
    std::int32_t ProjectileSpeedVariance = 0;
    std::int32_t MobilityVariance = 0;
    std::int32_t UpgradeLevelID = 0;  // 0 on a document row; the level of a copy made by ApplyUpgrades

    // The type's rarity-0 weapon (set by the data service), or none. A weapon holding its stock weapon
    // keeps it alive; a stock weapon is its own stock weapon without holding itself.
    std::shared_ptr<const Weapon> StockWeapon() const;
    void SetStockWeapon(std::shared_ptr<const Weapon> stockWeapon);

    // The row an upgraded copy was made from, or this weapon when it is no such copy.
    std::shared_ptr<const Weapon> BaseStatsWeapon() const;
    float Range() const;
    float FireRate() const;  // shots per second
    float Mobility() const;

    // A private copy that may be changed; the melee and pack flags, the variances, the upgrade level and
    // the base-stats link are not copied.
    std::shared_ptr<Weapon> Clone() const;

    // An upgraded copy for the level, or this row unchanged for level 0, for a row without type or stock
    // weapon, and for a copy that is already upgraded (upgrades never stack).
    std::shared_ptr<const Weapon> ApplyUpgrades(std::int32_t upgradeLevel) const;

    static void Describe(zarvo::TypeBuilder<Weapon>& t);

private:
    std::shared_ptr<const Weapon> _stockWeapon;
    bool _isOwnStockWeapon = false;
    std::shared_ptr<const Weapon> _baseStatsWeapon;
};

}  // namespace skyrend::data
