#pragma once
// Match mutators and what each does to pickups, health recharge, loadouts, perks and perk charging.

#include <cstdint>

#include "game/core/LoadoutInfo.h"
#include "game/core/PowerupSetting.h"

namespace skyrend::game {

class MatchRandom;
class PlayerEntity;

enum class MutatorType : std::int32_t {
    None = 0,
    Instagib = 1,
    HighOctane = 2,
    Camouflaged = 3,
    Fueled = 4,
    LoadoutHavoc = 5,
    LoadoutNightfall = 6,
    LoadoutIronbark = 7,
    LoadoutWildfyre = 8,
    LoadoutRandom = 9,
    Transfusion = 10,
    Blackout = 11,
    FastUltimate = 12,
    SmashJet = 13,
    Submerged = 14,
    HighGravity = 15,
    Micro = 16,
};

struct MutatorTypeExtensions {
    static PowerupSetting GetPowerupSetting(MutatorType mutator, PowerupSetting setting) noexcept;
    static bool AllowsHealthRecharge(MutatorType mutator) noexcept {
        return mutator != MutatorType::Transfusion;
    }
    static bool OverridesLoadouts(MutatorType mutator) noexcept;
    // For the loadout-overriding mutators: three drawn loadouts and the mutator's perk replace the player's.
    static void InitLoadouts(MutatorType mutator, PlayerEntity& player, const data::IDataService& data,
                             MatchRandom& random);
    // Draws in this order: primary type, secondary type (LoadoutRandom only), primary weapon, secondary
    // weapon, each among rarity-1 weapons of the type. A draw with nothing to choose from leaves its slot
    // empty.
    static LoadoutInfo GetMutatorLoadout(MutatorType mutator, const data::IDataService& data,
                                         MatchRandom& random);
    static std::int32_t GetMutatorPerk(MutatorType mutator, const data::IDataService& data,
                                       MatchRandom& random);
    static float GetPerkChargeMultiplier(MutatorType mutator) noexcept {
        return mutator == MutatorType::FastUltimate ? 3.0f : 1.0f;
    }
};

}  // namespace skyrend::game
