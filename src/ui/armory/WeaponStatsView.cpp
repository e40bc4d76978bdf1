/*
 * Fills the stat rows of a weapon, a perk or a pilot type. The weapon and pilot panels first pick
 * which object to display, the one passed in or the result of its ApplyUpgrades, then format that
 * object's values and hand them to ItemStatsEntryView rows, which set the texts, arrows and
 * animator triggers. If an upgrade can be previewed, a green gain is appended to the value and the
 * row's backing is tinted; otherwise the backing goes back to the colour recorded in Awake. Weapon
 * rows are coloured last, from the weapon stored during the same call. Unset designer references
 * are skipped, so a panel may be only partly wired.
 */
#include "ui/armory/WeaponStatsView.h"

#include <cstdlib>

#include "app/content/Atlases.h"
#include "data/staticdata/AvatarType.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/UpgradeBonus.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/armory/WeaponUtils.h"

namespace skyrend::ui {

// Records the designer's backing colour before a tint replaces it. RestoreBackingColor depends on
// this value; without a Backing it stays white.
void ItemStatsEntryView::Awake() {
    ZarvoBehaviour::Awake();
    if (Backing != nullptr) _backingDefaultColor = Backing->color;
}

void ItemStatsEntryView::SetStat(const std::string& statName, const std::string& statValue,
                                 std::int32_t variance) {
    // Must run before the label is written, since it compares the old text with the new one.
    // Setting the same value again, or passing a variance of 0, does not fire the trigger.
    if (variance != 0 && Animator != nullptr && ValueLabel != nullptr && ValueLabel->GetText() != statValue)
        Animator->SetTrigger(RevealTrigger);
    if (StatLabel != nullptr) StatLabel->SetText(statName);
    if (ValueLabel != nullptr) ValueLabel->SetText(statValue);
    SetStatVariance(variance);
}

// Without a container the method returns before it touches the arrows, so a row that has arrows
// needs a container too. At 0 the arrows keep their last rotation and state and are set again at
// the next nonzero variance.
void ItemStatsEntryView::SetStatVariance(std::int32_t variance) {
    if (VarianceContainer == nullptr) return;
    VarianceContainer->SetActive(variance != 0);
    if (variance == 0) return;
    const int steps = std::abs(variance);
    for (std::size_t i = 0; i < Arrows.size(); ++i) {
        engine::ui::Image* arrow = Arrows[i];
        if (arrow == nullptr) continue;
        arrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, variance < 0 ? 180.0f : 0.0f});
        // With a variance of -2, steps is 2: arrows 0 and 1 show, pointing down, and arrow 2 is
        // hidden. A variance beyond the number of arrows simply shows them all.
        arrow->GetGameObject().SetActive(steps > static_cast<int>(i));
    }
}

// Colours the value, the arrows and the upgrade effects together; the stat's name keeps its own
// colour.
void ItemStatsEntryView::SetStatColor(const engine::Color& color) {
    if (ValueLabel != nullptr) ValueLabel->color = color;
    for (engine::ui::Image* arrow : Arrows)
        if (arrow != nullptr) arrow->color = color;
    for (engine::ui::Image* effect : UpgradeEffects)
        if (effect != nullptr) effect->color = color;
}

void ItemStatsEntryView::SetBackingColor(const engine::Color& color) {
    if (Backing != nullptr) Backing->color = color;
}

void ItemStatsEntryView::RestoreBackingColor() {
    SetBackingColor(_backingDefaultColor);
}

void ItemStatsEntryView::PlayUpgradeAnimation() {
    if (Animator != nullptr) Animator->SetTrigger(UpgradeTrigger);
}

// Without a localization service the term itself is displayed, so a row still gets a label.
std::string WeaponStatsView::Translate(const std::string& term) const {
    return Localization ? Localization->Translate(term) : term;
}

// White stands both for an unchanged stat and for a missing palette.
engine::Color WeaponStatsView::GetColorFromVariance(std::int32_t variance) const {
    if (!CustomColors || variance == 0) return engine::Color::White();
    return variance < 0 ? CustomColors->RedModStat() : CustomColors->GreenModStat();
}

void WeaponStatsView::SetWeapon(const std::shared_ptr<const data::Weapon>& weapon,
                                std::int32_t upgradeLevelID, bool showUpgrades, bool canUpgrade) {
    if (!weapon) return;
    // Rarity is taken from the weapon passed in, not from the upgraded one, and ColourRows
    // receives it as an argument.
    const std::int32_t rarityID = weapon->RarityID;
    std::shared_ptr<const data::Weapon> shown = showUpgrades ? weapon->ApplyUpgrades(upgradeLevelID) : weapon;
    if (!shown || !shown->WeaponType) return;
    // Stored only once the displayed weapon and its type are known to exist, so an early return
    // leaves the previous weapon, texts and colours in place.
    _weapon = shown;
    _weaponType = shown->WeaponType;

    // If the service or the category is missing, the category name and icon keep what they showed
    // before.
    if (DataService) {
        if (const auto category = DataService->GetWeaponTypeCategory(_weaponType->CategoryID)) {
            if (CategoryName != nullptr) CategoryName->SetText(Translate(category->Name));
            if (CategoryIcon != nullptr && WeaponTypeCategoryAtlas)
                CategoryIcon->sprite = WeaponTypeCategoryAtlas->GetSprite(*category);
        }
    }

    std::string damage = DamageText(*shown);
    const auto stock = shown->StockWeapon();
    // The preview needs the stock weapon, because the gain is worked out from its damage, the
    // current level and the damage now displayed. It also needs the palette for the green; if one
    // of these is missing, the plain damage is shown.
    if (showUpgrades && canUpgrade && stock && CustomColors) {
        const std::int32_t gain = NextUpgradeDamageGain(stock->Damage, upgradeLevelID, shown->Damage);
        // The tag opens after the damage text, so only the suffix turns green: a text of 120 with
        // a gain of 6 reads 120 (+6).
        damage += "<color=#" + zarvo::ColorExtensions::ToHex(CustomColors->GreenModStat()) + "> (+" +
                  std::to_string(gain) + ")";
        if (Damage != nullptr) Damage->SetBackingColor(CustomColors->UpgradeBackingStat());
    } else if (Damage != nullptr) {
        // Clears the tint that an earlier call with a preview may have left on the same row.
        Damage->RestoreBackingColor();
    }

    if (Damage != nullptr) Damage->SetStat(Translate(DamageTerm), damage, shown->DamageVariance);
    if (Range != nullptr) Range->SetStat(Translate(RangeTerm), RangeText(*shown), shown->RangeVariance);
    if (FireRate != nullptr)
        FireRate->SetStat(Translate(FireRateTerm), FireRateText(*shown, _weaponType->IsPrimary),
                          shown->FireRateVariance);
    if (ProjectileSpeed != nullptr)
        ProjectileSpeed->SetStat(Translate(ProjectileSpeedTerm), ProjectileSpeedText(*shown),
                                 shown->ProjectileSpeedVariance);
    if (Mobility != nullptr)
        Mobility->SetStat(Translate(MobilityTerm), MobilityText(*shown), shown->MobilityVariance);
    // Has to follow the assignment of _weapon, which ColourRows reads without a null check.
    ColourRows(rarityID, showUpgrades);
}

// Picks one of two schemes: by each stat's variance when upgrades are hidden, by the mod's rarity
// when they are shown. Requires _weapon to be set.
void WeaponStatsView::ColourRows(std::int32_t rarityID, bool showUpgrades) {
    const auto paint = [](ItemStatsEntryView* row, const engine::Color& color) {
        if (row != nullptr) row->SetStatColor(color);
    };
    if (!showUpgrades) {
        paint(Damage, GetColorFromVariance(_weapon->DamageVariance));
        paint(Range, GetColorFromVariance(_weapon->RangeVariance));
        paint(FireRate, GetColorFromVariance(_weapon->FireRateVariance));
        paint(ProjectileSpeed, GetColorFromVariance(_weapon->ProjectileSpeedVariance));
        paint(Mobility, GetColorFromVariance(_weapon->MobilityVariance));
        return;
    }
    const engine::Color white = engine::Color::White();
    // With upgrades shown the damage value is white whatever the rarity; the rarity colour goes to
    // the other rows.
    paint(Damage, white);
    // GetRarityColor is asked only for rarities 0 to 4 and only with a palette; in other cases the
    // remaining rows are painted white.
    if (!CustomColors || rarityID < 0 || rarityID > 4) {
        for (ItemStatsEntryView* row : {Range, FireRate, ProjectileSpeed, Mobility}) paint(row, white);
        return;
    }
    const engine::Color rarity = WeaponUtils::GetRarityColor(*CustomColors, rarityID);
    // A common mod leaves the range white, a common or rare one the projectile speed.
    paint(Range, rarityID <= 1 ? white : rarity);
    // Fire rate and mobility take the colour at each rarity from 0 to 4. So rarity 1 colours just
    // these two, rarity 2 adds the range, and rarity 3 or 4 adds the projectile speed as well.
    paint(FireRate, rarity);
    paint(ProjectileSpeed, rarityID <= 2 ? white : rarity);
    paint(Mobility, rarity);
}

void WeaponStatsView::PlayUpgradeAnimation() {
    if (Damage != nullptr) Damage->PlayUpgradeAnimation();
}

std::string PerkStatsView::Translate(const std::string& term) const {
    return Localization ? Localization->Translate(term) : term;
}

// A null perk is still stored, but the rows and the category keep the last perk's contents.
void PerkStatsView::SetPerk(const std::shared_ptr<const data::Perk>& perk) {
    _perk = perk;
    if (!perk) return;
    if (const auto category = DataService ? DataService->GetPerkCategory(perk->CategoryID) : nullptr) {
        if (CategoryName != nullptr) CategoryName->SetText(Translate(category->Name));
        if (CategoryIcon != nullptr && WeaponTypeCategoryAtlas)
            CategoryIcon->sprite = WeaponTypeCategoryAtlas->GetSprite(*category);
    }
    // The kill count comes from the tier, so tier 2 shows 6. The variance of 0 passed for the perk
    // rows hides their arrows and keeps the reveal trigger from firing.
    if (Recharge != nullptr)
        Recharge->SetStat(Translate("armory.rechargerate"),
                          std::to_string(perk->TierID * 3) + " " + Translate("scoreboard.kills"), 0);
    if (Duration != nullptr)
        Duration->SetStat(Translate("armory.durationtime"), FormatDecimals(perk->DurationTime, 2) + "s", 0);
    if (Cooldown != nullptr)
        Cooldown->SetStat(Translate("armory.cooldowntime"), FormatDecimals(perk->CooldownTime, 2) + "s", 0);
}

std::string AvatarStatsView::Translate(const std::string& term) const {
    return Localization ? Localization->Translate(term) : term;
}

// A null type, or a null result from ApplyUpgrades, leaves the panel unchanged.
void AvatarStatsView::SetAvatarType(const std::shared_ptr<const data::AvatarType>& type,
                                    std::int32_t upgradeLevelID, bool showUpgrades, bool canUpgrade) {
    if (!type) return;
    const std::shared_ptr<const data::AvatarType> shown =
        showUpgrades ? type->ApplyUpgrades(upgradeLevelID) : type;
    if (!shown) return;
    std::string health = std::to_string(shown->Health);
    std::string shield = std::to_string(shown->Shield);
    if (showUpgrades && canUpgrade && CustomColors) {
        // What the next level adds to each: the base value with one more level's bonus, less the shown one.
        const std::string green =
            "<color=#" + zarvo::ColorExtensions::ToHex(CustomColors->GreenModStat()) + "> (+";
        // The next level is computed from the base type, because the displayed value already holds
        // the current bonus and would count it twice. If the next level comes to 110 and 105 is
        // displayed, the suffix is (+5).
        health += green +
                  std::to_string(data::AddUpgradeBonus(type->Health, data::AvatarType::HealthIncreasePerLevel,
                                                       upgradeLevelID + 1) -
                                 shown->Health) +
                  ")";
        shield += green +
                  std::to_string(data::AddUpgradeBonus(type->Shield, data::AvatarType::ShieldIncreasePerLevel,
                                                       upgradeLevelID + 1) -
                                 shown->Shield) +
                  ")";
        for (ItemStatsEntryView* row : {Health, Shield})
            if (row != nullptr) row->SetBackingColor(CustomColors->UpgradeBackingStat());
    } else {
        // Undoes the tint of an earlier preview, as the rows are reused from one pilot type to the
        // next.
        for (ItemStatsEntryView* row : {Health, Shield})
            if (row != nullptr) row->RestoreBackingColor();
    }
    if (Health != nullptr) Health->SetStat(Translate("armory.pilothealth"), health, 0);
    if (Shield != nullptr) Shield->SetStat(Translate("armory.pilotshield"), shield, 0);
    if (Fuel != nullptr) Fuel->SetStat(Translate("armory.pilotfuel"), std::to_string(shown->Fuel), 0);
    if (Speed != nullptr) Speed->SetStat(Translate("armory.pilotspeed"), FormatDecimals(shown->Speed, 1), 0);
}

// Plays on health and shield only, the two rows that can carry a preview.
void AvatarStatsView::PlayUpgradeAnimation() {
    for (ItemStatsEntryView* row : {Health, Shield})
        if (row != nullptr) row->PlayUpgradeAnimation();
}

}  // namespace skyrend::ui
