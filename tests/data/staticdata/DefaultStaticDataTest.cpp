/*
 * Configures a DataService with the StaticData.json under the content directory and checks the
 * rows that other code asks for by fixed ID. The file is read once for the suite, and the tests
 * share the resulting service and log and only read them. A log without entries shows that tables
 * and links were built without complaint; the later tests check that particular rows exist and
 * that IDs stored in them lead to other rows. Removing or renumbering a row can therefore fail
 * here even if the document still parses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "data/staticdata/DataService.h"
#include "foundation/util/ParseUtility.h"
#include "support/RecordingLog.h"

namespace skyrend::data {
namespace {

// The document shipped for offline play must configure cleanly and hold every row that the
// simulation, the modes, the bots and the server rooms name by id.
class DefaultStaticDataTest : public testing::Test {
protected:
    // Runs once for the suite, so the members it fills have to be static. The log is kept beside
    // the service because the first test inspects what Configure wrote to it.
    static void SetUpTestSuite() {
        const std::filesystem::path path =
            std::filesystem::path(SKYREND_CONTENT_DIR) / "StaticData" / "StaticData.json";
        std::ifstream file(path);
        ASSERT_TRUE(file) << path;
        std::stringstream text;
        text << file.rdbuf();
        log = std::make_shared<skyrend::test::RecordingLog>();
        service = std::make_unique<DataService>(log);
        service->Configure(ParseRecord<StaticData>(text.str()));
    }
    // Frees both at the end of the suite instead of leaving them to static destruction.
    static void TearDownTestSuite() {
        service.reset();
        log.reset();
    }

    static inline std::shared_ptr<skyrend::test::RecordingLog> log;
    static inline std::unique_ptr<DataService> service;
};

TEST_F(DefaultStaticDataTest, ConfiguresWithoutAnyErrorOrMissingLink) {
    // The message is evaluated only if the expectation fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front();
    for (const auto& weapon : *service->Weapons()) {
        // Type 0 means that the weapon belongs to no type, so it has no links to check.
        if (weapon->WeaponTypeID == 0) continue;
        EXPECT_TRUE(weapon->WeaponType) << weapon->ID;
        EXPECT_TRUE(weapon->StockWeapon()) << weapon->ID;
    }
    for (const auto& avatar : *service->Avatars()) EXPECT_TRUE(avatar->AvatarType) << avatar->ID;
}

TEST_F(DefaultStaticDataTest, HoldsTheWeaponsNamedById) {
    // Special weapons (melee, jetpack death, reflector, airstrikes, goo, robot and bomb explosions,
    // bomb, zombie), the survival bots' weapons and the console's weapon per type word.
    const std::vector<int> special = {1000, 1001, 1002, 1004, 1005, 1009, 1011, 1012, 1013, 1019, 1697};
    for (int id : special) {
        auto weapon = service->GetWeapon(id);
        ASSERT_TRUE(weapon) << id;
        EXPECT_EQ(weapon->WeaponTypeID, 0) << id;
    }
    EXPECT_TRUE(service->GetWeapon(1000)->IsMelee);
    EXPECT_GT(service->GetWeapon(1012)->ShootCharge, service->GetWeapon(1012)->ShootDelay);

    const std::vector<int> survivalPrimaries = {1,  2,  3,  5,  6,  7,  9,    10,  11,
                                                13, 14, 17, 18, 19, 20, 1302, 1773};
    for (int id : survivalPrimaries) {
        auto weapon = service->GetWeapon(id);
        // ASSERT ends the test here, because the following lines dereference the pointer.
        ASSERT_TRUE(weapon) << id;
        ASSERT_TRUE(weapon->WeaponType) << id;
        EXPECT_TRUE(weapon->WeaponType->IsPrimary) << id;
    }
    for (int id : {21, 24, 39}) {
        ASSERT_TRUE(service->GetWeapon(id)) << id;
        EXPECT_FALSE(service->GetWeapon(id)->WeaponType->IsPrimary) << id;
    }
    // For these IDs the row merely has to exist; its type is not checked.
    for (int id : {48, 49, 51, 53, 54, 1743, 1806, 1873}) EXPECT_TRUE(service->GetWeapon(id)) << id;
    for (const auto& weapon : *service->Weapons()) {
        // One positive value is enough: a weapon with no range passes through its damage, and one
        // with no damage through its range.
        EXPECT_GT(weapon->Range() + static_cast<float>(weapon->Damage), 0.0f) << weapon->ID;
        // Weapons without a type are exempt from the fire rate check.
        if (weapon->WeaponTypeID != 0) {
            EXPECT_GT(weapon->FireRate(), 0.0f) << weapon->ID;
        }
    }
}

TEST_F(DefaultStaticDataTest, EveryWeaponTypeTheModesAndBotsNameHasACommonWeapon) {
    // Mutator loadouts (primary, secondary) and the tutorial bots' types.
    const std::vector<std::pair<int, bool>> types = {{11, true}, {22, false}, {14, true}, {21, false},
                                                     {12, true}, {25, false}, {3, true},  {30, false},
                                                     {20, true}, {24, false}, {2, true},  {6, true}};
    for (const auto& [typeId, isPrimary] : types) {
        auto type = service->GetWeaponType(typeId);
        ASSERT_TRUE(type) << typeId;
        EXPECT_EQ(type->IsPrimary, isPrimary) << typeId;
        // Only rarity 1 counts as common here, so a type with nothing but its rarity-0 stock
        // weapon would fail.
        bool hasCommon = false;
        for (const auto& weapon : *service->Weapons())
            hasCommon |= weapon->WeaponTypeID == typeId && weapon->RarityID == 1;
        EXPECT_TRUE(hasCommon) << typeId;
        // At least one goal row has to name the type, otherwise its goal map stays empty.
        EXPECT_FALSE(type->WeaponGoals.empty()) << typeId;
    }
}

TEST_F(DefaultStaticDataTest, HoldsTheMatchConfiguration) {
    ASSERT_TRUE(service->GetDefaultRoomConfig());
    EXPECT_GT(service->GetDefaultRoomConfig()->FuelUseAmount, 0.0f);
    EXPECT_GT(service->GetDefaultRoomConfig()->Gravity, 0.0f);

    // The position gives the ID, mode 1 being FFA and mode 9 PR, so the keys must stay in ID
    // order.
    const std::vector<std::string> keys = {"FFA", "TDM", "BB", "FF", "DUEL", "FTUE", "SV", "INF", "PR"};
    for (int id = 1; id <= 9; ++id) {
        auto mode = service->GetGameMode(id);
        ASSERT_TRUE(mode) << id;
        EXPECT_EQ(mode->Key, keys[id - 1]);
        // An entry of the map list that is not a number is read as 0 and would be looked up below
        // as map 0.
        ASSERT_FALSE(mode->ParsedMapIDs.empty()) << id;
        for (int mapId : mode->ParsedMapIDs) {
            auto map = service->GetMap(mapId);
            ASSERT_TRUE(map) << "mode " << id << " map " << mapId;
            EXPECT_FALSE(map->Asset.empty());
            EXPECT_GT(map->Weight, 0);
        }
    }
    EXPECT_TRUE(service->GetMap(1));  // a new player's first map
    EXPECT_TRUE(service->GetMap(7));  // the tutorial map

    for (int id : {2, 3}) {
        auto playlist = service->GetPlaylist(id);
        ASSERT_TRUE(playlist) << id;
        // Follows the stored ID, so a playlist that points to a room config the document lacks
        // fails here.
        EXPECT_TRUE(service->GetRoomConfig(playlist->ConfigID)) << id;
        std::vector<int> modes;
        // GameModeList is still comma-separated text, so it has to be split before its IDs can be
        // looked up.
        zarvo::ParseUtility::ParseCommaDelimitedIntString(nullptr, playlist->GameModeList, modes);
        for (int mode : modes)
            EXPECT_TRUE(service->GetGameMode(mode)) << "playlist " << id << " mode " << mode;
    }
    // Playlist 2 offers mode 7 alone, which is SV in the keys above.
    EXPECT_EQ(service->GetPlaylist(2)->GameModeList, "7");

    for (int id = 1; id <= 16; ++id) EXPECT_TRUE(service->GetMutator(id)) << id;
}

TEST_F(DefaultStaticDataTest, HoldsStagesPerksMedalsPilotsAndBots) {
    for (int id = 1; id <= 12; ++id) {
        auto stage = service->GetStage(id);
        ASSERT_TRUE(stage) << id;
        // The map a stage is played on must exist too, not just the stage row.
        EXPECT_TRUE(service->GetMap(stage->MapID)) << id;
        EXPECT_GT(stage->Difficulty, 0) << id;
    }
    std::set<int> tiers;
    for (int id = 1; id <= 16; ++id) {
        auto perk = service->GetPerk(id);
        ASSERT_TRUE(perk) << id;
        // Rarities 0 and 1 both count. The set is compared for equality below, so a missing tier
        // fails, and so does such a perk in a fourth tier.
        if (perk->RarityID <= 1) tiers.insert(perk->TierID);
    }
    EXPECT_EQ(tiers, (std::set<int>{1, 2, 3}));  // a common perk per tier for the weakest random kits

    // The list has gaps at 7, 14, 22, 34 and 36; those IDs are not required.
    const std::vector<int> medals = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19,
                                     20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 37, 38};
    for (int id : medals) {
        auto medal = service->GetMedal(id);
        ASSERT_TRUE(medal) << id;
        EXPECT_GT(medal->XPMultiplier, 0.0f) << id;
    }

    for (int id : {1, 27, 53, 79, 106, 183, 209}) {
        auto avatar = service->GetAvatar(id);
        ASSERT_TRUE(avatar) << id;
        ASSERT_TRUE(avatar->AvatarType) << id;
        EXPECT_GT(avatar->AvatarType->Health, 0) << id;
    }
    EXPECT_TRUE(service->GetJetTrail(1));
    ASSERT_TRUE(service->Bots());
    EXPECT_GE(service->Bots()->size(), 24u);
    std::set<int> botIds;
    for (const auto& bot : *service->Bots()) botIds.insert(bot->UserID);
    // A set drops repeats, so equal sizes mean that no two bots share a UserID.
    EXPECT_EQ(botIds.size(), service->Bots()->size());

    ASSERT_TRUE(service->GameConfig());
    // The season named by the game configuration must itself be a row of the document.
    EXPECT_TRUE(service->GetSeason(service->GameConfig()->SeasonID));
    EXPECT_EQ(service->GameConfig()->PackConfigs.size(), 3u);
}

}  // namespace
}  // namespace skyrend::data
