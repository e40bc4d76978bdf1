#pragma once
// The weapon menu's stats panel: damage, range, fire rate, projectile speed and mobility of a weapon, each
// row with its value, up to three arrows for how far the weapon's mod moves the stat, and a colour; with
// upgrades shown the weapon is upgraded to its level and the damage row previews what the next upgrade
// adds. ItemStatsEntryView is one row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace engine {
class GameObject;
}
namespace skyrend::app {
class WeaponTypeCategoryAtlas;
}
namespace skyrend::data {
class IDataService;
class Weapon;
class AvatarType;
struct Perk;
struct WeaponType;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class UiAnimator;

class ItemStatsEntryView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* RevealTrigger = "Reveal";
    static constexpr const char* UpgradeTrigger = "Upgrade";

    // Designer references; any may be missing.
    engine::ui::Image* Backing = nullptr;
    engine::ui::Text* StatLabel = nullptr;
    engine::ui::Text* ValueLabel = nullptr;
    UiAnimator* Animator = nullptr;
    engine::GameObject* VarianceContainer = nullptr;
    std::vector<engine::ui::Image*> Arrows;          // up to three
    std::vector<engine::ui::Image*> UpgradeEffects;  // up to two

    // "Reveal" plays when a stat the mod changes gets a new value text.
    void SetStat(const std::string& statName, const std::string& statValue, std::int32_t variance);
    // Hidden for 0; else the arrows point down for a worse stat and one shows per step past 0, 1 and 2.
    void SetStatVariance(std::int32_t variance);
    void SetStatColor(const engine::Color& color);
    void SetBackingColor(const engine::Color& color);
    void RestoreBackingColor();
    void PlayUpgradeAnimation();

protected:
    void Awake() override;

private:
    engine::Color _backingDefaultColor = engine::Color::White();
};

class WeaponStatsView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* DamageTerm = "armory.damage";
    static constexpr const char* RangeTerm = "armory.range";
    static constexpr const char* FireRateTerm = "armory.firerate";
    static constexpr const char* ProjectileSpeedTerm = "armory.projectilespeed";
    static constexpr const char* MobilityTerm = "armory.mobility";

    // Injected.
    std::shared_ptr<zarvo::CustomColors> CustomColors;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::WeaponTypeCategoryAtlas> WeaponTypeCategoryAtlas;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // Designer references; any may be missing.
    engine::ui::Image* CategoryIcon = nullptr;
    engine::ui::Text* CategoryName = nullptr;
    ItemStatsEntryView* Damage = nullptr;
    ItemStatsEntryView* FireRate = nullptr;
    ItemStatsEntryView* Range = nullptr;
    ItemStatsEntryView* ProjectileSpeed = nullptr;
    ItemStatsEntryView* Mobility = nullptr;

    // A weapon without a type leaves the panel as it was.
    void SetWeapon(const std::shared_ptr<const data::Weapon>& weapon, std::int32_t upgradeLevelID,
                   bool showUpgrades, bool canUpgrade);
    void PlayUpgradeAnimation();
    engine::Color GetColorFromVariance(std::int32_t variance) const;

    const std::shared_ptr<const data::Weapon>& ShownWeapon() const { return _weapon; }

private:
    std::string Translate(const std::string& term) const;
    void ColourRows(std::int32_t rarityID, bool showUpgrades);

    std::shared_ptr<const data::Weapon> _weapon;
    std::shared_ptr<const data::WeaponType> _weaponType;
};

// The perk stats of the weapon menu's perk mode: its category, and how many kills recharge it (three per
// tier), how long it lasts and its cooldown.
class PerkStatsView final : public zarvo::ZarvoBehaviour {
public:
    // Injected.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::WeaponTypeCategoryAtlas> WeaponTypeCategoryAtlas;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // Designer references; any may be missing.
    engine::ui::Image* CategoryIcon = nullptr;
    engine::ui::Text* CategoryName = nullptr;
    ItemStatsEntryView* Recharge = nullptr;
    ItemStatsEntryView* Duration = nullptr;
    ItemStatsEntryView* Cooldown = nullptr;

    // Nothing for none.
    void SetPerk(const std::shared_ptr<const data::Perk>& perk);

private:
    std::string Translate(const std::string& term) const;
    std::shared_ptr<const data::Perk> _perk;
};

// The pilot menu's stats of a pilot type: health, shield, fuel and speed; with upgrades shown the type is
// upgraded to its level and, when the player can upgrade it, health and shield preview what the next level
// adds.
class AvatarStatsView final : public zarvo::ZarvoBehaviour {
public:
    // Injected.
    std::shared_ptr<zarvo::CustomColors> CustomColors;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // Designer references; any may be missing.
    ItemStatsEntryView* Health = nullptr;
    ItemStatsEntryView* Shield = nullptr;
    ItemStatsEntryView* Fuel = nullptr;
    ItemStatsEntryView* Speed = nullptr;

    // Nothing for none.
    void SetAvatarType(const std::shared_ptr<const data::AvatarType>& type, std::int32_t upgradeLevelID,
                       bool showUpgrades, bool canUpgrade);
    void PlayUpgradeAnimation();

private:
    std::string Translate(const std::string& term) const;
};

}  // namespace skyrend::ui
