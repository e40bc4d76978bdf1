/*
 * Drives DataService through its whole life: empty, configured, reconfigured, edited and disposed.
 * Configure builds lookup tables and links between rows from a parsed document and logs the rows
 * it cannot resolve; the tests read the result back through the getters. They pin down that a new
 * document takes effect as a whole or, if the build throws, not at all, and that lists and rows
 * handed out earlier stay usable. The revision number lets readers tell whether rows they kept are
 * still current.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/staticdata/DataServiceFixture.h"

namespace skyrend::data {
namespace {

using test::FixtureLog;
using test::ParseFixture;

// Each test gets its own service and log. The log is declared first because the service is
// constructed from it.
class DataServiceTest : public testing::Test {
protected:
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    DataService service{log};
};

TEST_F(DataServiceTest, BeforeConfigureAndAfterDisposeEverythingIsAbsent) {
    // The checks are lambdas so that the same table can run before Configure and again after
    // Dispose. TotalArmoryCount has no absent state and answers 0 instead.
    const std::vector<std::pair<const char*, std::function<bool()>>> absent = {
        {"Avatars", [&] { return !service.Avatars(); }},
        {"Weapons", [&] { return !service.Weapons(); }},
        {"Maps", [&] { return !service.Maps(); }},
        {"Bots", [&] { return !service.Bots(); }},
        {"Regions", [&] { return !service.Regions(); }},
        {"GameConfig", [&] { return !service.GameConfig(); }},
        {"ClientIP", [&] { return !service.ClientIP(); }},
        {"CDNURL", [&] { return !service.CDNURL(); }},
        {"TotalArmoryCount", [&] { return service.TotalArmoryCount() == 0; }},
        {"GetWeapon", [&] { return !service.GetWeapon(1); }},
        {"GetDefaultRoomConfig", [&] { return !service.GetDefaultRoomConfig(); }},
        {"GetBaseWeapon", [&] { return !service.GetBaseWeapon(100); }},
        {"GetBaseAvatar", [&] { return !service.GetBaseAvatar(1); }},
        {"GetPack", [&] { return !service.GetPack(1); }},
        {"GetPackCycle", [&] { return !service.GetPackCycle(1); }},
        {"GetAvatarType", [&] { return !service.GetAvatarType(1); }},
        {"GetJetTrail", [&] { return !service.GetJetTrail(1); }},
        {"GetGameMode", [&] { return !service.GetGameMode(2); }},
    };
    for (const auto& [name, isAbsent] : absent) EXPECT_TRUE(isAbsent()) << name << " before Configure";

    service.AddMap(-1, std::make_shared<Map>());  // nothing to add to yet
    service.RemoveMap(3);
    service.SetCDNURL("ignored");

    service.Configure(ParseFixture());
    // Shows that the service was really filled, so the absence checked after Dispose is not left
    // over from the start.
    ASSERT_TRUE(service.GetWeapon(1));
    service.Dispose();
    for (const auto& [name, isAbsent] : absent) EXPECT_TRUE(isAbsent()) << name << " after Dispose";
}

TEST_F(DataServiceTest, ConfigureLogsEveryRowProblemInOrder) {
    service.Configure(ParseFixture());
    // Comparing the whole list also catches extra lines and a changed order of processing.
    EXPECT_EQ(log->Lines(), FixtureLog());
}

TEST_F(DataServiceTest, LookupsFollowTheFirstWinsAndLinkRules) {
    service.Configure(ParseFixture());

    EXPECT_EQ(service.GetBadge(5)->Name, "first");
    // The duplicate badge stays in the list and is left out only of the lookup by ID.
    EXPECT_EQ(service.Badges()->size(), 2u);
    EXPECT_FALSE(service.GetBadge(6));

    EXPECT_EQ(service.GetAvatar(10)->AvatarType, service.GetAvatarType(1));
    ASSERT_TRUE(service.GetAvatar(11));  // kept without its unknown type
    EXPECT_FALSE(service.GetAvatar(11)->AvatarType);
    // Avatars 10 and 12 both have type 1 and rarity 0; the first in the list becomes the base.
    EXPECT_EQ(service.GetBaseAvatar(1)->ID, 10);

    auto stock = service.GetWeapon(1);
    EXPECT_EQ(stock->StockWeapon(), stock);  // a rarity-0 weapon is its own stock weapon
    EXPECT_EQ(service.GetWeapon(2)->StockWeapon(), stock);
    EXPECT_EQ(service.GetWeapon(2)->WeaponType, service.GetWeaponType(100));
    // Type 200 exists but has no rarity-0 weapon, so there is nothing for weapon 3 to link to as
    // stock.
    EXPECT_FALSE(service.GetWeapon(3)->StockWeapon());
    EXPECT_FALSE(service.GetWeapon(4)->WeaponType);
    EXPECT_FALSE(service.GetWeapon(1000)->WeaponType);
    EXPECT_EQ(service.GetBaseWeapon(100), stock);
    EXPECT_FALSE(service.GetBaseWeapon(200));
    // The upgrade of a linked row reads the stock weapon through the links.
    EXPECT_EQ(service.GetWeapon(2)->ApplyUpgrades(3)->Damage, 65);
    // Without a stock weapon there are no base stats to scale, and the row returns itself.
    EXPECT_EQ(service.GetWeapon(3)->ApplyUpgrades(3), service.GetWeapon(3));

    const auto& goals = service.GetWeaponType(100)->WeaponGoals;
    // Goals are keyed by level, which the document calls id, so the three rows for type 100
    // collapse into two entries.
    ASSERT_EQ(goals.size(), 2u);
    // The value 20 replaces 10 here, unlike in the badge table, where the first row of an ID
    // stays.
    EXPECT_EQ(goals.at(1)->XPRequired, 20);  // the later goal of a level wins
    EXPECT_EQ(goals.at(2)->XPRequired, 50);
    EXPECT_TRUE(service.GetWeaponType(200)->WeaponGoals.empty());

    // The unreadable x keeps its place as 0, so positions still match the text of the list.
    EXPECT_EQ(service.GetGameMode(2)->ParsedMapIDs, (std::vector<int>{3, 7, 0}));
    EXPECT_TRUE(service.GetGameMode(6)->ParsedMapIDs.empty());  // no map list: no maps, no parse error
    EXPECT_EQ(service.GetDefaultRoomConfig()->Name, "default");
    EXPECT_EQ(service.GetRoomConfig(1)->Name, "survival");
    EXPECT_EQ(service.TotalArmoryCount(), 12);
    EXPECT_EQ(service.ClientIP(), "10.0.0.1");
    EXPECT_EQ(service.CDNURL(), "https://cdn.example/");
    EXPECT_FALSE(service.GameConfig());
}

TEST_F(DataServiceTest, ADocumentWithoutRoomConfigZeroHasNoDefault) {
    // The default is the config whose ID is 0, not simply the first one in the list.
    service.Configure(ParseRecord<StaticData>(R"({"configs": [{"id": 1}]})"));
    EXPECT_FALSE(service.GetDefaultRoomConfig());
    EXPECT_TRUE(service.GetRoomConfig(1));
}

TEST_F(DataServiceTest, ConfiguringTheSameDocumentAgainKeepsRowsAndLinks) {
    auto document = ParseFixture();
    service.Configure(document);
    auto weapon = service.GetWeapon(2);
    auto type = weapon->WeaponType;
    // The goals and the parsed IDs are copied here, so a second Configure that appended to the
    // rows would show up as a difference, for example six map IDs instead of three.
    auto goals = service.GetWeaponType(100)->WeaponGoals;
    auto parsed = service.GetGameMode(2)->ParsedMapIDs;
    log->Clear();

    service.Configure(document);

    // The second pass reports every problem again, so the work is repeated in full and not skipped
    // for a known document.
    EXPECT_EQ(log->Lines(), FixtureLog());
    EXPECT_EQ(service.GetWeapon(2), weapon);
    EXPECT_EQ(service.GetWeapon(2)->WeaponType, type);
    EXPECT_EQ(service.GetWeapon(2)->StockWeapon(), service.GetWeapon(1));
    EXPECT_EQ(service.GetWeaponType(100)->WeaponGoals, goals);
    EXPECT_EQ(service.GetGameMode(2)->ParsedMapIDs, parsed);
    // The list handed out is the document's own and not a copy, so the addresses must match.
    EXPECT_EQ(service.Weapons().get(), &*document->Weapons);
}

TEST_F(DataServiceTest, ANewDocumentReplacesTheOldOneWholeWhileHandedOutListsStayValid) {
    service.Configure(ParseFixture());
    auto oldMaps = service.Maps();
    auto oldWeapon = service.GetWeapon(1);
    auto oldSkin = service.GetWeapon(2);

    // The new document has neither weapon 1 nor map 3, so a merge with the old tables would be
    // noticed below.
    service.Configure(ParseRecord<StaticData>(R"({"maps": [{"id": 9}], "weapons": [{"id": 5}]})"));

    EXPECT_FALSE(service.GetWeapon(1));
    EXPECT_FALSE(service.GetMap(3));
    EXPECT_TRUE(service.GetMap(9));
    ASSERT_EQ(oldMaps->size(), 2u);  // the old list is still readable and unchanged
    EXPECT_EQ((*oldMaps)[1]->Asset, "Training");
    EXPECT_EQ(oldWeapon->Damage, 50);
    // A row handed out keeps its linked rows: the skin still upgrades from its stock weapon.
    EXPECT_EQ(oldSkin->StockWeapon(), oldWeapon);
    EXPECT_EQ(oldSkin->ApplyUpgrades(3)->Damage, 65);
}

// A logger that throws on one kind of line: a way to make a build fail half-way.
class FailingLog : public skyrend::test::RecordingLog {
public:
    using RecordingLog::LogError;
    // Compared with the format string before the arguments are filled in, so it must not contain
    // argument values. While it is empty, nothing throws.
    std::string failOn;
    void LogError(std::string_view format, const zarvo::LogArgs& args) override {
        if (!failOn.empty() && format.find(failOn) != std::string_view::npos)
            throw std::runtime_error("log failed");
        RecordingLog::LogError(format, args);
    }
};

TEST(DataServiceFailureTest, AFailedBuildLeavesThePreviousDocumentAndTablesInForce) {
    auto log = std::make_shared<FailingLog>();
    DataService service(log);
    service.Configure(ParseFixture());
    auto maps = service.Maps();

    // The weapons come late in the build: badges and maps of the replacement are already filed.
    auto replacement = ParseRecord<StaticData>(R"({"badges": [{"id": 5, "name": "new"}], "maps": [{"id": 40}],
        "weapons": [{"id": 1, "weapon_type_id": 999}], "client_ip": "10.9.9.9"})");
    const std::uint64_t revision = service.Revision();
    log->failOn = "Unable to find weapon type!";
    // Weapon 1 names type 999, which the replacement lacks; the log call for that error throws out
    // of the middle of Configure.
    EXPECT_THROW(service.Configure(replacement), std::runtime_error);
    log->failOn.clear();
    EXPECT_EQ(service.Revision(), revision);  // what readers kept still answers

    EXPECT_EQ(service.GetBadge(5)->Name, "first");
    // The same list object, not merely an equal one, must still be handed out.
    EXPECT_EQ(service.Maps(), maps);
    EXPECT_FALSE(service.GetMap(40));
    EXPECT_EQ(service.GetWeapon(1)->Damage, 50);
    EXPECT_EQ(service.ClientIP(), "10.0.0.1");

    // A null document is refused as well, and the current one stays in force.
    EXPECT_THROW(service.Configure(nullptr), std::invalid_argument);
    EXPECT_TRUE(service.GetWeapon(1));
}

TEST_F(DataServiceTest, AddMapAndRemoveMapChangeTheLiveListAndTable) {
    service.Configure(ParseFixture());
    auto playground = std::make_shared<Map>();
    playground->ID = 3;
    playground->Name = "MyArena";
    playground->Asset = "MyArena";
    playground->IsVisible = true;
    playground->Size = "0";

    // ID 3 is already taken by Skyline. The list grows to three while the lookup switches to the
    // new row, whereas a duplicate inside a document would lose to the first.
    service.AddMap(3, playground);
    EXPECT_EQ(service.Maps()->size(), 3u);
    EXPECT_EQ(service.GetMap(3), playground);

    // Removal goes by ID and takes out both rows with ID 3, which leaves only map 7.
    service.RemoveMap(3);
    ASSERT_EQ(service.Maps()->size(), 1u);
    EXPECT_EQ((*service.Maps())[0]->ID, 7);
    EXPECT_FALSE(service.GetMap(3));

    auto negative = std::make_shared<Map>();
    negative->ID = -1;
    // Negative IDs are valid keys, so -1 must not be treated as a marker for no map.
    service.AddMap(-1, negative);
    EXPECT_EQ(service.GetMap(-1), negative);
    service.RemoveMap(-1);
    EXPECT_FALSE(service.GetMap(-1));
    EXPECT_THROW(service.AddMap(-2, nullptr), std::invalid_argument);
}

// Readers keep rows they looked up while the revision stays: every change of an answer advances it, and
// reading never does.
TEST_F(DataServiceTest, EveryWriterAdvancesTheRevisionAndReadersLeaveIt) {
    auto map = std::make_shared<Map>();
    map->ID = 3;
    // The steps build on one another: AddMap, RemoveMap and SetCDNURL work on the document
    // configured before them, and Dispose comes last. SetCDNURL writes the address already in
    // force, so even an unchanged value counts as a write.
    const std::vector<std::pair<std::string, std::function<void()>>> steps{
        {"Configure", [&] { service.Configure(ParseFixture()); }},
        {"Configure again", [&] { service.Configure(ParseFixture()); }},
        {"AddMap", [&] { service.AddMap(3, map); }},
        {"RemoveMap", [&] { service.RemoveMap(3); }},
        {"SetCDNURL", [&] { service.SetCDNURL("https://cdn.example/"); }},
        {"Dispose", [&] { service.Dispose(); }},
    };
    for (const auto& [name, write] : steps) {
        const std::uint64_t before = service.Revision();
        write();
        const std::uint64_t after = service.Revision();
        EXPECT_GT(after, before) << name;
        service.GetAvatar(10);
        // The fixture has no perks, so this also covers a lookup that finds nothing.
        service.GetPerk(1);
        service.Maps();
        EXPECT_EQ(service.Revision(), after) << name;
    }
}

TEST_F(DataServiceTest, CDNURLCanBeRewritten) {
    service.Configure(ParseFixture());
    service.SetCDNURL("");
    EXPECT_EQ(service.CDNURL(), "");
}

TEST_F(DataServiceTest, EmptyPilotAndWeaponListsAreSilentAndNewsIsIndependent) {
    service.Configure(
        ParseRecord<StaticData>(R"({"avatars": [], "weapons": [], "avatartypes": [{"id": 1}]})"));
    for (const std::string& entry : log->Lines()) {
        EXPECT_EQ(entry.find("Avatar:"), std::string::npos) << entry;
        // The trailing space in this search and the next matters: the weapon types are absent
        // here, and their line with Type: WeaponType is expected and must not match.
        EXPECT_EQ(entry.find("Type: Avatar "), std::string::npos) << entry;
        EXPECT_EQ(entry.find("Type: Weapon "), std::string::npos) << entry;
    }
    EXPECT_TRUE(service.Avatars()->empty());

    // News and events do not belong to the configured document, so Dispose leaves them in place.
    service.SetNews({NewsData{"Hello", "", "", 42}});
    service.SetEvents({VersusEventData{3, 10, 20, 0}});
    service.Dispose();
    EXPECT_EQ(service.News().at(0).CreatedAt, 42);
    EXPECT_EQ(service.Events().at(0).PlaylistID, 3);
}

}  // namespace
}  // namespace skyrend::data
