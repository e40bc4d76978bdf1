#pragma once
// A completed blueprint set: BlueprintCompleteContext, the shared record of what was completed (written by
// whoever opens the screen), BlueprintCompleteView (screen BlueprintComplete), which celebrates the new
// weapon or ultimate with its title, its blueprint picture and the entrance animation, and BlueprintSlider,
// the item rewards screen's blueprint bar that fills from the count before a reward to the count after it
// at a fixed rate, ticking, and marks a full bar. The fill starts when the first blueprint of the bar's
// fountain arrives (SpewCurrency), or at once when there is no fountain.
//
// The menus draw no 3D models: the screen shows the item's 2D picture (ItemSpriteLoader), loaded when the
// screen comes in and given back when it leaves. Collecting pops back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/staticdata/StoreBundleItemType.h"
#include "data/webservices/PackItemData.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/util/GameEnums.h"
#include "ui/menus/MenuView.h"
#include "ui/rewards/BlueprintSidebars.h"
#include "ui/rewards/BountyBox.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
namespace skyrend::hud {
class SceneCoinFountains;
}
namespace skyrend::presentation {
class ParticleAttractor;
}
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace skyrend::data {
class IDataService;
class PlayerCache;
}  // namespace skyrend::data

namespace skyrend::ui {

class ItemSpriteLoader;
class UiComponentRegistry;
class UiLayouts;

class IBlueprintCompleteContext {
public:
    virtual ~IBlueprintCompleteContext() = default;
    virtual BountyRewardType RewardType() const = 0;
    virtual void SetRewardType(BountyRewardType type) = 0;
    virtual std::int32_t RewardID() const = 0;
    virtual void SetRewardID(std::int32_t id) = 0;
};

class BlueprintCompleteContext final : public IBlueprintCompleteContext {
public:
    BountyRewardType RewardType() const override { return _rewardType; }
    void SetRewardType(BountyRewardType type) override { _rewardType = type; }
    std::int32_t RewardID() const override { return _rewardID; }
    void SetRewardID(std::int32_t id) override { _rewardID = id; }

private:
    BountyRewardType _rewardType = BountyRewardType::Badge;
    std::int32_t _rewardID = 0;
};

class BlueprintCompleteView final : public MenuView {
public:
    static constexpr const char* NewWeaponText = "NEW WEAPON";
    static constexpr const char* NewPerkText = "NEW ULTIMATE";

    // Designer references; any may be unset.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _titleFadeText = nullptr;
    engine::Animator* _animator = nullptr;
    ItemSpriteLoader* _picture = nullptr;
    // The side panels' layouts, made once under the locator; their equip button collects.
    std::string _modSidebarLayout;
    std::string _perkSidebarLayout;
    engine::Transform* _sidebarLocator = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<IBlueprintCompleteContext> BlueprintComplete;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<UiLayouts> Layouts;
    std::function<void()> CollectSound;

    void SetWeapon(std::int32_t weaponTypeID);
    void SetPerk(std::int32_t perkID);
    void OnCollected();
    IModSidebar* ModSidebar() const { return _modSidebar; }
    IPerkSidebar* PerkSidebar() const { return _perkSidebar; }

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnMenuTransitionOut() override;
    void OnDestroy() override;

private:
    void SetTitles(const char* title);
    void ShowPicture(data::StoreBundleItemType type, std::int32_t id);
    // Made from `layout` under the locator, listened to; nullptr when it is not made.
    IBlueprintSidebar* MakeSidebar(const std::string& layout, engine::EventToken& token);
    // The one shown, the other hidden.
    void ShowSidebar(IBlueprintSidebar* shown, IBlueprintSidebar* hidden);

    IModSidebar* _modSidebar = nullptr;
    IPerkSidebar* _perkSidebar = nullptr;
    engine::EventToken _modToken = 0, _perkToken = 0;
};

class BlueprintSlider final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; any may be unset.
    engine::ui::Slider* _slider = nullptr;
    engine::ui::Image* _sliderFillImage = nullptr;
    engine::ui::Image* _blueprintIcon = nullptr;
    engine::ui::Text* _sliderHeader = nullptr;
    engine::ui::Text* _blueprintRequiredAmountText = nullptr;
    engine::GameObject* _root = nullptr;
    engine::Animator* _rarityAnimator = nullptr;  // integer "Rarity", bool "Count", trigger "Max"
    // Seconds a full bar takes.
    float TimeToFillBar = 8.0f;
    // Once a frame while filling; each call is one tick of the bar.
    std::function<void()> Tick;
    // Seconds of the frame; the engine's frame time when unset.
    std::function<float()> FrameTime;
    // The fountain's ends (the source unset: no fountain; the destination unset: the bar itself) and the
    // parent it hangs under (unset: the bar).
    engine::GameObject* _blueprintParticleSource = nullptr;
    engine::GameObject* _blueprintParticleDestination = nullptr;
    engine::Transform* _testmenuTransform = nullptr;
    // Injected; may be missing (no fountain).
    std::shared_ptr<hud::SceneCoinFountains> CoinFountainFactory;

    // The bar of a reward: from previous/required to new/required (at most full); stops a running fill.
    // A set that needs no blueprints shows full.
    void InitializeSlider(std::int32_t previousBlueprintCount, std::int32_t newBlueprintCount,
                          std::int32_t requiredBlueprints, zarvo::ItemRarity rarity,
                          engine::Color rarityColor, std::int32_t itemID);
    void InitializeSlider(float sliderValue, const std::string& bluePrintRequiredText,
                          zarvo::ItemRarity rarity, engine::Color rarityColor);
    void SetRarityEffects(zarvo::ItemRarity rarity);
    void Show(bool show);
    // Starts the fill unless one was started since the bar was initialised.
    void StartFillSlider();
    // The first blueprint of the reward's fountain arrived: starts the fill when the bar still shows
    // `itemID`.
    void OnFirstParticleArrived(std::int32_t itemID);
    // Flies `amount` blueprints of the bar's rarity into the bar for the item it shows now; its first
    // arrival starts the fill. nullptr when no fountain could start.
    presentation::ParticleAttractor* SpewCurrency(std::int32_t amount);

    bool Filling() const { return _filling; }
    float TargetFill() const { return _targetFill; }
    std::int32_t ItemID() const { return _itemID; }

protected:
    void Update() override;

private:
    void Tint(engine::Color colour);
    void EndFill();
    void OnFountainFirstParticle(presentation::ParticleAttractor* fountain);

    std::int32_t _requiredBlueprints = 0;
    float _targetFill = 0.0f;
    std::int32_t _itemID = 0;
    zarvo::ItemRarity _rarity = zarvo::ItemRarity::Common;
    bool _fillHeld = false;
    bool _filling = false;
    // The item each fountain under way was spewed for.
    std::vector<std::pair<presentation::ParticleAttractor*, std::int32_t>> _spewed;
};

// The blueprints a weapon type, perk or pilot type needs; 0 for other kinds and missing records.
std::int32_t BlueprintsNeeded(const data::IDataService* data, data::StoreBundleItemType type,
                              std::int32_t id);

// The blueprints of a weapon type, perk or pilot type the player holds; 0 without a record.
std::int32_t BlueprintsCollected(const data::PlayerCache* cache, data::StoreBundleItemType type,
                                 std::int32_t id);

// The reward screen's bar for a shown reward: hidden unless it is a blueprint reward, else initialised
// from `from` to `to` of the set, its fountain spewed for the reward's amount (the fill starts at its first
// arrival) or, with no fountain, filling at once. Returns the fountain.
presentation::ParticleAttractor* ShowRewardBar(BlueprintSlider& bar, bool blueprintReward,
                                               const data::PackItemData& reward,
                                               data::StoreBundleItemType type, std::int32_t id,
                                               std::int32_t from, std::int32_t to,
                                               const data::IDataService* data, engine::Color colour);

// The layout components "BlueprintCompleteScreen" and "BlueprintSlider", declared with their fields.
void RegisterBlueprintCompleteComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
