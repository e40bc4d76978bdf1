#pragma once
// What an opened pack held: PackOpenContext, the shared record of the last opened pack's items with the
// player's blueprint counts and games played, and PackOpenView, a plain text screen listing those items one
// rarity-coloured line each (blueprint progress, "NEW UNLOCK!" and re-roll notes) with a collect button that
// pops back. The screen has no screen id of its own in the menus' list; it stands under PackOpenScreenId.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/webservices/PackItemData.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/MenuView.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::data {
class IDataService;
class PlayerCache;
}  // namespace skyrend::data

namespace skyrend::ui {

class UiComponentRegistry;

// One of the ids the menus leave unused.
inline constexpr ScreenId PackOpenScreenId = static_cast<ScreenId>(6);

class IPackOpenContext {
public:
    virtual ~IPackOpenContext() = default;
    virtual const std::vector<data::PackItemData>& Items() const = 0;
    virtual void SetItems(std::vector<data::PackItemData> items) = 0;
    virtual std::int32_t TotalGames() const = 0;
    // The player's collected blueprints of a perk or a weapon type; 0 without a record.
    virtual std::int32_t GetPerkBlueprintCount(std::int32_t perkID) const = 0;
    virtual std::int32_t GetWeaponTypeBlueprintCount(std::int32_t weaponTypeID) const = 0;
};

class PackOpenContext final : public IPackOpenContext {
public:
    explicit PackOpenContext(std::shared_ptr<data::PlayerCache> cache);

    const std::vector<data::PackItemData>& Items() const override { return _items; }
    void SetItems(std::vector<data::PackItemData> items) override { _items = std::move(items); }
    std::int32_t TotalGames() const override;
    std::int32_t GetPerkBlueprintCount(std::int32_t perkID) const override;
    std::int32_t GetWeaponTypeBlueprintCount(std::int32_t weaponTypeID) const override;

private:
    std::shared_ptr<data::PlayerCache> _cache;
    std::vector<data::PackItemData> _items;
};

// The screen's text: "PACK OPEN", "YOU GOT:" and a line per item of the context. Without a context it logs
// "There were no pack items to show" and answers an empty text. A missing record shows as "#" and its id.
std::string PackOpenText(const IPackOpenContext* context, const data::IDataService* data,
                         const zarvo::CustomColors* colors, zarvo::IZarvoLog* logger);

class PackOpenView final : public MenuView {
public:
    // Designer references; any may be unset.
    engine::ui::Text* _contentText = nullptr;
    engine::ui::Button* _collectButton = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<IPackOpenContext> PackOpen;
    std::shared_ptr<data::IDataService> Data;
    std::shared_ptr<const zarvo::CustomColors> Colors;
    std::function<void()> CollectSound;

    void OnCollected();

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnDestroy() override;

private:
    engine::EventToken _collectToken = 0;
};

// One entry of the item rewards screen's summary grid after a pack: the entry's animator (the
// shown item's kind trigger, "Intro", integer "Rarity", bool "Duplicate"; a duplicate shows its rolled
// item) and, for blueprints, "owned/needed" over a two-layer bar: the count before the pack in the rarity
// colour and a layer that fills from there to the count after at `_speedFillBlueprintSlider` bars a second
// once started, then "BlueprintsMax" on a full bar. The entry's picture and amount are the summary's.
class PackSummaryItem final : public zarvo::ZarvoBehaviour {
public:
    float _speedFillBlueprintSlider = 0.35f;
    // Designer references; any may be unset.
    engine::Animator* _summaryAnimator = nullptr;
    engine::ui::Slider* _previouslyOwnedBlueprintsSlider = nullptr;
    engine::ui::Image* _previouslyOwnedBlueprintFill = nullptr;
    engine::ui::Slider* _currentlyOwnedBlueprintsSlider = nullptr;
    engine::ui::Text* _blueprintCountText = nullptr;
    engine::GameObject* _blueprintBar = nullptr;  // shown for blueprint items only
    std::function<void()> Tick;                   // once a frame while the bar fills
    std::function<float()> FrameTime;             // the engine's frame time when unset

    // `owned` is the player's count of the item's blueprints after the pack; `needed` its set's size (a
    // set of none shows full).
    void Populate(const data::PackItemData& item, std::int32_t owned, std::int32_t needed,
                  engine::Color rarityColor);
    // Only for an item that is itself a blueprint (weapon type, perk or pilot type).
    void StartBlueprintSlider();
    bool Filling() const { return _filling; }
    float NewBlueprintSliderValue() const { return _newBlueprintSliderValue; }

protected:
    void Update() override;

private:
    data::PackItemData _item;
    float _previousBlueprintSliderValue = 0.0f;
    float _newBlueprintSliderValue = 0.0f;
    bool _filling = false;
};

// The animator trigger of an item kind shown in the summary; empty for kinds it does not show.
std::string_view SummaryTrigger(data::StoreBundleItemType type);

// The layout components "PackOpenScreen" and "PackSummaryItem", declared with their fields.
void RegisterPackOpenComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
