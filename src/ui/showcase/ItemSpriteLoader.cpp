/*
 * Turns an item type and id into a Picture, starts the matching load and puts the result into the
 * image. Resolve picks the source; LoadSprite either shows a badge within the call or leaves a
 * callback behind, which ends in Arrived and Show or in an immediate release. _loadID ties a
 * callback to its request, while _shown and _shownPicture hold the one sprite that GiveBackShown
 * still owes to the catalogue. Until Init has supplied that catalogue, only a badge resolves.
 */
#include "ui/showcase/ItemSpriteLoader.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace skyrend::ui {

namespace {

using Type = data::StoreBundleItemType;

std::string TypeName(Type type) {
    switch (type) {
        case Type::Invalid:
            return "Invalid";
        case Type::Paragon:
            return "Paragon";
        case Type::Gold:
            return "Gold";
        case Type::Weapon:
            return "Weapon";
        case Type::WeaponType:
            return "WeaponType";
        case Type::PerkBlueprint:
            return "PerkBlueprint";
        case Type::Avatar:
            return "Avatar";
        case Type::Badge:
            return "Badge";
        case Type::PackCycle:
            return "PackCycle";
        case Type::Pack:
            return "Pack";
        case Type::AvatarType:
            return "AvatarType";
        case Type::Jet:
            return "Jet";
        case Type::Shards:
            return "Shards";
        case Type::ShardsDoubler:
            return "ShardsDoubler";
        case Type::Mutator:
            return "Mutator";
        case Type::SeasonPass:
            return "SeasonPass";
    }
    // A value outside the named cases is printed as its number, so an unnamed 99 appears as "99"
    // in the log.
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace

void ItemSpriteLoader::Init(std::shared_ptr<app::IVisualDataService> visuals,
                            std::shared_ptr<IMenuItems> items) {
    _visuals = std::move(visuals);
    _items = std::move(items);
}

// Badge pictures resolve without a catalogue or record check. The other kinds pass through the
// lambda, so a non-badge result guarantees that _visuals is set and has the record; LoadSprite
// dereferences _visuals on that ground.
std::optional<ItemSpriteLoader::Picture> ItemSpriteLoader::Resolve(Type type, std::int32_t itemID,
                                                                   bool isLarge) const {
    auto loaded = [this](MenuSprite kind, std::optional<std::int32_t> id) -> std::optional<Picture> {
        if (!id || !_visuals || !HasMenuRecord(*_visuals, kind, *id)) return std::nullopt;
        return Picture{.Badge = false, .Kind = kind, .RecordID = *id};
    };
    switch (type) {
        case Type::Paragon:
            return loaded(MenuSprite::StoreItem, isLarge ? ParagonLargeAssetID : ParagonAssetID);
        case Type::Gold:
            return loaded(MenuSprite::StoreItem, isLarge ? GoldLargeAssetID : GoldAssetID);
        case Type::Weapon:
            return loaded(MenuSprite::WeaponCard, itemID);
        case Type::WeaponType:
            // The id names a weapon type here, so the card is that of its base weapon; without
            // _items or a base weapon the result is none.
            return loaded(MenuSprite::WeaponCard, _items ? _items->BaseWeaponOf(itemID) : std::nullopt);
        case Type::PerkBlueprint:
            return loaded(MenuSprite::PerkCard, itemID);
        case Type::Avatar:
            return loaded(MenuSprite::AvatarStoreRender, itemID);
        case Type::Badge:
            return Picture{.Badge = true, .Kind = MenuSprite::StoreItem, .RecordID = itemID};
        case Type::Pack:
            // Pack artwork ids follow on from 13 by size: size 2 gives 15, and an unknown size or
            // missing _items gives 13.
            return loaded(MenuSprite::StoreItem,
                          PackAssetID + (_items ? _items->PackSize(itemID).value_or(0) : 0));
        case Type::AvatarType:
            return loaded(MenuSprite::AvatarStoreRender,
                          _items ? _items->BaseAvatarOf(itemID) : std::nullopt);
        case Type::Jet:
            return loaded(MenuSprite::JetTrailIcon, itemID);
        case Type::ShardsDoubler:
            return loaded(MenuSprite::StoreItem, ShardsDoublerAssetID);
        case Type::Mutator:
            return loaded(MenuSprite::StoreItem, MutatorAssetID);
        // Invalid, PackCycle, Shards and SeasonPass end here.
        default:
            LogError("Unsupported StoreBundleItemType: " + TypeName(type));
            return std::nullopt;
    }
}

bool ItemSpriteLoader::LoadSprite(engine::ui::Image* image, Type type, std::int32_t itemID, bool isLarge) {
    _image = image;
    // The number is taken before Resolve, so even a request without a picture makes the pending
    // callbacks stale.
    const std::int32_t request = ++_loadID;
    const std::optional<Picture> picture = Resolve(type, itemID, isLarge);
    if (!picture) return false;
    if (picture->Badge) {
        // Passing no Picture marks the badge as a sprite that needs no release. A null image still
        // counts as success.
        if (image != nullptr)
            Show(image, type, itemID, std::nullopt, _items ? _items->BadgeSprite(itemID) : nullptr);
        return true;
    }
    engine::ObjectRef<ItemSpriteLoader> self(this);
    engine::ObjectRef<engine::ui::Image> target(image);
    // Held weakly, so the callback does not keep the catalogue alive, yet it can release a stale
    // sprite after the loader is gone.
    std::weak_ptr<app::IVisualDataService> visuals = _visuals;
    LoadMenuSprite(*_visuals, picture->Kind, picture->RecordID,
                   [self, visuals, request, type, itemID, picture = *picture, target](
                       std::shared_ptr<engine::Sprite> sprite, bool finished) {
                       ItemSpriteLoader* loader = self.Get();
                       const bool wanted =
                           loader != nullptr && loader->IsActiveAndEnabled() && loader->_loadID == request;
                       if (!wanted) {
                           if (const auto catalogue = visuals.lock(); catalogue && sprite)
                               ReleaseMenuSprite(*catalogue, picture.Kind, picture.RecordID);
                           return;
                       }
                       if (finished)
                           loader->Arrived(request, type, itemID, picture, target, std::move(sprite));
                   });
    return true;
}

void ItemSpriteLoader::Arrived(std::int32_t, Type type, std::int32_t itemID, Picture picture,
                               engine::ObjectRef<engine::ui::Image> image,
                               std::shared_ptr<engine::Sprite> sprite) {
    // The loader outlived its image: the sprite has nowhere to go and is released here, and the
    // shown state is not touched.
    if (image.Get() == nullptr) {
        if (sprite) ReleaseMenuSprite(*_visuals, picture.Kind, picture.RecordID);
        return;
    }
    Show(image.Get(), type, itemID, picture, std::move(sprite));
}

void ItemSpriteLoader::Show(engine::ui::Image* image, Type type, std::int32_t itemID,
                            std::optional<Picture> picture, std::shared_ptr<engine::Sprite> sprite) {
    // The old sprite goes back while _shownPicture still names its record; storing the new picture
    // first would release the wrong record.
    GiveBackShown();
    _loadedType = type;
    _loadedItemID = itemID;
    image->GetGameObject().SetActive(true);
    image->sprite = sprite;
    // A badge, or a load that ended without a sprite, leaves _shown empty, so nothing is released
    // for it later.
    if (picture && sprite) {
        _shown = std::move(sprite);
        _shownPicture = picture;
    }
}

void ItemSpriteLoader::GiveBackShown() {
    if (_shown && _shownPicture && _visuals)
        ReleaseMenuSprite(*_visuals, _shownPicture->Kind, _shownPicture->RecordID);
    // Clearing both makes a repeated call do nothing, which matters when OnDestroy follows
    // UnloadSprite.
    _shown = nullptr;
    _shownPicture.reset();
}

void ItemSpriteLoader::UnloadSprite() {
    ++_loadID;
    GiveBackShown();
    if (engine::ui::Image* image = _image.Get(); image != nullptr && image->sprite) {
        image->GetGameObject().SetActive(false);
        image->sprite = nullptr;
    }
}

// Leaves _loadID and the shown picture alone, so pending requests stay valid.
void ItemSpriteLoader::UnloadSprite(Type type, std::int32_t itemID) {
    if (!_visuals || !_items) return;
    switch (type) {
        case Type::Paragon:
        case Type::Gold:
        case Type::Badge:
        case Type::Pack:
        case Type::ShardsDoubler:
        case Type::Mutator:
            return;
        case Type::Weapon:
        case Type::PerkBlueprint:
        case Type::WeaponType:
        case Type::AvatarType:
        case Type::Avatar:
        case Type::Jet:
            // The size flag has no effect here, since only Paragon and Gold read it and both
            // returned above.
            if (const std::optional<Picture> picture = Resolve(type, itemID, false))
                ReleaseMenuSprite(*_visuals, picture->Kind, picture->RecordID);
            return;
        default:
            LogError("Unsupported StoreBundleItemType: " + TypeName(type));
    }
}

void ItemSpriteLoader::OnDestroy() {
    ++_loadID;
    GiveBackShown();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
