#pragma once
// A store tile: one bundle of the static data or one of the player's personal store slots (daily deals
// and special offers), its items drawn by image containers, its price in game currency ("free" or
// "claimed" where it applies), an older paragon price when discounted, for personal slots the time left,
// and for special offers a title, a trigger subheader and a value label. A click raises
// StoreEntryClickedEventHandler with the bundle shown and whether the tile offers a rewarded video; a
// claimed free daily tile turns into that video offer 2 s after the store is entered again.
//
// Tiles are pooled per kind by their category view. A refilled tile clears its video state when it shows
// another bundle or is released, so a tile that once offered a video buys what it shows next.
// ShardDoublerStoreEntry is the one tile of the shard-doubler category; its click raises its event with a
// copy of the bundle carrying the doublers, never touching the shared static row.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/DynamicStoreSlotData.h"
#include "engine/Event.h"
#include "foundation/di/Factories.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/GameEnums.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

class StoreBundleImageContainer;
class StoreContext;

class StoreEntry : public zarvo::MonoPoolable {
public:
    using Bundle = std::shared_ptr<const data::StoreBundleData>;
    // (bundle shown, the tile offers a rewarded video)
    using StoreEntryClickedEvent = engine::Event<Bundle, bool>;
    enum class EntryType {
        Small = 0,
        Large = 1,
        SingleItemBundle = 2,
        DoubleItemBundle = 3,
        TripleItemBundle = 4
    };
    enum class PurchaseType { Paragon = 0, Gold = 1 };

    static constexpr std::int32_t ParagonBundleIDTierFour = 4;
    static constexpr std::int32_t ParagonBundleIDTierSix = 6;
    static constexpr float TimeToFlipFreeEntry = 2.0f;
    static constexpr const char* OfferLevelName = "offer.lvl";
    static constexpr const char* OfferLeagueName = "offer.league";
    static constexpr const char* GoldPricePrefix = "<sprite name=\"EmojiGold\"/> ";
    static constexpr const char* ParagonPricePrefix = "<sprite name=\"EmojiParagon\"/> ";

    // Designer data; each may be unset.
    engine::ui::Button* _button = nullptr;
    engine::ui::Button* _videoButton = nullptr;
    engine::ui::Text* _costText = nullptr;
    engine::ui::Text* _originalCostText = nullptr;
    engine::Animator* _animator = nullptr;
    engine::Animator* _entryStateAnimator = nullptr;
    engine::Animator* _videoAnimator = nullptr;
    engine::GameObject* _videoStateObject = nullptr;  // shown while the tile offers a video
    std::vector<StoreBundleImageContainer*> _bundleImageContainers;
    std::vector<StoreBundleImageContainer*> _horizontalImageContainers;
    std::vector<StoreBundleImageContainer*> _verticalImageContainers;
    engine::GameObject* _valueMultiplierObject = nullptr;
    engine::ui::Text* _valueMultiplierText = nullptr;
    engine::ui::Text* _offerTitle = nullptr;
    engine::ui::Text* _timerText = nullptr;
    engine::GameObject* _leagueOfferSubheader = nullptr;
    engine::ui::Text* _leagueOfferText = nullptr;
    engine::ui::Image* _leagueOfferIcon = nullptr;
    engine::GameObject* _levelOfferSubheader = nullptr;
    engine::ui::Text* _levelOfferThreshold = nullptr;
    engine::GameObject* _bestValueBanner = nullptr;
    engine::ui::Text* _bestValueText = nullptr;

    // Unix seconds now; the server clock of the store context when empty.
    std::function<bool(std::int64_t&)> ServerNow;
    // Seconds of engine time; the engine's when empty (the flip's wait).
    std::function<double()> Clock;

    StoreEntryClickedEvent StoreEntryClickedEventHandler;

    // Static-data artwork of the three packs: 14/35 → 13, 15/36 → 14, 16/37 → 15; others log and give 13.
    static std::int32_t GetPackAssetIDFromItemID(std::int32_t id);
    // The rarity of an item's record; Common for currencies, a missing record and the pack types (logged).
    static zarvo::ItemRarity GetItemRarity(const StoreContext& context, data::StoreBundleItemType type,
                                           std::int32_t id);
    // The item types a special-offer slot of one, two or three items may hold.
    static bool CheckValidSlotItems(const data::DynamicStoreSlotData& slot);

    // Shows a static bundle.
    void PopulateStatic(Bundle bundle, std::shared_ptr<StoreContext> storeContext);
    // Shows the player's personal slot at that index (nothing while the slots refresh).
    virtual void PopulateDynamic(int dynamicBundleIndex, std::shared_ptr<StoreContext> storeContext);
    virtual void PopulateImpl(const Bundle& bundle);
    void RefreshDynamicBundleDisplay(int dynamicBundleIndex);
    void PopulateCost(const data::StoreBundleData& bundle);
    void OnMenuOpen();
    void TryStartFreeBundleFlip();
    void SetVideoActive(bool active);
    void CleanUpAsset();

    void Release() override;

    std::int32_t BundleID() const { return _bundleID; }
    const Bundle& ShownBundle() const { return _tempStoreBundle; }
    bool IsPurchasedDynamic() const { return _isPurchasedDynamic; }
    bool IsFreeBundle() const { return _isFreeBundle; }
    bool IsVideoRewardShowing() const { return _isVideoRewardShowing; }
    const data::DynamicStoreSlotData* DynamicSlot() const { return _dynamicSlotData.get(); }
    const std::string& CostLabel() const { return _costLabel; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnClicked();
    void OnAnyBundlePurchased(const std::shared_ptr<const data::StoreBundleData>& bundle,
                              const std::vector<data::StoreBundleItemData>& items,
                              zarvo::CurrencyType currency);
    void Trigger(const char* name);
    void SetCost(std::string text);
    void ClearVideoState();
    void UpdateTimer();
    std::string Translate(const std::string& key, std::vector<std::string> parameters = {}) const;
    double Now() const;
    const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>* Slots() const;
    void ListenToPurchases(bool listen);

    std::int32_t _bundleID = 0;
    PurchaseType _purchaseType = PurchaseType::Gold;
    std::int32_t _inGameCurrencyCost = 0;
    bool _isPurchasedDynamic = false;
    Bundle _tempStoreBundle;
    std::shared_ptr<const data::DynamicStoreSlotData> _dynamicSlotData;
    bool _isFreeBundle = false;
    bool _isSpecialOffer = false;
    bool _isVideoRewardShowing = false;
    bool _needsFreeBundleFlip = false;
    double _flipAt = -1.0;  // engine time the pending flip shows the video state; -1 none
    std::shared_ptr<StoreContext> _storeContext;
    bool _listening = false;
    std::string _costLabel;
    engine::EventToken _buttonClick = 0;
    engine::EventToken _videoClick = 0;
};

class ShardDoublerStoreEntry : public zarvo::ZarvoBehaviour {
public:
    using ShardDoublerClickedEvent = engine::Event<StoreEntry::Bundle, bool>;
    static constexpr std::int32_t DoublersPerClick = 1000;

    // Designer data; each may be unset.
    engine::ui::Button* _button = nullptr;
    engine::ui::Text* _ownedText = nullptr;
    engine::ui::Text* _costText = nullptr;
    engine::ui::Text* _preDiscountCostText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;

    ShardDoublerClickedEvent ShardDoublerClickedEventHandler;

    void Populate(const data::StoreBundleData& bundle, std::shared_ptr<StoreContext> storeContext);
    void UpdateShardsOwned();
    std::int32_t BundleID() const { return _bundleID; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClicked();

    std::int32_t _bundleID = 0;
    std::int32_t _inGameCurrencyCost = 0;
    std::shared_ptr<StoreContext> _storeContext;
    engine::EventToken _click = 0;
};

}  // namespace skyrend::ui
