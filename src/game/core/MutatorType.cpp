/*
 * Turns a match mutator into its effect on pickups and on a player's loadouts and perk.
 * InitLoadouts drives the second part: once OverridesLoadouts accepts the mutator, it takes
 * loadouts from GetMutatorLoadout and then a perk from GetMutatorPerk. All random choices use the
 * generator passed in, so the number and order of draws decide what a seed gives. A mutator added
 * to OverridesLoadouts also needs a case in both getters, or the player ends up with empty
 * loadouts and no perk.
 */
#include "game/core/MutatorType.h"

#include <vector>

#include "game/core/MatchRandom.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

namespace {

// Perk ids of the perk records the mutators impose.
constexpr std::int32_t PerkNone = 0;
constexpr std::int32_t PerkSuperSpeed = 1;
constexpr std::int32_t PerkSuperShield = 2;
constexpr std::int32_t PerkTriggerHappy = 3;
constexpr std::int32_t PerkSelfHeal = 4;
constexpr std::int32_t PerkAirstrikeNapalm = 12;

// Weapon type ids, not weapon ids; 0 means that no type was found.
struct TypePair {
    std::int32_t Primary = 0;
    std::int32_t Secondary = 0;
};

// Picks evenly among the type ids of the wanted kind. They are gathered in the data's own order,
// so reordering the rows changes what a seed picks.
std::int32_t DrawWeaponType(const data::IDataService& data, MatchRandom& random, bool primary) {
    std::vector<std::int32_t> ids;
    if (const auto types = data.WeaponTypes()) {
        for (const auto& type : *types) {
            if (type && type->IsPrimary == primary) ids.push_back(type->ID);
        }
    }
    // An empty list returns before the generator is touched, while a list of one still uses up a
    // draw.
    if (ids.empty()) return 0;
    return ids[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(ids.size())))];
}

WeaponRef DrawWeapon(const data::IDataService& data, MatchRandom& random, std::int32_t typeID) {
    std::vector<WeaponRef> candidates;
    if (const auto weapons = data.Weapons()) {
        for (const auto& weapon : *weapons) {
            if (weapon && weapon->WeaponTypeID == typeID && weapon->RarityID == 1)
                candidates.push_back(weapon);
        }
    }
    if (candidates.empty()) return nullptr;
    // Next scales a uniform double by the count: with three candidates, 0.5 gives 1.5, truncated
    // to index 1.
    return candidates[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(candidates.size())))];
}

}  // namespace

PowerupSetting MutatorTypeExtensions::GetPowerupSetting(MutatorType mutator,
                                                        PowerupSetting setting) noexcept {
    switch (mutator) {
        case MutatorType::Instagib:
        case MutatorType::Transfusion:
            return PowerupSetting::AllOff;
        case MutatorType::Camouflaged:
            // OffensiveOnly turns into DefensiveOnly rather than AllOff, so such a match still has
            // pickups; DefensiveOnly and AllOff are kept as they are.
            return setting == PowerupSetting::AllOn || setting == PowerupSetting::OffensiveOnly
                       ? PowerupSetting::DefensiveOnly
                       : setting;
        default:
            return setting;
    }
}

bool MutatorTypeExtensions::OverridesLoadouts(MutatorType mutator) noexcept {
    switch (mutator) {
        case MutatorType::Instagib:
        case MutatorType::LoadoutHavoc:
        case MutatorType::LoadoutNightfall:
        case MutatorType::LoadoutIronbark:
        case MutatorType::LoadoutWildfyre:
        case MutatorType::LoadoutRandom:
            return true;
        default:
            return false;
    }
}

void MutatorTypeExtensions::InitLoadouts(MutatorType mutator, PlayerEntity& player,
                                         const data::IDataService& data, MatchRandom& random) {
    if (!OverridesLoadouts(mutator)) return;
    // Without this the drawn loadouts would be added behind the ones the player already has.
    player.Loadouts.clear();
    // Each pass draws anew, so the three loadouts may differ, and nothing prevents repeats. The
    // perk is drawn after them: with candidates in every list, LoadoutRandom takes 3 * 4 + 1 = 13
    // draws.
    for (int i = 0; i < 3; ++i) player.Loadouts.push_back(GetMutatorLoadout(mutator, data, random));
    player.ChangePerk(GetMutatorPerk(mutator, data, random), PerkNone, 0);
}

LoadoutInfo MutatorTypeExtensions::GetMutatorLoadout(MutatorType mutator, const data::IDataService& data,
                                                     MatchRandom& random) {
    TypePair types;
    switch (mutator) {
        case MutatorType::Instagib:
            // A fixed pair skips the type draws, so a loadout of this kind takes at most two
            // draws, one for each weapon.
            types = {11, 22};
            break;
        case MutatorType::LoadoutHavoc:
            types = {14, 21};
            break;
        case MutatorType::LoadoutNightfall:
            types = {12, 25};
            break;
        case MutatorType::LoadoutIronbark:
            types = {3, 30};
            break;
        case MutatorType::LoadoutWildfyre:
            types = {20, 24};
            break;
        case MutatorType::LoadoutRandom:
            types.Primary = DrawWeaponType(data, random, true);
            types.Secondary = DrawWeaponType(data, random, false);
            // Both types are drawn before this test, and one missing type empties both slots. With
            // a fixed pair, by contrast, a type without a matching weapon empties only its own
            // slot.
            if (types.Primary == 0 || types.Secondary == 0) return {};
            break;
        default:
            return {};
    }
    LoadoutInfo loadout;
    loadout.PrimaryWeapon = DrawWeapon(data, random, types.Primary);
    loadout.SecondaryWeapon = DrawWeapon(data, random, types.Secondary);
    return loadout;
}

std::int32_t MutatorTypeExtensions::GetMutatorPerk(MutatorType mutator, const data::IDataService& data,
                                                   MatchRandom& random) {
    switch (mutator) {
        case MutatorType::Instagib:
            return PerkSuperSpeed;
        case MutatorType::LoadoutHavoc:
            return PerkSelfHeal;
        case MutatorType::LoadoutNightfall:
            return PerkSuperShield;
        case MutatorType::LoadoutIronbark:
            return PerkTriggerHappy;
        case MutatorType::LoadoutWildfyre:
            return PerkAirstrikeNapalm;
        case MutatorType::LoadoutRandom: {
            const auto perks = data.Perks();
            if (!perks || perks->empty()) return PerkNone;
            const auto& perk =
                (*perks)[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(perks->size())))];
            // The chosen row may be null; the player then gets no perk, though the draw has been
            // used.
            return perk ? perk->ID : PerkNone;
        }
        default:
            return PerkNone;
    }
}

}  // namespace skyrend::game
