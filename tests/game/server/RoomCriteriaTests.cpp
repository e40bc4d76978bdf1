/*
 * Checks how RoomCriteria turns a server record, with its list of named JSON values, into a
 * RoomSetup. Record builds such a record from a JSON object, and the fixture's Read passes it on
 * with static data and a tick rate of 30. The Playlist criterion steers the result: without it
 * reading fails, 0 gives a custom room that follows the record, and 5 gives a public room with a
 * fixed starting mode and map. The last test calls GetInt directly to pin down how single values
 * convert.
 */
#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/server/RoomCriteria.h"

namespace skyrend::game::server_test {
namespace {

// Each key becomes one criterion whose value is passed on as JSON, so 42 and "42" stay different
// inputs. Empty braces give a null JSON value, which has no items, so the record ends up without
// criteria.
data::ServerInfo Record(nlohmann::json criteria, std::int32_t hostUID = 0) {
    data::ServerInfo info;
    info.UID = "srv-1";
    info.HostUID = hostUID;
    for (const auto& [name, value] : criteria.items()) info.Criteria.push_back({name, value});
    return info;
}

class RoomCriteriaTest : public ::testing::Test {
protected:
    RoomCriteriaTest() {
        // Its ID and name differ from what the records ask for, so a test can tell static data
        // from values taken out of the record.
        auto versus = std::make_shared<data::Playlist>();
        versus->ID = 3;
        versus->ConfigID = 11;
        versus->MinPlayers = 2;
        versus->MaxSpectators = 4;
        versus->BonusPercent = 0.25f;
        versus->IsRanked = true;
        versus->Name = "Versus";
        data.Add(&data::StaticData::Playlists, versus);
    }
    RoomSetup Read(const data::ServerInfo& info, bool skillz = false) {
        return RoomCriteria::Read(info, data, 30, skillz);
    }

    test::TestStaticData data;
};

TEST_F(RoomCriteriaTest, ARecordWithoutPlaylistBuildsNothing) {
    // Catching by hand lets the test compare the message, which must contain the record's UID.
    // Absence needs its own check in Read, because GetInt turns a missing criterion into 0, the
    // value of a custom room.
    try {
        Read(Record({{"GameMode", 2}}));
        FAIL() << "accepted";
    } catch (const RoomCriteriaError& e) {
        EXPECT_STREQ(e.what(), "No playlist criterion found in server object srv-1, aborting!");
    }
}

TEST_F(RoomCriteriaTest, APublicRoomStartsInTheTutorialTDMWithOnlyAMutatorOverride) {
    const RoomSetup plain = Read(Record({{"Playlist", 5},
                                         {"GameMode", 4},
                                         {"Map", 12},
                                         {"PlayerCount", 8},
                                         {"Duration", 300},
                                         {"IsPrivate", 1},
                                         {"AreSpectatorsAllowed", 1}}));
    EXPECT_FALSE(plain.Parameters.IsCustom);
    EXPECT_TRUE(plain.Parameters.IsPrivate);
    EXPECT_TRUE(plain.Parameters.AllowSpectatorsPastSkirmish);
    EXPECT_EQ(plain.Parameters.CustomHostUserID, 0);
    // The record asks for mode 4 and map 12, but a public room starts with 2 and 7. The requested
    // mode is kept as text in the playlist's GameModeList.
    EXPECT_EQ(plain.GameModeID, 2);
    EXPECT_EQ(plain.MapID, 7);
    EXPECT_FALSE(plain.Overrides.has_value()) << "no duration override in a public room";
    EXPECT_EQ(plain.ServerPlaylist.GameModeList, "4");
    EXPECT_EQ(plain.ServerPlaylist.MaxPlayers, 8);
    // The record says playlist 5, yet these fields match the fixture's playlist 3, while the
    // player limit of 8 comes from PlayerCount.
    EXPECT_EQ(plain.ServerPlaylist.ID, 3);
    EXPECT_EQ(plain.ServerPlaylist.ConfigID, 11);
    EXPECT_EQ(plain.ServerPlaylist.MaxSpectators, 4);
    EXPECT_TRUE(plain.ServerPlaylist.IsRanked);
    EXPECT_EQ(plain.ServerPlaylist.Name, "ServerPlaylist");

    const RoomSetup mutated = Read(Record({{"Playlist", 5}, {"Mutator", 3}}));
    ASSERT_TRUE(mutated.Overrides.has_value());
    const DynamicSessionParameters& o = *mutated.Overrides;
    EXPECT_TRUE(o.HasMutatorType);
    EXPECT_EQ(o.MutatorType, static_cast<MutatorType>(3));
    // The flags are listed by hand, so a new one in DynamicSessionParameters is covered only once
    // it is added here.
    const bool others[] = {o.HasDurationSeconds,
                           o.HasPowerupSetting,
                           o.HasGoalLimit,
                           o.HasFuelCap,
                           o.HasFillBots,
                           o.HasMaxRounds,
                           o.HasPerkChargeMultiplier,
                           o.Skillz,
                           o.NeverLeaveSkirmish,
                           o.HasSeed,
                           o.HasKillScoreMultiplier,
                           o.HasWaveCompleteBonus,
                           o.HasWaveDifficulty,
                           o.HasEnemyAmountDifficulty,
                           o.PauseOnDisconnect};
    for (bool set : others) EXPECT_FALSE(set) << "only the mutator is set";
}

TEST_F(RoomCriteriaTest, ACustomRoomTakesEveryPresentOverride) {
    // Mixes JSON types: Seed is a string, WaveDifficulty a float, and the two flags are a bool and
    // the number 1. Each must arrive in the type of its field.
    const RoomSetup setup = Read(Record({{"Playlist", 0},
                                         {"GameMode", 7},
                                         {"Map", 12},
                                         {"Duration", 240},
                                         {"Powerups", 3},
                                         {"GoalLimit", 25},
                                         {"KillScoreMultiplier", 1.5},
                                         {"Seed", "42"},
                                         {"WaveDifficulty", 2.5},
                                         {"PauseOnDisconnect", true},
                                         {"NeverLeaveSkirmish", 1}},
                                        99));
    EXPECT_TRUE(setup.Parameters.IsCustom);
    EXPECT_EQ(setup.Parameters.CustomHostUserID, 99);
    EXPECT_EQ(setup.Parameters.Tickrate, 30);
    EXPECT_FLOAT_EQ(setup.Parameters.Timestep, 1.0f / 30.0f);
    EXPECT_EQ(setup.GameModeID, 7);
    EXPECT_EQ(setup.MapID, 12);
    ASSERT_TRUE(setup.Overrides.has_value());
    const DynamicSessionParameters& o = *setup.Overrides;
    EXPECT_TRUE(o.HasDurationSeconds);
    EXPECT_EQ(o.DurationSeconds, 240);
    EXPECT_TRUE(o.HasPowerupSetting);
    EXPECT_EQ(o.PowerupSetting, PowerupSetting::AllOff);
    EXPECT_EQ(o.GoalLimit, 25);
    EXPECT_FLOAT_EQ(o.KillScoreMultiplier, 1.5f);
    EXPECT_EQ(o.Seed, 42);
    EXPECT_EQ(o.WaveDifficulty, 2) << "a float rounds to nearest, ties to even";
    EXPECT_TRUE(o.PauseOnDisconnect);
    EXPECT_TRUE(o.NeverLeaveSkirmish);
    EXPECT_FALSE(o.Skillz);
    // An absent criterion leaves its flag false, which keeps "not given" apart from "given as 0".
    EXPECT_FALSE(o.HasFillBots) << "the session keeps its own bot rule";
    EXPECT_FALSE(o.HasMutatorType);
    EXPECT_FALSE(o.HasMaxRounds);
}

TEST_F(RoomCriteriaTest, ATournamentServerIgnoresModeAndMapEvenForCustomRooms) {
    // Playlist 0 makes the room custom, so mode 5 and map 9 would count if the last argument were
    // false. With true, the room gets the same 2 and 7 as a public one.
    const RoomSetup setup = Read(Record({{"Playlist", 0}, {"GameMode", 5}, {"Map", 9}}), true);
    EXPECT_EQ(setup.GameModeID, 2);
    EXPECT_EQ(setup.MapID, 7);
}

TEST_F(RoomCriteriaTest, CriterionValuesConvertOrFailClearly) {
    struct Case {
        nlohmann::json Value;
        std::optional<std::int32_t> Expected;  // none: refused
    };
    // The halves show ties going to the even number: 2.5 gives 2, but 3.5 gives 4. 5000000000 is
    // refused because it exceeds 2147483647, the largest 32-bit value. A string must be a number
    // to its very end, so "12" passes while "12x" and "" do not.
    const Case cases[] = {
        {nullptr, 0},
        {7, 7},
        {-3, -3},
        {2.5, 2},
        {3.5, 4},
        {true, 1},
        {"12", 12},
        {"12x", {}},
        {"", {}},
        {5000000000LL, {}},
        {nlohmann::json::array(), {}},
    };
    for (const Case& c : cases) {
        // Adds the JSON value to failure messages, since all rows share the same checks.
        SCOPED_TRACE(c.Value.dump());
        const data::ServerInfo info = Record({{"Playlist", c.Value}});
        if (c.Expected) {
            EXPECT_EQ(RoomCriteria::GetInt(info, "Playlist"), *c.Expected);
        } else {
            EXPECT_THROW(RoomCriteria::GetInt(info, "Playlist"), RoomCriteriaError);
        }
    }
    EXPECT_EQ(RoomCriteria::GetInt(Record({}), "Playlist"), 0) << "missing counts as 0";
}

}  // namespace
}  // namespace skyrend::game::server_test
