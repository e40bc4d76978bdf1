/*
 * Checks the rules that turn a match's state, mode and mutator into settings, then the loadouts
 * that mutators hand to players. The rule tests walk tables of inputs and expected outputs. The
 * loadout tests draw from a small set of weapons and perks built by the fixture, and their
 * randomness comes from a MatchRandom passed in, so the seed fixes the outcome. GetMutatorLoadout
 * returns a loadout, while InitLoadouts writes loadouts and a perk into the player it is given.
 */
#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/core/GameModeType.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "game/core/MatchRandom.h"
#include "game/core/MutatorType.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {
namespace {

using test::TestStaticData;

TEST(MatchEnumerationsTest, StateGroupsAndTeamBits) {
    struct Case {
        GameState State;
        bool InProgress, Gameplay, MapActive;
    };
    // The three groups nest: a state in progress also has gameplay, and a state with gameplay also
    // has an active map. Skirmish is gameplay without being in progress, and Starting has only the
    // map active.
    for (const Case& c :
         {Case{GameState::Idle, false, false, false}, Case{GameState::MapVote, false, false, false},
          Case{GameState::Skirmish, false, true, true}, Case{GameState::Starting, false, false, true},
          Case{GameState::Progress, true, true, true}, Case{GameState::Overtime, true, true, true},
          Case{GameState::SuddenDeath, true, true, true}, Case{GameState::GameOver, false, false, false}}) {
        EXPECT_EQ(GameStateExtensions::IsInProgress(c.State), c.InProgress) << int(c.State);
        EXPECT_EQ(GameStateExtensions::IsGameplay(c.State), c.Gameplay) << int(c.State);
        EXPECT_EQ(GameStateExtensions::IsMapActive(c.State), c.MapActive) << int(c.State);
    }
    // Compare asks whether two team masks overlap, not whether they are equal. None shares no bit
    // with anything, so it does not even match itself.
    EXPECT_FALSE(GameTeamExtensions::Compare(GameTeam::None, GameTeam::None));
    EXPECT_TRUE(GameTeamExtensions::Compare(GameTeam::All, GameTeam::Team3));
    EXPECT_FALSE(GameTeamExtensions::Compare(GameTeam::Team1, GameTeam::Team2));
}

TEST(MatchEnumerationsTest, ModeKeysAndDefaultPowerups) {
    struct Case {
        const char* Key;
        GameModeType Type;
        PowerupSetting Default;
    };
    // Keys are matched with their case, so "ffa" is Invalid. An unrecognised key still gets a
    // usable powerup default, AllOn.
    for (const Case& c : {Case{"FFA", GameModeType::FreeForAll, PowerupSetting::AllOn},
                          Case{"TDM", GameModeType::TeamDeathmatch, PowerupSetting::AllOn},
                          Case{"BB", GameModeType::BattleBall, PowerupSetting::DefensiveOnly},
                          Case{"FF", GameModeType::FuelFrenzy, PowerupSetting::DefensiveOnly},
                          Case{"DUEL", GameModeType::Duel, PowerupSetting::DefensiveOnly},
                          Case{"FTUE", GameModeType::FTUE, PowerupSetting::AllOn},
                          Case{"SV", GameModeType::Survival, PowerupSetting::AllOff},
                          Case{"INF", GameModeType::Infected, PowerupSetting::AllOn},
                          Case{"PR", GameModeType::Practice, PowerupSetting::AllOn},
                          Case{"ffa", GameModeType::Invalid, PowerupSetting::AllOn},
                          Case{"", GameModeType::Invalid, PowerupSetting::AllOn}}) {
        data::GameMode row;
        row.Key = c.Key;
        EXPECT_EQ(GameModeTypeExtensions::ToGameModeType(&row), c.Type) << c.Key;
        EXPECT_EQ(GameModeTypeExtensions::GetDefaultPowerupSetting(&row), c.Default) << c.Key;
    }
    // A null row is a legal input for the type lookup and counts as an invalid mode.
    EXPECT_EQ(GameModeTypeExtensions::ToGameModeType(nullptr), GameModeType::Invalid);
}

TEST(MutatorRulesTest, PowerupsRechargeAndPerkCharging) {
    using P = PowerupSetting;
    struct Case {
        MutatorType Mutator;
        P In, Out;
    };
    // The second value is the setting before the mutator is applied, the third the one after it.
    // Camouflaged turns both AllOn and OffensiveOnly into DefensiveOnly, but it leaves AllOff
    // alone, so it does not bring powerups back where they were switched off. Micro and None pass
    // the setting through.
    for (const Case& c : {Case{MutatorType::Instagib, P::AllOn, P::AllOff},
                          Case{MutatorType::Transfusion, P::DefensiveOnly, P::AllOff},
                          Case{MutatorType::Camouflaged, P::AllOn, P::DefensiveOnly},
                          Case{MutatorType::Camouflaged, P::OffensiveOnly, P::DefensiveOnly},
                          Case{MutatorType::Camouflaged, P::DefensiveOnly, P::DefensiveOnly},
                          Case{MutatorType::Camouflaged, P::AllOff, P::AllOff},
                          Case{MutatorType::Micro, P::OffensiveOnly, P::OffensiveOnly},
                          Case{MutatorType::None, P::AllOn, P::AllOn}}) {
        EXPECT_EQ(MutatorTypeExtensions::GetPowerupSetting(c.Mutator, c.In), c.Out) << int(c.Mutator);
    }
    EXPECT_FALSE(MutatorTypeExtensions::AllowsHealthRecharge(MutatorType::Transfusion));
    EXPECT_TRUE(MutatorTypeExtensions::AllowsHealthRecharge(MutatorType::Instagib));
    EXPECT_EQ(MutatorTypeExtensions::GetPerkChargeMultiplier(MutatorType::FastUltimate), 3.0f);
    EXPECT_EQ(MutatorTypeExtensions::GetPerkChargeMultiplier(MutatorType::Blackout), 1.0f);
    for (int m = 0; m <= 16; ++m) {
        const auto mutator = static_cast<MutatorType>(m);
        // The expectation relies on enumerator order: whatever lies between LoadoutHavoc and
        // LoadoutRandom counts as overriding loadouts. An enumerator inserted there joins the
        // group, and one numbered above 16 is not reached by this loop.
        const bool expected = mutator == MutatorType::Instagib ||
                              (mutator >= MutatorType::LoadoutHavoc && mutator <= MutatorType::LoadoutRandom);
        EXPECT_EQ(MutatorTypeExtensions::OverridesLoadouts(mutator), expected) << m;
    }
}

// Each test gets a newly built fixture, so weapons and perks added in one test cannot affect the
// draws of another.
class MutatorLoadoutTest : public ::testing::Test {
protected:
    MutatorLoadoutTest() {
        for (auto [type, primary] :
             {std::pair{11, true}, std::pair{14, true}, std::pair{22, false}, std::pair{21, false}}) {
            data.AddWeaponType(type, primary);
            // The id is derived from the type: type 11 gives weapon 1110 and type 22 gives 1220.
            // The tests below name weapons by these ids.
            data.AddWeapon(1000 + type * 10, type);
        }
        data.AddWeapon(1111, 11, 2);  // rarity 2 never drawn
        // Type 11 now has two weapons that can be drawn, 1110 and 1112, while the other types have
        // one each.
        data.AddWeapon(1112, 11);
        for (int id : {1, 2, 7}) data.AddPerk(id, 5);
    }
    // Reduces the loadouts to weapon ids, so that two players can be compared by value. Both
    // weapon pointers are dereferenced, so a loadout with an empty slot must not be passed in.
    static std::vector<std::pair<int, int>> Pairs(const PlayerEntity& player) {
        std::vector<std::pair<int, int>> pairs;
        for (const LoadoutInfo& l : player.Loadouts)
            pairs.emplace_back(l.PrimaryWeapon->ID, l.SecondaryWeapon->ID);
        return pairs;
    }
    TestStaticData data;
};

TEST_F(MutatorLoadoutTest, FixedMutatorDrawsRarityOneWeaponsOfItsTypes) {
    MatchRandom random(3);
    const LoadoutInfo loadout = MutatorTypeExtensions::GetMutatorLoadout(MutatorType::Instagib, data, random);
    // The assertion ends the test here if a slot is empty, before the lines below dereference it.
    ASSERT_TRUE(loadout.PrimaryWeapon && loadout.SecondaryWeapon);
    EXPECT_EQ(loadout.PrimaryWeapon->WeaponTypeID, 11);
    // The draw may give 1110 or 1112, so the check rules out the rarity 2 weapon and does not name
    // one id. Type 22 holds a single weapon, so the secondary can be named.
    EXPECT_NE(loadout.PrimaryWeapon->ID, 1111);
    EXPECT_EQ(loadout.SecondaryWeapon->ID, 1220);
    EXPECT_EQ(MutatorTypeExtensions::GetMutatorPerk(MutatorType::Instagib, data, random), 1);
    // A mutator naming types the data lacks leaves the slots empty instead of failing.
    const LoadoutInfo missing =
        MutatorTypeExtensions::GetMutatorLoadout(MutatorType::LoadoutIronbark, data, random);
    EXPECT_FALSE(missing.PrimaryWeapon || missing.SecondaryWeapon);
    // Blackout does not override loadouts, and asking for its loadout gives an empty primary slot.
    EXPECT_FALSE(MutatorTypeExtensions::GetMutatorLoadout(MutatorType::Blackout, data, random).PrimaryWeapon);
}

TEST_F(MutatorLoadoutTest, RandomLoadoutsRepeatWithTheSameSeed) {
    auto first = vireo::ObjectPool<PlayerEntity>::Get();
    auto second = vireo::ObjectPool<PlayerEntity>::Get();
    // Two generators with the same seed are needed. With one shared generator the second player
    // would continue the sequence where the first had left off.
    MatchRandom a(99), b(99);
    MutatorTypeExtensions::InitLoadouts(MutatorType::LoadoutRandom, *first, data, a);
    MutatorTypeExtensions::InitLoadouts(MutatorType::LoadoutRandom, *second, data, b);
    ASSERT_EQ(first->Loadouts.size(), 3u);
    EXPECT_EQ(Pairs(*first), Pairs(*second));
    EXPECT_EQ(first->Perk1ID, second->Perk1ID);
    // Only the first perk slot is filled by the draw, and the second stays at 0.
    EXPECT_EQ(first->Perk2ID, 0);
    for (const LoadoutInfo& l : first->Loadouts) {
        // Types 11 and 14 were registered as primary, 21 and 22 as secondary. A random draw must
        // not mix the two groups.
        EXPECT_TRUE(l.PrimaryWeapon->WeaponTypeID == 11 || l.PrimaryWeapon->WeaponTypeID == 14);
        EXPECT_TRUE(l.SecondaryWeapon->WeaponTypeID == 22 || l.SecondaryWeapon->WeaponTypeID == 21);
    }
}

TEST_F(MutatorLoadoutTest, OtherMutatorsLeaveThePlayerAlone) {
    auto player = vireo::ObjectPool<PlayerEntity>::Get();
    // One loadout and perk 9 are values a draw could not leave behind: the random draw gives three
    // loadouts, and the fixture has no perk 9. Any overwrite would therefore show.
    player->Loadouts = {LoadoutInfo{data.GetWeapon(1110), data.GetWeapon(1220)}};
    player->Perk1ID = 9;
    MatchRandom random(1);
    MutatorTypeExtensions::InitLoadouts(MutatorType::None, *player, data, random);
    MutatorTypeExtensions::InitLoadouts(MutatorType::Submerged, *player, data, random);
    EXPECT_EQ(player->Loadouts.size(), 1u);
    EXPECT_EQ(player->Perk1ID, 9);
}

}  // namespace
}  // namespace skyrend::game
