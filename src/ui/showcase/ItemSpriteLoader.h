#pragma once
// Puts the picture of a reward or store item, named as store bundles name their contents (an item type and
// an id), into one image: a weapon or perk card, a pilot's store render, a jet trail icon, a badge (at
// once, from the badge atlas) or store artwork. Only the latest request can reach the image: every load and
// every unload takes a new request number, and a sprite that arrives for an older number, or after the
// loader stopped being active and enabled or was destroyed, is given back at once.
//
// Every sprite handed out is given back exactly once: a stale one when it arrives, the shown one when a
// newer picture replaces it, on UnloadSprite and when the loader is destroyed. A new request leaves the
// shown picture in place until its own sprite arrives.

#include <cstdint>
#include <memory>
#include <optional>

#include "data/staticdata/StoreBundleItemType.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/showcase/MenuVisuals.h"

namespace engine::ui {
class Image;
}

namespace skyrend::ui {

class ItemSpriteLoader final : public zarvo::ZarvoBehaviour {
public:
    // Store artwork ids of the currencies, packs and boosters.
    static constexpr std::int32_t ParagonAssetID = 1;
    static constexpr std::int32_t ParagonLargeAssetID = 4;
    static constexpr std::int32_t GoldAssetID = 7;
    static constexpr std::int32_t GoldLargeAssetID = 9;
    static constexpr std::int32_t PackAssetID = 13;  // plus the pack's size
    static constexpr std::int32_t ShardsDoublerAssetID = 16;
    static constexpr std::int32_t MutatorAssetID = 17;

    // Must precede the other operations.
    void Init(std::shared_ptr<app::IVisualDataService> visuals, std::shared_ptr<IMenuItems> items);
    // False when there is no picture to load (a missing record or an unsupported type); the request still
    // supersedes any earlier one.
    bool LoadSprite(engine::ui::Image* image, data::StoreBundleItemType type, std::int32_t itemID,
                    bool isLarge);
    // Drops outstanding requests, gives the shown sprite back and hides the image.
    void UnloadSprite();
    // Gives back one sprite of an item through its type's release; badges and the store artwork of the
    // currencies, packs and boosters are not released this way (their artwork id is not the item id).
    void UnloadSprite(data::StoreBundleItemType type, std::int32_t itemID);

    std::int32_t LoadID() const { return _loadID; }
    std::optional<data::StoreBundleItemType> LoadedType() const { return _loadedType; }
    std::int32_t LoadedItemID() const { return _loadedItemID; }

    // Where an item's picture comes from: a sprite load of a record, or the badge atlas.
    struct Picture {
        bool Badge = false;
        MenuSprite Kind = MenuSprite::StoreItem;
        std::int32_t RecordID = 0;
    };
    // None for a missing record; logs and answers none for an unsupported type.
    std::optional<Picture> Resolve(data::StoreBundleItemType type, std::int32_t itemID, bool isLarge) const;

protected:
    void OnDestroy() override;

private:
    void Arrived(std::int32_t request, data::StoreBundleItemType type, std::int32_t itemID, Picture picture,
                 engine::ObjectRef<engine::ui::Image> image, std::shared_ptr<engine::Sprite> sprite);
    void Show(engine::ui::Image* image, data::StoreBundleItemType type, std::int32_t itemID,
              std::optional<Picture> picture, std::shared_ptr<engine::Sprite> sprite);
    void GiveBackShown();

    std::shared_ptr<app::IVisualDataService> _visuals;
    std::shared_ptr<IMenuItems> _items;
    std::int32_t _loadID = 0;
    engine::ObjectRef<engine::ui::Image> _image;
    std::optional<data::StoreBundleItemType> _loadedType;
    std::int32_t _loadedItemID = 0;
    // The sprite the image shows and the load it came from (none for a badge).
    std::shared_ptr<engine::Sprite> _shown;
    std::optional<Picture> _shownPicture;
};

}  // namespace skyrend::ui
