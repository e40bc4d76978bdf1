/*
 * Translates a picture kind and a record id into the matching calls on the visual data catalogue,
 * and static-data records into the few values a menu card needs. LoadMenuSprite and
 * ReleaseMenuSprite switch over the same kinds and must stay paired, because a load's reference is
 * given back by naming the kind and id again. Loading decodes the delivered asset on the way to
 * the caller and releases it itself when decoding fails. MenuItemServices keeps no state besides
 * its services and looks records up afresh on each call.
 */
#include "ui/showcase/MenuVisuals.h"

#include "app/content/AssetBundleArchive.h"
#include "app/content/Atlases.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Avatar.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/Weapon.h"
#include "engine/Sprite.h"
#include "hud/controls/HudButtonSources.h"

namespace skyrend::ui {

// The switch has no default, which lets a compiler warn about a kind added without a name; a value
// outside the enum ends at the question mark.
const char* MenuSpriteName(MenuSprite sprite) {
    switch (sprite) {
        case MenuSprite::WeaponCard:
            return "WeaponCard";
        case MenuSprite::WeaponCardBackground:
            return "WeaponCardBackground";
        case MenuSprite::PerkCard:
            return "PerkCard";
        case MenuSprite::AvatarStoreRender:
            return "AvatarStoreRender";
        case MenuSprite::JetTrailIcon:
            return "JetTrailIcon";
        case MenuSprite::StoreItem:
            return "StoreItem";
    }
    return "?";
}

// Both weapon kinds test the same weapon record, so true says that the record exists, not that it
// has that picture.
bool HasMenuRecord(const app::IVisualDataService& visuals, MenuSprite sprite, std::int32_t id) {
    switch (sprite) {
        case MenuSprite::WeaponCard:
        case MenuSprite::WeaponCardBackground:
            return visuals.GetWeapon(id) != nullptr;
        case MenuSprite::PerkCard:
            return visuals.GetPerk(id) != nullptr;
        case MenuSprite::AvatarStoreRender:
            return visuals.GetAvatar(id) != nullptr;
        case MenuSprite::JetTrailIcon:
            return visuals.GetJetTrail(id) != nullptr;
        case MenuSprite::StoreItem:
            return visuals.GetStoreVisualData(id) != nullptr;
    }
    return false;
}

// None has two causes that callers cannot tell apart: no weapon record, or a record without a
// perk.
std::optional<std::int32_t> CardPerkOf(const app::IVisualDataService& visuals, std::int32_t weaponID) {
    const app::WeaponVisualData* weapon = visuals.GetWeapon(weaponID);
    if (weapon == nullptr || !weapon->GetPerkVisualData()) return std::nullopt;
    return weapon->GetPerkVisualData()->ID();
}

// Without a record the kinds that look one up return without calling `loaded` at all, so a caller
// must not wait for an answer. The store render is requested by id directly, with no look-up here.
void LoadMenuSprite(app::IVisualDataService& visuals, MenuSprite sprite, std::int32_t id,
                    MenuSpriteLoaded loaded) {
    // The catalogue answers while it lives, so the answer may name it.
    auto answer = [&visuals, sprite, id, loaded = std::move(loaded)](const app::BundleAsset* asset,
                                                                     bool full) {
        // Only the full answer is decoded; the early one passes on none with false, which a caller
        // can use to show a placeholder.
        std::shared_ptr<engine::Sprite> picture = full ? hud::DecodeOutline(asset) : nullptr;
        // The asset was delivered and holds a reference, but the caller will get no sprite to give
        // back, so it is released here. A null asset brought nothing to release.
        if (full && asset != nullptr && !picture) ReleaseMenuSprite(visuals, sprite, id);
        // An undecodable picture arrives as (none, true), so the flag alone does not promise a
        // sprite.
        if (loaded) loaded(std::move(picture), full);
    };
    switch (sprite) {
        case MenuSprite::WeaponCard:
            if (const auto* weapon = visuals.GetWeapon(id)) visuals.LoadWeaponCardSprite(*weapon, answer);
            return;
        case MenuSprite::WeaponCardBackground:
            if (const auto* weapon = visuals.GetWeapon(id)) visuals.LoadWeaponCardBackground(*weapon, answer);
            return;
        case MenuSprite::PerkCard:
            if (const auto* perk = visuals.GetPerk(id)) visuals.LoadPerkCardSprite(*perk, answer);
            return;
        case MenuSprite::AvatarStoreRender:
            visuals.LoadAvatarStoreRender(id, answer);
            return;
        case MenuSprite::JetTrailIcon:
            if (const auto* trail = visuals.GetJetTrail(id)) visuals.LoadAvatarJetTrailIcon(*trail, answer);
            return;
        case MenuSprite::StoreItem:
            if (const auto* item = visuals.GetStoreVisualData(id)) visuals.LoadStoreItemSprite(*item, answer);
            return;
    }
}

// The id is looked up again, so a record that the catalogue does not know makes this do nothing. A
// kind added to the load needs its case here too, or its references stay held.
void ReleaseMenuSprite(app::IVisualDataService& visuals, MenuSprite sprite, std::int32_t id) {
    // Callers keep the decoded sprite and not the asset, so this mark stands in the asset's place
    // in the calls below.
    const app::BundleAsset* delivered = hud::DeliveredMark(true);
    switch (sprite) {
        case MenuSprite::WeaponCard:
            if (const auto* weapon = visuals.GetWeapon(id))
                visuals.ReleaseWeaponCardSprite(weapon, delivered);
            return;
        case MenuSprite::WeaponCardBackground:
            if (const auto* weapon = visuals.GetWeapon(id))
                visuals.ReleaseWeaponCardBackground(weapon, delivered);
            return;
        case MenuSprite::PerkCard:
            if (const auto* perk = visuals.GetPerk(id)) visuals.ReleasePerkCardSprite(perk, delivered);
            return;
        case MenuSprite::AvatarStoreRender:
            if (const auto* avatar = visuals.GetAvatar(id))
                visuals.ReleaseAvatarStoreRender(*avatar, delivered);
            return;
        case MenuSprite::JetTrailIcon:
            if (const auto* trail = visuals.GetJetTrail(id))
                visuals.ReleaseAvatarJetTrailIcon(*trail, delivered);
            return;
        case MenuSprite::StoreItem:
            if (const auto* item = visuals.GetStoreVisualData(id))
                visuals.ReleaseStoreItemSprite(*item, delivered);
            return;
    }
}

MenuItemServices::MenuItemServices(std::shared_ptr<data::IDataService> data,
                                   std::shared_ptr<app::BadgeAtlas> badges,
                                   std::shared_ptr<app::WeaponTypeCategoryAtlas> categories)
    : _data(std::move(data)), _badges(std::move(badges)), _categories(std::move(categories)) {}

// A missing service and an unknown type both end as none; the look-ups below follow the same
// pattern.
std::optional<std::int32_t> MenuItemServices::BaseWeaponOf(std::int32_t weaponTypeID) const {
    const auto weapon = _data ? _data->GetBaseWeapon(weaponTypeID) : nullptr;
    return weapon ? std::optional(weapon->ID) : std::nullopt;
}

std::optional<std::int32_t> MenuItemServices::BaseAvatarOf(std::int32_t avatarTypeID) const {
    const auto avatar = _data ? _data->GetBaseAvatar(avatarTypeID) : nullptr;
    return avatar ? std::optional(avatar->ID) : std::nullopt;
}

std::optional<std::int32_t> MenuItemServices::PackSize(std::int32_t packID) const {
    const auto pack = _data ? _data->GetPack(packID) : nullptr;
    return pack ? std::optional(pack->Size) : std::nullopt;
}

std::shared_ptr<engine::Sprite> MenuItemServices::BadgeSprite(std::int32_t badgeID) const {
    return _badges ? _badges->GetSprite(badgeID) : nullptr;
}

// Fills the card in stages, each depending on the one before: weapon, weapon type, category, icon.
// A weapon whose type has no category still returns an item, with HasWeaponType true,
// CategoryNameKey none and no icon.
std::optional<IMenuItems::CardItem> MenuItemServices::Weapon(std::int32_t weaponID) const {
    const auto weapon = _data ? _data->GetWeapon(weaponID) : nullptr;
    if (!weapon) return std::nullopt;
    CardItem item;
    item.NameKey = weapon->Name;
    item.RarityID = weapon->RarityID;
    if (weapon->WeaponType) {
        item.HasWeaponType = true;
        item.TypeNameKey = weapon->WeaponType->Name;
        // _data needs no second test, since the weapon could only have come from it.
        if (const auto category = _data->GetWeaponTypeCategory(weapon->WeaponType->CategoryID)) {
            item.CategoryNameKey = category->Name;
            // Without the category atlas the card keeps the category's name and goes without its
            // icon.
            if (_categories) item.CategoryIcon = _categories->GetSprite(*category);
        }
    }
    return item;
}

// A perk has no weapon type, so HasWeaponType stays false and the type and category fields stay at
// their defaults.
std::optional<IMenuItems::CardItem> MenuItemServices::Perk(std::int32_t perkID) const {
    const auto perk = _data ? _data->GetPerk(perkID) : nullptr;
    if (!perk) return std::nullopt;
    CardItem item;
    item.NameKey = perk->Name;
    item.RarityID = perk->RarityID;
    return item;
}

}  // namespace skyrend::ui
