/*
 * Tests the custom game helpers: the check of a join code, the reading of a mode id from stored
 * JSON, and CustomGameSetup, which turns a stored record into a selection and back. The setup
 * tests load the static data from the content directory, so the ids and list sizes they expect
 * depend on that data. They change the setup with Restore or SelectMode and then read the result
 * from a newly created record.
 */
#include "ui/home/CustomGames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BuildPaths.h"
#include "data/staticdata/DataService.h"
#include "game/server/ServerContent.h"
#include "support/RecordingLog.h"

namespace skyrend::ui {
namespace {

TEST(CustomGameJoinCode, OnlyFiveLettersOrDigitsPass) {
    // Most of the bad codes are five bytes long, so the characters and not the length must reject
    // them; the two bytes of the accented letter plus B12 also make five. Two literals are split
    // because an escape would otherwise swallow the digits or letters after it. The last entry
    // ends at its null when read as a C string and counts as AB.
    const struct {
        const char* code;
        bool valid;
    } codes[] = {{"AB12c", true},
                 {"zzzzz", true},
                 {"09876", true},
                 {"AB12", false},
                 {"AB12cd", false},
                 {"", false},
                 {"AB-12", false},
                 {"ab 12", false},
                 {"a/../", false},
                 {"%2F12", false},
                 {"AB1\n2", false},
                 {"\xc3\x84"
                  "B12",
                  false},
                 {"AB\0"
                  "12",
                  false}};
    for (const auto& c : codes) EXPECT_EQ(IsValidServerCode(c.code), c.valid) << c.code;
    // Built with an explicit length, so the null stays inside a string of five characters and has
    // to fail as a character.
    EXPECT_FALSE(
        IsValidServerCode(std::string("AB\0"
                                      "12",
                                      5)));
}

// The stored selection is the player's file: a mode id of the wrong kind reads as none instead of throwing
// out of the home screen's and the play mode screen's refresh.
TEST(CustomGames, AStoredSelectionsModeIdIsReadOnlyWhenItIsAnInteger) {
    // Only an integer that fits std::int32_t is taken: 4294967296 is 2^32 and reads as 0, as do
    // text, fractions and null. An array has no keys and must also give 0.
    const struct {
        const char* stored;
        std::int32_t id;
    } cases[] = {{R"({"GameModeID": 7})", 7},
                 {R"({"GameModeID": "7"})", 0},
                 {R"({"GameModeID": 7.5})", 0},
                 {R"({"GameModeID": null})", 0},
                 {R"({"GameModeID": 4294967296})", 0},
                 {R"({})", 0},
                 {R"([1, 2])", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(StoredCustomModeID(nlohmann::json::parse(c.stored)), c.id) << c.stored;
}

class CustomGameSetupTest : public ::testing::Test {
protected:
    // The order of the three members matters: the static data is loaded with the log, and the
    // setup is built from both.
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<data::DataService> data = game::ServerContent::LoadStaticData(SKYREND_CONTENT_DIR, log);
    CustomGameSetup setup{data, nullptr, log};

    std::int32_t ModeID() const { return Record()["GameModeID"].get<std::int32_t>(); }
    // Creates a new record on each call, so one taken earlier does not follow later changes to the
    // setup.
    nlohmann::json Record() const { return setup.Create(); }
};

// One bad field discards the whole record, and nothing of it is kept. Region 7 beside a usable
// mode, map and size gives the default mode as well, not mode 2 with region 0.
TEST_F(CustomGameSetupTest, NothingOrAStaleRecordRestoresTheDefaults) {
    const struct {
        const char* what;
        nlohmann::json stored;
    } stale[] = {
        {"nothing", nlohmann::json::object()},
        {"an unknown mode", {{"GameModeID", 99}, {"MapID", 1}, {"MaxPlayerCount", 8}}},
        {"no player count", {{"GameModeID", 2}, {"MapID", 1}, {"MaxPlayerCount", 0}}},
        {"a size beyond the list", {{"GameModeID", 2}, {"MapID", 1}, {"MaxPlayerCount", 12}}},
        {"a map the mode does not list", {{"GameModeID", 2}, {"MapID", 13}, {"MaxPlayerCount", 4}}},
        {"a region out of range", {{"GameModeID", 2}, {"MapID", 1}, {"MaxPlayerCount", 4}, {"Region", 7}}},
        {"fields of another type", {{"GameModeID", "2"}, {"MapID", 1}, {"MaxPlayerCount", 4}}}};
    for (const auto& s : stale) {
        SCOPED_TRACE(s.what);
        // A mode is selected before each restore, so the defaults have to come from Restore and
        // not from the state the previous case left.
        setup.SelectMode(4);
        setup.Restore(s.stored);
        const nlohmann::json record = Record();
        EXPECT_EQ(record["GameModeID"], CustomGameSetup::DefaultModeID);
        EXPECT_EQ(record["MapID"], CustomGameSetup::DefaultMapID);
        EXPECT_EQ(record["MaxPlayerCount"], CustomGameSetup::DefaultPlayerCount);
        EXPECT_EQ(record["Region"], 0);
        EXPECT_EQ(record["AllowSpectators"], true);
        EXPECT_EQ(record["IsPrivate"], true);
        EXPECT_TRUE(record["ServerCode"].is_null());
    }
}

TEST_F(CustomGameSetupTest, AStoredRecordComesBackAndDuelOffersOneSize) {
    setup.Restore(
        {{"GameModeID", 2}, {"MapID", 3}, {"MaxPlayerCount", 4}, {"Region", 2}, {"AllowSpectators", false}});
    nlohmann::json record = Record();
    EXPECT_EQ(record["MapID"], 3);
    EXPECT_EQ(record["MaxPlayerCount"], 4);
    EXPECT_EQ(record["Region"], 2);
    EXPECT_EQ(record["AllowSpectators"], false);
    EXPECT_EQ(setup.RegionTexts().size(), 4u);
    EXPECT_EQ(setup.PlayerCountTexts().size(), 4u);

    // Duel has one size; back on a team mode the largest size is chosen again.
    setup.Restore({{"GameModeID", CustomGameSetup::DuelModeID}, {"MapID", 13}, {"MaxPlayerCount", 2}});
    EXPECT_EQ(setup.PlayerCountTexts().size(), 1u);
    EXPECT_EQ(Record()["MaxPlayerCount"], 2);
    EXPECT_EQ(Record()["MapID"], 13);
    // SelectMode takes a position in the mode list, not a mode id; this picks whichever of the
    // first two is not current.
    setup.SelectMode(setup.Mode == 0 ? 1 : 0);
    // PlayerCount is a position too: 3 is the last of four sizes, and the record translates it to
    // 8 players.
    EXPECT_EQ(setup.PlayerCount, 3);
    EXPECT_EQ(Record()["MaxPlayerCount"], 8);
    // The stored map is always one whose name the picker showed; the match settings are the mode's.
    EXPECT_EQ(setup.MapTexts().size(), setup.MapIDs().size());
    // The duel's map 13 is not carried over; the new mode starts on the first map of its own list.
    EXPECT_EQ(Record()["MapID"], setup.MapIDs().front());
    EXPECT_TRUE(Record()["SessionParameters"].is_object());
    // A position beyond the list is refused with false and a log line, which has to be the latest
    // one.
    EXPECT_FALSE(setup.SelectMode(99));
    EXPECT_NE(log->Lines().back().find("newGameModeIndex is out of bounds!"), std::string::npos);
}

}  // namespace
}  // namespace skyrend::ui
