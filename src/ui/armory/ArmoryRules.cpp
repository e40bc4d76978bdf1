/*
 * Works out armory prices, unlock hints and upgrade costs from the arguments alone, with no
 * services or screen state, so the same input gives the same answer.
 */
#include "ui/armory/ArmoryRules.h"

#include <algorithm>
#include <string>

namespace skyrend::ui {

// A price of 100 with 3 blueprints worth 20 each gives 40; with 10 of them the discount of 200 is
// cut to 100 and the price is 0. The product is taken in 64 bits so that it can't overflow before
// the clamp.
std::int32_t BlueprintDiscountedPrice(std::int32_t price, std::int32_t blueprints,
                                      std::int32_t costPerBlueprint) {
    if (blueprints < 1) return price;
    const std::int64_t discount = static_cast<std::int64_t>(costPerBlueprint) * blueprints;
    return price - static_cast<std::int32_t>(std::clamp<std::int64_t>(discount, 0, price));
}

// The first matching case returns, so the order of the tests is the priority: an item with a
// bundle price that is also in packs is offered for purchase.
UnlockHint ClassifyUnlock(const UnlockFacts& facts) {
    UnlockHint hint;
    if (facts.Owned) {
        hint.Case = 1;
        hint.ShowEquip = true;
        return hint;
    }
    // Returns before UnlockInteractable is set, and so offers no unlock action of its own.
    if (facts.RarityID > 0 && facts.StockWeaponLocked && !facts.PerkMode) {
        hint.Case = 2;
        hint.TextTerm = "armory.unlockweaponfirst";
        return hint;
    }
    hint.UnlockInteractable = true;
    if (facts.BundleParagonPrice) {
        hint.Case = 3;
        hint.Action = UnlockAction::Purchase;
        hint.TextTerm = "armory.unlocknow";
        if (facts.Blueprints >= 1) hint.BlueprintsLeft = facts.Blueprints;
        hint.Price =
            BlueprintDiscountedPrice(*facts.BundleParagonPrice, facts.Blueprints, facts.BlueprintCostParagon);
        hint.LabelTerm.clear();
        return hint;
    }
    if (facts.ValorRequired) {
        hint.Case = 4;
        hint.Action = UnlockAction::ValorRoad;
        hint.TextTerm = "armory.unlockvalorroad";
        hint.TextParameters = {"<sprite name=\"EmojiValor\"><color=#ffffff>" +
                               std::to_string(*facts.ValorRequired) + "</color>"};
        return hint;
    }
    if (facts.InSeason) {
        hint.Case = 5;
        hint.Action = UnlockAction::Season;
        hint.TextTerm = "armory.unlockseasonpass";
        return hint;
    }
    if (facts.SurvivalStage) {
        hint.Case = 6;
        hint.Action = UnlockAction::Survival;
        hint.TextTerm = "armory.unlocksurvival";
        hint.TextParameters = {std::to_string(*facts.SurvivalStage)};
        return hint;
    }
    if (facts.InPacks) {
        hint.Case = 7;
        hint.Action = UnlockAction::StorePack;
        hint.TextTerm = "armory.unlockopenpacks";
        return hint;
    }
    hint.Case = 8;
    hint.Action = UnlockAction::Unknown;
    hint.UnlockInteractable = false;
    hint.TextTerm = "armory.unlockunknown";
    return hint;
}

UpgradeState ComputeUpgrade(std::int32_t costPerLevel, std::int32_t upgradeLevel, std::int32_t level,
                            std::int32_t gold, std::int32_t paragon, std::int32_t paragonToGoldRatio) {
    UpgradeState state;
    // Going up from level 2 at 100 per level costs 300.
    state.Cost = costPerLevel * (upgradeLevel + 1);
    state.LevelEligible = upgradeLevel < level;
    state.GoldEligible = gold >= state.Cost;
    const std::int64_t worth =
        static_cast<std::int64_t>(gold) + static_cast<std::int64_t>(paragon) * paragonToGoldRatio;
    state.ParagonEligible = worth >= state.Cost;
    const std::int64_t shortBy = static_cast<std::int64_t>(state.Cost) - gold;
    // Rounds up to whole paragon. A cost of 300 with 120 gold is 180 short; at 50 gold each, (180
    // + 49) / 50 gives 4, since 3 would cover only 150. With enough gold the amount keeps its
    // default.
    if (paragonToGoldRatio > 0 && shortBy > 0)
        state.ParagonAmount =
            static_cast<std::int32_t>((shortBy + paragonToGoldRatio - 1) / paragonToGoldRatio);
    return state;
}

}  // namespace skyrend::ui
