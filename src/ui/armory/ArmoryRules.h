#pragma once
// The weapon menu's decisions as values: the unlock hint of an item the player lacks (or the equip button
// of one owned), the upgrade's cost and eligibility and an equip's
// record for its answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skyrend::ui {

// What the unlock button does.
enum class UnlockAction { Unknown = 0, Purchase = 1, ValorRoad = 2, Season = 3, Survival = 4, StorePack = 5 };

struct UnlockFacts {
    bool Owned = false;
    std::int32_t RarityID = 0;
    bool StockWeaponLocked = false;
    bool PerkMode = false;
    // The paragon price of the store bundle that unlocks the item, when there is one.
    std::optional<std::int32_t> BundleParagonPrice;
    std::int32_t Blueprints = 0;
    std::int32_t BlueprintCostParagon = 0;
    std::optional<std::int32_t> ValorRequired;  // found on the valor road
    bool InSeason = false;
    std::optional<std::int32_t> SurvivalStage;  // found in a survival stage
    bool InPacks = false;
};

struct UnlockHint {
    int Case = 8;  // 1 (owned) to 8 (no known source)
    bool ShowEquip = false;
    bool UnlockInteractable = false;
    // None keeps the previous action (cases 1 and 2).
    std::optional<UnlockAction> Action;
    // Terms and their parameters; the label's price or the valor are rich text.
    std::string TextTerm;
    std::vector<std::string> TextParameters;
    // With blueprints, "armory.blueprintsleft" with their count goes above the text.
    std::optional<std::int32_t> BlueprintsLeft;
    std::string LabelTerm = "general.view";
    std::optional<std::int32_t> Price;  // the label shows the paragon price instead of a term
};

// The first case of the rule that holds.
UnlockHint ClassifyUnlock(const UnlockFacts& facts);
// The paragon price less min(price, blueprints × cost per blueprint); never below 0.
std::int32_t BlueprintDiscountedPrice(std::int32_t price, std::int32_t blueprints,
                                      std::int32_t costPerBlueprint);

struct UpgradeState {
    std::int32_t Cost = 0;
    bool LevelEligible = false;
    bool GoldEligible = false;
    bool ParagonEligible = false;
    // The paragon that tops the gold up to the cost: rounded up, so that it always pays; 0 with a ratio of 0.
    std::int32_t ParagonAmount = 0;
};
// An optimistic equip as sent: a refusal restores the old id only while the slot still holds the id this
// equip wrote, so that a later equip of the same slot is never undone into the wrong item.
struct SentEquip {
    std::int32_t Slot = 0;  // 0 primary, 1 secondary; the tier for perks
    std::int32_t OldID = 0;
    std::int32_t NewID = 0;
    // The slot's id after the refusal of this equip, given what it holds now.
    std::int32_t Restored(std::int32_t held) const { return held == NewID && OldID != 0 ? OldID : held; }
};

UpgradeState ComputeUpgrade(std::int32_t costPerLevel, std::int32_t upgradeLevel, std::int32_t level,
                            std::int32_t gold, std::int32_t paragon, std::int32_t paragonToGoldRatio);

}  // namespace skyrend::ui
