#pragma once
// The bounty box: BountyOpenContext, the shared record of the box to open (its rarity, the reward's kind,
// id and rarity; filled by whoever opens the screen, or from a backend reply's inventory updates), and
// BountyBoxOpenView (screen BountyBoxOpen), which reveals the reward on a card: a badge's rarity line and
// name, a weapon mod's name, or a blueprint's type, variant and "{0} OF {1} BLUEPRINTS" with its bar, over
// the reward's picture. Collect pops back, or on to the blueprint complete screen when the blueprint just
// completed its set (home when the menus have none).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "data/webservices/InventoryUpdate.h"
#include "foundation/util/GameEnums.h"
#include "ui/menus/MenuView.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::data {
class IDataService;
class PlayerCache;
}  // namespace skyrend::data

namespace skyrend::ui {

class IBlueprintCompleteContext;
class IMenuItems;
class ItemSpriteLoader;

enum class BountyRewardType : std::int32_t { Badge = 0, Mod = 1, WeaponBlueprint = 2, PerkBlueprint = 3 };

class IBountyOpenContext {
public:
    virtual ~IBountyOpenContext() = default;
    virtual zarvo::ItemRarity BoxRarity() const = 0;
    virtual void SetBoxRarity(zarvo::ItemRarity rarity) = 0;
    virtual zarvo::ItemRarity ItemRarity() const = 0;
    virtual void SetItemRarity(zarvo::ItemRarity rarity) = 0;
    virtual BountyRewardType RewardType() const = 0;
    virtual void SetRewardType(BountyRewardType type) = 0;
    virtual std::int32_t RewardID() const = 0;
    virtual void SetRewardID(std::int32_t id) = 0;
    virtual std::int32_t BlueprintsCollected() const = 0;
    // Takes the first update that names a bounty reward; false (every update logged) when none does.
    virtual bool SetBountyFromInventoryUpdate(std::span<const data::InventoryUpdate> updates,
                                              zarvo::ItemRarity boxRarity) = 0;
};

class BountyOpenContext final : public IBountyOpenContext {
public:
    BountyOpenContext(std::shared_ptr<data::PlayerCache> cache, std::shared_ptr<data::IDataService> data,
                      std::shared_ptr<zarvo::IZarvoLog> logger);

    zarvo::ItemRarity BoxRarity() const override { return _boxRarity; }
    void SetBoxRarity(zarvo::ItemRarity rarity) override { _boxRarity = rarity; }
    zarvo::ItemRarity ItemRarity() const override { return _itemRarity; }
    void SetItemRarity(zarvo::ItemRarity rarity) override { _itemRarity = rarity; }
    BountyRewardType RewardType() const override { return _rewardType; }
    void SetRewardType(BountyRewardType type) override { _rewardType = type; }
    std::int32_t RewardID() const override { return _rewardID; }
    void SetRewardID(std::int32_t id) override { _rewardID = id; }
    std::int32_t BlueprintsCollected() const override;
    bool SetBountyFromInventoryUpdate(std::span<const data::InventoryUpdate> updates,
                                      zarvo::ItemRarity boxRarity) override;

private:
    std::shared_ptr<data::PlayerCache> _cache;
    std::shared_ptr<data::IDataService> _data;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    zarvo::ItemRarity _boxRarity = zarvo::ItemRarity::Common;
    zarvo::ItemRarity _itemRarity = zarvo::ItemRarity::Common;
    BountyRewardType _rewardType = BountyRewardType::Badge;
    std::int32_t _rewardID = 0;
};

// The card's lines of a bounty reward.
struct BountyCardTexts {
    std::string RarityLine;  // badges: "Epic Badge"
    std::string Name;
    std::string Variant;  // blueprints: "PRIMARY BLUEPRINT", "SECONDARY BLUEPRINT", "Ultimate Blueprint"
    std::string CollectedLine;  // blueprints: "{0} OF {1} BLUEPRINTS"
    float Fill = 0.0f;          // blueprints: collected / needed
    bool CompletesSet = false;  // collected equals needed
    bool Known = false;         // the reward's record exists
};
// Names are the records' term keys (a weapon type's is its family's, through `items`).
BountyCardTexts DescribeBounty(const IBountyOpenContext& bounty, const data::IDataService* data,
                               const IMenuItems* items, zarvo::IZarvoLog* logger);

class BountyBoxOpenView final : public MenuView {
public:
    // Designer references; any may be unset.
    engine::Animator* _animator = nullptr;
    engine::ui::Text* _rarityText = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Text* _variantText = nullptr;
    engine::ui::Text* _collectedText = nullptr;
    engine::ui::Slider* _blueprintSlider = nullptr;
    ItemSpriteLoader* _picture = nullptr;
    engine::ui::Button* _collectButton = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<IBountyOpenContext> Bounty;
    std::shared_ptr<data::IDataService> Data;
    std::shared_ptr<IMenuItems> Items;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<IBlueprintCompleteContext> BlueprintComplete;  // written before moving on to it

    void OnCollected();
    bool CompletesSet() const { return _openBlueprintBountyComplete; }

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnMenuTransitionOut() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _openBlueprintBountyComplete = false;
    bool _awaitingBlueprintComplete = false;
    std::uint64_t _collectToken = 0;
};

}  // namespace skyrend::ui
