#pragma once
// One item of a store tile: its picture, a title and a subtitle, an amount, and for blueprints a bar of the
// blueprints already held. Item pictures come through the menus' item sprite loader (cards, pilot renders,
// jet icons, badges); currencies, packs and doublers show their bundle's store artwork, loaded when the
// artwork record exists. Whatever the container loaded it gives back when it is cleaned up or destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/staticdata/StoreBundleData.h"
#include "engine/Color.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

class ItemSpriteLoader;
class StoreContext;

class StoreBundleImageContainer : public zarvo::ZarvoBehaviour {
public:
    static constexpr std::int32_t FreeDailyGoldBundleID = 12;
    static constexpr std::int32_t FreeDailyGoldAssetID = 7;
    static constexpr std::int32_t DailyDealGoldAssetID = 9;
    static constexpr std::int32_t DailyDealParagonAssetID = 4;
    static constexpr std::int32_t SmallPackStaticItemID = 4;
    static constexpr std::int32_t MediumPackStaticItemID = 5;
    static constexpr std::int32_t LargePackStaticItemID = 6;

    // Designer data; each may be unset.
    engine::ui::Image* _itemImage = nullptr;
    ItemSpriteLoader* _itemLoader = nullptr;  // fills _itemImage with item pictures
    engine::ui::Text* _itemTitleText = nullptr;
    engine::ui::Text* _itemSubtitleText = nullptr;
    engine::ui::Text* _amountText = nullptr;
    engine::GameObject* _blueprintsLayout = nullptr;
    engine::ui::Slider* _blueprintSlider = nullptr;
    engine::ui::Image* _blueprintFillImage = nullptr;
    engine::ui::Text* _blueprintAmountText = nullptr;
    engine::GameObject* _packAmountContainer = nullptr;
    engine::ui::Text* _packAmountText = nullptr;
    engine::ui::Image* _rarityFrameImage = nullptr;

    static bool IsBundleSpecialOffer(const data::StoreBundleData& bundle);
    // "pack.tier1" to "pack.tier3" for the standard packs; another id logs and gives none.
    static std::string GetPackTitleFromItemID(std::int32_t packID);

    // Shows one item of the bundle; nothing without a store context.
    void Populate(const data::StoreBundleData& bundle, const data::StoreBundleItemData& item,
                  std::shared_ptr<StoreContext> storeContext);
    // Re-reads the held blueprints of a blueprint item.
    void RefreshBlueprintOwnedTexts();
    // Gives back the picture this container loaded.
    void CleanupContainer();

    void SetSubtitleColor(engine::Color color);
    void SetRarityFrameColor(engine::Color color);
    void SetBlueprintText(std::int32_t owned, std::int32_t needed, std::int32_t rarity);

    const data::StoreBundleItemData& Item() const { return _item; }
    const std::string& Title() const { return _title; }
    std::int32_t ArtworkID() const { return _artworkID; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PopulateNonInherentlyDisplayable(const data::StoreBundleItemData& item,
                                          const data::StoreBundleData& bundle);
    void PopulateAsWeaponBlueprint(const data::StoreBundleItemData& item);
    void PopulateAsPerk(const data::StoreBundleItemData& item);
    void PopulateAsAvatarSkin(std::int32_t avatarID);
    void PopulateAsCompleteAvatar(const data::StoreBundleItemData& item);
    void PopulateAsAvatarType(const data::StoreBundleItemData& item);
    void PopulateAsWeaponMod(const data::StoreBundleItemData& item);
    void PopulateAsCompleteWeapon(const data::StoreBundleItemData& item);
    void PopulateAsCompletePerk(const data::StoreBundleItemData& item);
    void PopulateAsPack(const data::StoreBundleItemData& item, const data::StoreBundleData& bundle);
    void PopulateAsBadge(std::int32_t badgeID);
    void PopulateAsJet(std::int32_t jetID);
    void PopulateAsShardDoubler(const data::StoreBundleItemData& item);

    void SetTitle(std::string text);
    void SetSubtitle(std::string text, std::int32_t rarity);
    void SetAmount(std::string text);
    std::string Translate(const std::string& key, std::vector<std::string> parameters = {}) const;
    engine::Color RarityColor(std::int32_t rarity) const;
    // `missing` is logged, with the id, when there is no record to load the picture from.
    void LoadItemPicture(data::StoreBundleItemType type, std::int32_t id, std::string_view missing = {});
    void LoadArtwork(std::int32_t artworkID);
    // Held blueprints of a weapon type, perk or pilot type; 0 without an entry.
    std::int32_t HeldBlueprints(data::StoreBundleItemType type, std::int32_t id) const;

    std::shared_ptr<StoreContext> _storeContext;
    data::StoreBundleItemData _item;
    std::int32_t _itemRarity = 0;
    std::string _title;
    // The store artwork shown and the load it came from; a load is numbered so a stale one goes back.
    std::int32_t _artworkID = 0;
    std::shared_ptr<engine::Sprite> _artwork;
    std::int32_t _artworkRequest = 0;
    // An item picture asked for while the tile was inactive: the loader would drop what arrives, so the
    // request waits for the tile to show.
    struct PendingPicture {
        data::StoreBundleItemType Type{};
        std::int32_t ID = 0;
        std::string Missing;
    };
    std::optional<PendingPicture> _pendingPicture;
};

}  // namespace skyrend::ui
