/*
 * Derives the stats of a weapon row and builds its upgraded copies. ApplyUpgrades clones the row,
 * replaces six combat stats with those of the stock weapon, raises the damage by level and scales
 * the other five by the row's rarity. The source row is never changed; the copy links back to it
 * through BaseStatsWeapon. Methods that hand out the row itself use shared_from_this, so a weapon
 * must already be owned by a std::shared_ptr when they are called.
 */
#include "data/staticdata/Weapon.h"

#include <algorithm>

#include "data/staticdata/UpgradeBonus.h"

namespace skyrend::data {

namespace {

// One rarity's effect on the stock stats. The float members are factors; the integer members are
// grades copied unchanged into the variance fields and do not alter any stat.
struct RarityUpgrade {
    float Weight;
    float ExplodeTime;
    float Force;
    // Multiplies both ShootCooldown and ShootInterval, so a smaller factor means faster fire.
    float PrimaryShootTime;
    float SecondaryShootTime;
    std::int32_t Range;
    std::int32_t FireRate;
    std::int32_t ProjectileSpeed;
    std::int32_t Mobility;
};

// Indexed by rarity 0 (stock) to 4 (legendary); stock upgrades as common.
constexpr RarityUpgrade RarityUpgrades[] = {
    {0.9f, 1.0f, 1.0f, 0.8f, 0.35f, 0, 1, 0, 1},   {0.9f, 1.0f, 1.0f, 0.8f, 0.35f, 0, 1, 0, 1},
    {0.8f, 1.1f, 1.0f, 0.75f, 0.325f, 1, 2, 0, 2}, {0.7f, 1.1f, 1.1f, 0.7f, 0.3f, 2, 3, 1, 3},
    {0.6f, 1.1f, 1.2f, 0.65f, 0.275f, 3, 4, 2, 4},
};

}  // namespace

std::shared_ptr<const Weapon> Weapon::StockWeapon() const {
    return _isOwnStockWeapon ? shared_from_this() : _stockWeapon;
}

// Passing null clears the link. A weapon passed to itself is recorded as a flag, because a
// std::shared_ptr to itself would form a cycle and the row would never be freed.
void Weapon::SetStockWeapon(std::shared_ptr<const Weapon> stockWeapon) {
    // The comparison has to come before the move below, which empties the argument.
    _isOwnStockWeapon = stockWeapon.get() == this;
    _stockWeapon = _isOwnStockWeapon ? nullptr : std::move(stockWeapon);
}

std::shared_ptr<const Weapon> Weapon::BaseStatsWeapon() const {
    return _baseStatsWeapon ? _baseStatsWeapon : shared_from_this();
}

// Flight time counts only up to one second, and each point of gravity takes off one percent: Force
// 50, ExplodeTime 2 and ForceGravity 20 give 50 x 1 x 0.8 = 40.
float Weapon::Range() const {
    return Force * std::min(1.0f, ExplodeTime) * (1.0f - ForceGravity * 0.01f);
}

// The interval takes precedence and the cooldown is used only when there is none: an interval of
// 0.25 gives 4. Without an interval the cooldown must be non-zero for a finite result.
float Weapon::FireRate() const {
    return ShootInterval > 0.0f ? 1.0f / ShootInterval : 1.0f / ShootCooldown;
}

// Adding 1 keeps a weightless weapon finite: weight 0 gives 1, weight 1 gives 0.5.
float Weapon::Mobility() const {
    return 1.0f / (Weight + 1.0f);
}

// Copies member by member, so a field added to the class keeps its default in the copy until it is
// also listed here.
std::shared_ptr<Weapon> Weapon::Clone() const {
    auto copy = std::make_shared<Weapon>();
    copy->ID = ID;
    copy->WeaponTypeID = WeaponTypeID;
    copy->WeaponType = WeaponType;
    // Goes through the accessor and setter instead of copying the flag: the clone of a stock
    // weapon is a different object, so it holds the original row as its stock weapon.
    copy->SetStockWeapon(StockWeapon());
    copy->Description = Description;
    copy->Name = Name;
    copy->ChildWeaponID = ChildWeaponID;
    copy->Level = Level;
    copy->RarityID = RarityID;
    copy->Weight = Weight;
    copy->Ammo = Ammo;
    copy->Damage = Damage;
    copy->DamageRadius = DamageRadius;
    copy->ProjectileSize = ProjectileSize;
    copy->Force = Force;
    copy->ForceBase = ForceBase;
    copy->ForceGravity = ForceGravity;
    copy->ForceAcceleration = ForceAcceleration;
    copy->ForceBounce = ForceBounce;
    copy->ForceCurve = ForceCurve;
    copy->HomingStrength = HomingStrength;
    copy->ShootAmount = ShootAmount;
    copy->ShootDelay = ShootDelay;
    copy->ShootCharge = ShootCharge;
    copy->ShootRelease = ShootRelease;
    copy->ShootCooldownDelay = ShootCooldownDelay;
    copy->ShootInterval = ShootInterval;
    copy->ShootCooldown = ShootCooldown;
    copy->ShootInaccuracy = ShootInaccuracy;
    copy->ShootSway = ShootSway;
    copy->ShootKnockback = ShootKnockback;
    copy->HitKnockback = HitKnockback;
    copy->DrillDampening = DrillDampening;
    copy->ExplodeTime = ExplodeTime;
    copy->StickExplodeTime = StickExplodeTime;
    copy->CanHeadshot = CanHeadshot;
    copy->CanTeleport = CanTeleport;
    copy->CanGib = CanGib;
    copy->IsExploding = IsExploding;
    copy->IsSticky = IsSticky;
    copy->IsIncendiary = IsIncendiary;
    copy->IsStun = IsStun;
    copy->IsPenetrating = IsPenetrating;
    copy->IsDrilling = IsDrilling;
    copy->IsFragmenting = IsFragmenting;
    copy->IsMystery = IsMystery;
    copy->IsVisible = IsVisible;
    copy->Recoil = Recoil;
    copy->IsEquippable = IsEquippable;
    copy->IsClipping = IsClipping;
    copy->BurstAmount = BurstAmount;
    copy->BurstInterval = BurstInterval;
    return copy;
}

// Level 1 is not the same as level 0: it adds no damage bonus, yet still returns a copy with stock
// stats and rarity factors applied.
std::shared_ptr<const Weapon> Weapon::ApplyUpgrades(std::int32_t upgradeLevel) const {
    std::shared_ptr<const Weapon> stock = StockWeapon();
    if (!WeaponType || !stock || upgradeLevel == 0 || UpgradeLevelID != 0) {
        return shared_from_this();
    }
    std::shared_ptr<Weapon> copy = Clone();
    // The scaled stats start from the stock weapon, not from this row, so whatever the row itself
    // holds for these six is dropped. The remaining fields stay as cloned.
    copy->Damage = stock->Damage;
    copy->Force = stock->Force;
    copy->ExplodeTime = stock->ExplodeTime;
    copy->Weight = stock->Weight;
    copy->ShootCooldown = stock->ShootCooldown;
    copy->ShootInterval = stock->ShootInterval;
    // Marks the copy as upgraded, which makes the check above return it unchanged on a second
    // call.
    copy->UpgradeLevelID = upgradeLevel;
    copy->Damage = AddUpgradeBonus(stock->Damage, DamageIncreasePerLevel, upgradeLevel);

    // A rarity outside the table would index past its end; such a row keeps plain stock stats with
    // the raised damage, and its variances stay 0.
    if (RarityID >= 0 && RarityID < static_cast<std::int32_t>(std::size(RarityUpgrades))) {
        const RarityUpgrade& rarity = RarityUpgrades[RarityID];
        // The weapon type picks the column. At rarity 3 a stock interval of 0.5 becomes 0.35 for a
        // primary weapon and 0.15 for any other.
        const float shootTime = WeaponType->IsPrimary ? rarity.PrimaryShootTime : rarity.SecondaryShootTime;
        copy->Weight *= rarity.Weight;
        copy->ExplodeTime *= rarity.ExplodeTime;
        copy->Force *= rarity.Force;
        copy->ShootCooldown *= shootTime;
        copy->ShootInterval *= shootTime;
        copy->RangeVariance = rarity.Range;
        copy->FireRateVariance = rarity.FireRate;
        copy->ProjectileSpeedVariance = rarity.ProjectileSpeed;
        copy->MobilityVariance = rarity.Mobility;
    }
    // The link owns the source row and so keeps it alive as long as the copy. The source is never
    // itself an upgraded copy, so the chain is one step deep.
    copy->_baseStatsWeapon = shared_from_this();
    return copy;
}

// The names can differ from the members, as with sticky_explode_time for StickExplodeTime and
// projectile_variance for ProjectileSpeedVariance. UpgradeLevelID and the links to other rows are
// not listed.
void Weapon::Describe(zarvo::TypeBuilder<Weapon>& t) {
    t.Name("Weapon")
        .Base<BaseAssetData>()
        .Field("weapon_type_id", &Weapon::WeaponTypeID)
        .Field("child_weapon_id", &Weapon::ChildWeaponID)
        .Field("level", &Weapon::Level)
        .Field("rarity_id", &Weapon::RarityID)
        .Field("weight", &Weapon::Weight)
        .Field("ammo", &Weapon::Ammo)
        .Field("damage", &Weapon::Damage)
        .Field("damage_radius", &Weapon::DamageRadius)
        .Field("projectile_size", &Weapon::ProjectileSize)
        .Field("force", &Weapon::Force)
        .Field("force_base", &Weapon::ForceBase)
        .Field("force_gravity", &Weapon::ForceGravity)
        .Field("force_acceleration", &Weapon::ForceAcceleration)
        .Field("force_bounce", &Weapon::ForceBounce)
        .Field("force_curve", &Weapon::ForceCurve)
        .Field("homing_strength", &Weapon::HomingStrength)
        .Field("shoot_amount", &Weapon::ShootAmount)
        .Field("shoot_delay", &Weapon::ShootDelay)
        .Field("shoot_charge", &Weapon::ShootCharge)
        .Field("shoot_release", &Weapon::ShootRelease)
        .Field("shoot_cooldown_delay", &Weapon::ShootCooldownDelay)
        .Field("shoot_interval", &Weapon::ShootInterval)
        .Field("shoot_cooldown", &Weapon::ShootCooldown)
        .Field("shoot_inaccuracy", &Weapon::ShootInaccuracy)
        .Field("shoot_sway", &Weapon::ShootSway)
        .Field("shoot_knockback", &Weapon::ShootKnockback)
        .Field("hit_knockback", &Weapon::HitKnockback)
        .Field("drill_dampening", &Weapon::DrillDampening)
        .Field("explode_time", &Weapon::ExplodeTime)
        .Field("sticky_explode_time", &Weapon::StickExplodeTime)
        .Field("can_headshot", &Weapon::CanHeadshot)
        .Field("can_teleport", &Weapon::CanTeleport)
        .Field("can_gib", &Weapon::CanGib)
        .Field("is_exploding", &Weapon::IsExploding)
        .Field("is_melee", &Weapon::IsMelee)
        .Field("is_sticky", &Weapon::IsSticky)
        .Field("is_incendiary", &Weapon::IsIncendiary)
        .Field("is_stun", &Weapon::IsStun)
        .Field("is_penetrating", &Weapon::IsPenetrating)
        .Field("is_drilling", &Weapon::IsDrilling)
        .Field("is_fragmenting", &Weapon::IsFragmenting)
        .Field("in_packs", &Weapon::InPacks)
        .Field("is_mystery", &Weapon::IsMystery)
        .Field("is_visible", &Weapon::IsVisible)
        .Field("recoil", &Weapon::Recoil)
        .Field("is_equippable", &Weapon::IsEquippable)
        .Field("is_clipping", &Weapon::IsClipping)
        .Field("burst_amount", &Weapon::BurstAmount)
        .Field("burst_interval", &Weapon::BurstInterval)
        .Field("damage_variance", &Weapon::DamageVariance)
        .Field("range_variance", &Weapon::RangeVariance)
        .Field("firerate_variance", &Weapon::FireRateVariance)
        .Field("projectile_variance", &Weapon::ProjectileSpeedVariance)
        .Field("mobility_variance", &Weapon::MobilityVariance);
}

}  // namespace skyrend::data
