#pragma once
// The purchase confirmation screen (screen PurchaseConfirmation) and its carousel entries. The screen shows
// the bundle's one to three items side by side, each entry appearing after a pause with the centre one
// last, the price on the buy button (gold before paragon, "<sprite name=\"EmojiGold\">" and the price; a
// shard-only bundle shows its shard price) and the discount badge of a timed store slot offering the
// bundle. Buying goes through the purchase path; on success the screen gives way to the item rewards
// screen, or, for a gold bundle, returns to the store and lets its coin fountain play.
//
// An entry presents one bundle item: a layout by item type (the animator trigger), the category, name and
// amount headers, the details and lore lines, the item's picture (turned by drags and the gamepad's right
// stick through the screen, decelerating per tick, spinning slowly when idle), the blueprint progress before
// and after the purchase, and a pack's guaranteed rarities and item count.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/StoreResponses.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/MenuView.h"
#include "ui/purchase/PurchaseContexts.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo
namespace skyrend::data {
class IDataService;
class PlayerCache;
class Weapon;
struct Perk;
}  // namespace skyrend::data
namespace skyrend::online {
class ShowStoreCoinFountainSignal;
}

namespace skyrend::ui {

class IPurchaseRoutes;
class ItemSpriteLoader;
class PerkStatsView;
class PressedButton;
class PurchaseHelper;
class SpinnerTarget;
class WeaponStatsView;

enum class ScreenPosition : std::int32_t { Left = 0, Center = 1, Right = 2 };

class ConfirmPurchaseEntry : public zarvo::ZarvoBehaviour {
public:
    static constexpr float DragRotationDeceleration = 0.9f;
    static constexpr float SpinStop = 0.05f;
    static constexpr const char* GoldAmountColor = "FDDF98";
    static constexpr const char* ParagonAmountColor = "82EAF7";
    static constexpr const char* BlueprintSprite = "EmojiBlueprint";

    // Designer data; any reference may be missing.
    float _rotationSpeed = 2.0f;
    float _idleRotationSpeed = 0.1f;
    float _rotationMaxSpeed = 10.0f;
    float _delayToIdleSpin = 2.0f;
    // Without an animator, the carousel places the entry this far left or right of the centre.
    float _screenOffset = 0.0f;
    engine::ui::Text* _categoryHeader = nullptr;
    engine::ui::Text* _nameHeader = nullptr;
    engine::ui::Text* _amountHeader = nullptr;
    engine::ui::Text* _itemLoreText = nullptr;
    engine::ui::Text* _itemAdditionalDetailsText = nullptr;
    engine::Color _additionalDetailsDefaultTextColor = engine::Color::White();
    engine::GameObject* _additionalInfoObject = nullptr;
    // The info button shows only for an item whose stats the panel holds: a weapon's or a perk's.
    PressedButton* _additionalInfoButton = nullptr;
    WeaponStatsView* _weaponStatsView = nullptr;
    PerkStatsView* _perkStatsView = nullptr;
    engine::Animator* _entryAnimator = nullptr;
    // The item's picture and its loader; the picture is what the entry turns.
    engine::ui::Image* _itemImage = nullptr;
    ItemSpriteLoader* _itemSprites = nullptr;
    engine::GameObject* _blueprintSliderBaseObject = nullptr;
    engine::ui::Slider* _currentBlueprintsSlider = nullptr;
    engine::ui::Slider* _prospectiveBlueprintsSlider = nullptr;
    engine::ui::Image* _blueprintSliderFillImage = nullptr;
    engine::ui::Image* _blueprintSliderIcon = nullptr;
    engine::ui::Text* _sliderFillText = nullptr;
    engine::ui::Text* _doublerAmountText = nullptr;
    engine::ui::Text* _shardsRemainingText = nullptr;
    engine::ui::Text* _rarePackRewardsText = nullptr;
    engine::ui::Text* _epicPackRewardsText = nullptr;
    engine::ui::Text* _legendaryPackRewardsText = nullptr;
    engine::ui::Text* _totalPackRewardsText = nullptr;
    engine::GameObject* _packCountObject = nullptr;
    engine::ui::Text* _packCountText = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // Game seconds; the engine's scaled time unless set.
    std::function<float()> Clock;

    // Raised by the info button (the screen opens this entry's panel and closes the others) and by a
    // pointer going down on it while the panel is closed (this entry takes the next drag).
    engine::Event<ConfirmPurchaseEntry*> AdditionalInfoPressed;
    engine::Event<ConfirmPurchaseEntry*> ConfirmEntrySelected;

    void PopulateEntry(const data::StoreBundleItemData& item,
                       std::shared_ptr<const data::StoreBundleData> bundle);
    void SetScreenPositionAnims(ScreenPosition position);
    void ClearEntry();
    void SetShowingAdditionalInfo(bool show);
    void BeginEntryRotation(float x, float y);
    void DragEntryRotation(float x, float y);
    void EndEntryRotation();
    void DirectRotate(float influence) { _dragRotationSpeed = influence; }
    void OnAdditionalInfoButtonPressed();
    void OnPointerDown();
    // One step of the spin: drag inertia decaying per tick, else the idle spin once its delay is over.
    void Tick();

    // What the entry shows (tests and the screen).
    const std::string& Layout() const { return _layout; }
    bool Showing() const { return _showing; }
    bool ShowingAdditionalInfo() const { return _isShowingAdditionalInfo; }
    float DragRotationSpeed() const { return _dragRotationSpeed; }
    float Angle() const { return _angle; }
    std::int32_t ItemRarity() const { return _itemRarity; }
    const std::optional<data::StoreBundleItemData>& Item() const { return _entryItem; }
    // The blueprint bars: owned now and after the purchase, as fractions of what is needed.
    float CurrentBlueprints() const { return _currentBlueprints; }
    // The records whose stats the info panel shows; at most one is set.
    const std::shared_ptr<const data::Weapon>& HandledWeapon() const { return _currentlyHandlingWeapon; }
    const std::shared_ptr<const data::Perk>& HandledPerk() const { return _currentlyHandlingPerk; }
    float ProspectiveBlueprints() const { return _prospectiveBlueprints; }

    // A pack cycle item's size (3, 4 → 0, 5 → 1, 6 → 2); any other logs and gives 0.
    static std::int32_t GetPackCycleSize(std::int32_t itemID);
    // A special offer: a bundle of category 6 or 7.
    static bool IsSpecialOffer(const data::StoreBundleData& bundle);

protected:
    void Awake() override;
    void Update() override { Tick(); }
    void OnDestroy() override;

private:
    float Now() const;
    std::string T(const std::string& term, const std::vector<std::string>& parameters = {}) const;
    std::string RarityHex(std::int32_t rarity) const;
    std::string Colored(const std::string& text, std::int32_t rarity) const;
    void Fill(const data::StoreBundleItemData& item);
    void FillPack(const data::StoreBundleItemData& item);
    void SetBlueprintProgress(std::int32_t owned, std::int32_t needed, std::int32_t amount,
                              std::int32_t rarity);
    void ShowPicture(data::StoreBundleItemType type, std::int32_t id);
    void Turn(float degrees);

    void ShowStats();

    std::optional<data::StoreBundleItemData> _entryItem;
    std::shared_ptr<const data::StoreBundleData> _bundle;
    std::shared_ptr<const data::Weapon> _currentlyHandlingWeapon;
    std::shared_ptr<const data::Perk> _currentlyHandlingPerk;
    std::string _layout;
    bool _showing = false;
    std::int32_t _itemRarity = 0;
    float _angle = 0.0f;
    float _dragRotationSpeed = 0.0f;
    float _idleSpinTimer = 0.0f;
    engine::Vector3 _lastDragPosition{};
    bool _isDragging = false;
    bool _isShowingAdditionalInfo = false;
    float _currentBlueprints = 0.0f;
    float _prospectiveBlueprints = 0.0f;
    engine::EventToken _infoClick = 0;
    engine::EventToken _infoDown = 0;
};

class ConfirmPurchaseMenu : public MenuView,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IEndDragHandler {
public:
    static constexpr const char* NoContextError = "ConfirmPurchaseMenu was opened with no context data!";
    static constexpr float GamepadSpin = 3.0f;

    // Designer data; any reference may be missing.
    engine::ui::Button* _purchaseButton = nullptr;
    engine::ui::Text* _purchaseButtonText = nullptr;
    std::array<ConfirmPurchaseEntry*, 2> _smallPurchaseEntries{};
    std::array<ConfirmPurchaseEntry*, 2> _mediumPurchaseEntries{};
    std::array<ConfirmPurchaseEntry*, 1> _largePurchaseEntries{};
    SpinnerTarget* _purchaseSpinnerTarget = nullptr;
    float _minTimeBetweenEntriesShowing = 0.25f;
    engine::GameObject* _offerDiscountObject = nullptr;
    engine::ui::Text* _offerDiscountText = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<ui::PurchaseHelper> PurchaseHelper;
    std::shared_ptr<online::ShowStoreCoinFountainSignal> ShowStoreFountainSignal;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<IPurchaseRoutes> Routes;
    // The gamepad's right stick, horizontally (0 without a gamepad); the current gamepad's unless set.
    std::function<float()> RightStickX;

    void OnPurchaseButtonPressed();
    void OnPurchaseSuccess(const data::PurchaseWithGameCurrencyResponse& response);
    void SetEntryInfoView(ConfirmPurchaseEntry* entry);
    void SetEntrySelected(ConfirmPurchaseEntry* entry) { _selectedEntry = entry; }
    void OnBeginDrag(int pointerId, engine::Vector2 position);
    void OnDrag(int pointerId, engine::Vector2 position);
    void OnEndDrag(int pointerId);
    // The screen's pointer drags turn the selected entry.
    void OnBeginDrag(engine::ui::PointerEventData& e) override { OnBeginDrag(e.pointerId, e.position); }
    void OnDrag(engine::ui::PointerEventData& e) override { OnDrag(e.pointerId, e.position); }
    void OnEndDrag(engine::ui::PointerEventData& e) override { OnEndDrag(e.pointerId); }
    void Tick();

    // The price label's text: gold, else paragon, else shards; none for a bundle without a price.
    static std::optional<std::string> PriceLabel(const data::StoreBundleData& bundle);
    // Item rarity of a simulated bundle's item (1 when the record is missing).
    std::int32_t GetItemRarity(data::StoreBundleItemType type, std::int32_t id) const;

    const std::shared_ptr<const data::StoreBundleData>& Bundle() const { return _bundleData; }
    bool Populating() const { return !_steps.empty(); }
    std::vector<ConfirmPurchaseEntry*> Entries() const;

protected:
    void Initialize() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void Awake() override;
    void Start() override;
    void Update() override { Tick(); }
    void OnDestroy() override;

private:
    void PlanPopulate();
    void ApplyDiscountBadge();
    void Subscribe(bool add);

    bool _showCoinFountain = false;
    std::shared_ptr<const data::StoreBundleData> _bundleData;
    std::vector<data::StoreBundleItemData> _bundleItems;
    PackDisplaySize _packSize = PackDisplaySize::None;
    ConfirmPurchaseEntry* _selectedEntry = nullptr;
    // The populate routine: steps run one per pause.
    std::vector<std::function<void()>> _steps;
    std::size_t _nextStep = 0;
    float _stepTimer = 0.0f;
    int _dragPointer = -1;
    bool _initialized = false;
    engine::EventToken _purchaseClick = 0;
    std::vector<std::pair<ConfirmPurchaseEntry*, std::pair<engine::EventToken, engine::EventToken>>>
        _subscriptions;
};

}  // namespace skyrend::ui
