#pragma once
// What the menus' pictures read of the visual data catalogue and the static data: whether an item has a
// presentation record, the asynchronous sprite loads by picture kind with their paired releases (over
// app::IVisualDataService), and the static-data look-ups that name which record a picture comes from and
// what a card says (IMenuItems, which MenuItemServices answers over the data service and the badge and
// category atlases).
//
// A load answers at once with (none, false), then (sprite, true) when the sprite has arrived; a load whose
// sprite cannot be found logs and gives no second answer. Every sprite a load hands out holds a reference on
// its bundle until it is given back through ReleaseMenuSprite with the same picture kind and record id.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/content/IVisualDataService.h"

namespace engine {
class Sprite;
}
namespace skyrend::app {
class BadgeAtlas;
class WeaponTypeCategoryAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class IDataService;
}

namespace skyrend::ui {

// The picture a load or release names, with the kind of record its id belongs to.
enum class MenuSprite {
    WeaponCard,            // a weapon's card sprite (weapon id)
    WeaponCardBackground,  // a weapon's card background (weapon id)
    PerkCard,              // a perk's card sprite (perk id)
    AvatarStoreRender,     // a pilot's store render (pilot id)
    JetTrailIcon,          // a jet trail's icon (jet trail id)
    StoreItem,             // store artwork (store item id)
};

const char* MenuSpriteName(MenuSprite sprite);

using MenuSpriteLoaded = std::function<void(std::shared_ptr<engine::Sprite> sprite, bool finished)>;

// The record the picture comes from exists.
bool HasMenuRecord(const app::IVisualDataService& visuals, MenuSprite sprite, std::int32_t id);
// The perk whose card a weapon's presentation shows in place of its own, none.
std::optional<std::int32_t> CardPerkOf(const app::IVisualDataService& visuals, std::int32_t weaponID);
// Loads the picture of the record, decoded; nothing without the record. A delivered image that does not
// decode is given back at once and arrives as none.
void LoadMenuSprite(app::IVisualDataService& visuals, MenuSprite sprite, std::int32_t id,
                    MenuSpriteLoaded loaded);
// Gives back what a load of the same picture and record delivered.
void ReleaseMenuSprite(app::IVisualDataService& visuals, MenuSprite sprite, std::int32_t id);

// The static-data side of an item's picture.
class IMenuItems {
public:
    virtual ~IMenuItems() = default;
    virtual std::optional<std::int32_t> BaseWeaponOf(std::int32_t weaponTypeID) const = 0;
    virtual std::optional<std::int32_t> BaseAvatarOf(std::int32_t avatarTypeID) const = 0;
    virtual std::optional<std::int32_t> PackSize(std::int32_t packID) const = 0;
    virtual std::shared_ptr<engine::Sprite> BadgeSprite(std::int32_t badgeID) const = 0;

    struct CardItem {
        std::string NameKey;  // term key of the item's name
        std::int32_t RarityID = 0;
        bool HasWeaponType = false;
        std::string TypeNameKey;                     // the weapon type's name (its family)
        std::optional<std::string> CategoryNameKey;  // the weapon type's category, when it has one
        std::shared_ptr<engine::Sprite> CategoryIcon;
    };
    virtual std::optional<CardItem> Weapon(std::int32_t weaponID) const = 0;
    virtual std::optional<CardItem> Perk(std::int32_t perkID) const = 0;
};

// Any service may be absent: its look-ups answer none.
class MenuItemServices final : public IMenuItems {
public:
    MenuItemServices(std::shared_ptr<data::IDataService> data, std::shared_ptr<app::BadgeAtlas> badges,
                     std::shared_ptr<app::WeaponTypeCategoryAtlas> categories);

    std::optional<std::int32_t> BaseWeaponOf(std::int32_t weaponTypeID) const override;
    std::optional<std::int32_t> BaseAvatarOf(std::int32_t avatarTypeID) const override;
    std::optional<std::int32_t> PackSize(std::int32_t packID) const override;
    std::shared_ptr<engine::Sprite> BadgeSprite(std::int32_t badgeID) const override;
    std::optional<CardItem> Weapon(std::int32_t weaponID) const override;
    std::optional<CardItem> Perk(std::int32_t perkID) const override;

private:
    std::shared_ptr<data::IDataService> _data;
    std::shared_ptr<app::BadgeAtlas> _badges;
    std::shared_ptr<app::WeaponTypeCategoryAtlas> _categories;
};

}  // namespace skyrend::ui
