#include "ui/showcase/MenuVisuals.h"

#include "app/content/AssetBundleArchive.h"
#include "app/content/Atlases.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/Avatar.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/Weapon.h"
#include "engine/Sprite.h"
#include "hud/controls/HudButtonSources.h"

namespace skyrend::ui {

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

MenuItemServices::MenuItemServices(std::shared_ptr<app::VisualDataService> visuals,
                                   std::shared_ptr<data::IDataService> data,
                                   std::shared_ptr<app::BadgeAtlas> badges,
                                   std::shared_ptr<app::WeaponTypeCategoryAtlas> categories)
    : _visuals(std::move(visuals)),
      _data(std::move(data)),
      _badges(std::move(badges)),
      _categories(std::move(categories)) {}

bool MenuItemServices::HasRecord(MenuSprite sprite, std::int32_t id) const {
    if (!_visuals) return false;
    switch (sprite) {
        case MenuSprite::WeaponCard:
        case MenuSprite::WeaponCardBackground:
            return _visuals->GetWeapon(id) != nullptr;
        case MenuSprite::PerkCard:
            return _visuals->GetPerk(id) != nullptr;
        case MenuSprite::AvatarStoreRender:
            return _visuals->GetAvatar(id) != nullptr;
        case MenuSprite::JetTrailIcon:
            return _visuals->GetJetTrail(id) != nullptr;
        case MenuSprite::StoreItem:
            return _visuals->GetStoreVisualData(id) != nullptr;
    }
    return false;
}

std::optional<std::int32_t> MenuItemServices::CardPerkOf(std::int32_t weaponID) const {
    const app::WeaponVisualData* weapon = _visuals ? _visuals->GetWeapon(weaponID) : nullptr;
    if (weapon == nullptr || !weapon->GetPerkVisualData()) return std::nullopt;
    return weapon->GetPerkVisualData()->ID();
}

namespace {

// The release operations take the delivered asset only to know that one arrived.
const app::BundleAsset* Delivered() {
    static const app::BundleAsset placeholder;
    return &placeholder;
}

}  // namespace

void MenuItemServices::Load(MenuSprite sprite, std::int32_t id, MenuSpriteLoaded loaded) {
    if (!_visuals) return;
    // A delivered image that does not decode is given back at once and arrives as none.
    auto answer = [this, sprite, id, loaded = std::move(loaded)](const app::BundleAsset* asset, bool full) {
        std::shared_ptr<engine::Sprite> picture = full ? hud::DecodeOutline(asset) : nullptr;
        if (full && asset != nullptr && !picture) Release(sprite, id, nullptr);
        if (loaded) loaded(std::move(picture), full);
    };
    switch (sprite) {
        case MenuSprite::WeaponCard:
            if (const auto* weapon = _visuals->GetWeapon(id)) _visuals->LoadWeaponCardSprite(*weapon, answer);
            return;
        case MenuSprite::WeaponCardBackground:
            if (const auto* weapon = _visuals->GetWeapon(id))
                _visuals->LoadWeaponCardBackground(*weapon, answer);
            return;
        case MenuSprite::PerkCard:
            if (const auto* perk = _visuals->GetPerk(id)) _visuals->LoadPerkCardSprite(*perk, answer);
            return;
        case MenuSprite::AvatarStoreRender:
            _visuals->LoadAvatarStoreRender(id, answer);
            return;
        case MenuSprite::JetTrailIcon:
            if (const auto* trail = _visuals->GetJetTrail(id))
                _visuals->LoadAvatarJetTrailIcon(*trail, answer);
            return;
        case MenuSprite::StoreItem:
            if (const auto* item = _visuals->GetStoreVisualData(id))
                _visuals->LoadStoreItemSprite(*item, answer);
            return;
    }
}

void MenuItemServices::Release(MenuSprite sprite, std::int32_t id, const std::shared_ptr<engine::Sprite>&) {
    if (!_visuals) return;
    switch (sprite) {
        case MenuSprite::WeaponCard:
            if (const auto* weapon = _visuals->GetWeapon(id))
                _visuals->ReleaseWeaponCardSprite(weapon, Delivered());
            return;
        case MenuSprite::WeaponCardBackground:
            if (const auto* weapon = _visuals->GetWeapon(id))
                _visuals->ReleaseWeaponCardBackground(weapon, Delivered());
            return;
        case MenuSprite::PerkCard:
            if (const auto* perk = _visuals->GetPerk(id)) _visuals->ReleasePerkCardSprite(perk, Delivered());
            return;
        case MenuSprite::AvatarStoreRender:
            if (const auto* avatar = _visuals->GetAvatar(id))
                _visuals->ReleaseAvatarStoreRender(*avatar, Delivered());
            return;
        case MenuSprite::JetTrailIcon:
            if (const auto* trail = _visuals->GetJetTrail(id))
                _visuals->ReleaseAvatarJetTrailIcon(*trail, Delivered());
            return;
        case MenuSprite::StoreItem:
            if (const auto* item = _visuals->GetStoreVisualData(id))
                _visuals->ReleaseStoreItemSprite(*item, Delivered());
            return;
    }
}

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

std::optional<IMenuItems::CardItem> MenuItemServices::Weapon(std::int32_t weaponID) const {
    const auto weapon = _data ? _data->GetWeapon(weaponID) : nullptr;
    if (!weapon) return std::nullopt;
    CardItem item;
    item.NameKey = weapon->Name;
    item.RarityID = weapon->RarityID;
    if (weapon->WeaponType) {
        item.HasWeaponType = true;
        item.TypeNameKey = weapon->WeaponType->Name;
        if (const auto category = _data->GetWeaponTypeCategory(weapon->WeaponType->CategoryID)) {
            item.CategoryNameKey = category->Name;
            if (_categories) item.CategoryIcon = _categories->GetSprite(*category);
        }
    }
    return item;
}

std::optional<IMenuItems::CardItem> MenuItemServices::Perk(std::int32_t perkID) const {
    const auto perk = _data ? _data->GetPerk(perkID) : nullptr;
    if (!perk) return std::nullopt;
    CardItem item;
    item.NameKey = perk->Name;
    item.RarityID = perk->RarityID;
    return item;
}

}  // namespace skyrend::ui
