/*
 * Checks how a player gets weapons, level, valor and jet trail for a match, and how a client's
 * message switches the active loadout. The fixture fills the static data with six weapons of four
 * types and gives RoomLoadouts the core plus a lookup from player to user record. Tests add humans
 * or bots, file a record in that lookup or change the mode, then call InitLoadouts and read the
 * result off the player entity. The rarity rule, weapon filter and deck are also called directly,
 * where exact results can be stated without random dealing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/LoadoutData.h"
#include "data/staticdata/StaticData.h"
#include "game/server/MatchRulesTestSupport.h"
#include "game/server/RoomLoadouts.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game::test {
namespace {

// Weapon ids begin with the id of their type, so 3100 in an expectation means type 31. The types
// open at levels 1 (types 2 and 6), 6 (type 30) and 40 (type 31), and the tests pick player levels
// around those gates.
class RoomLoadoutsTest : public ::testing::Test {
protected:
    // This body runs after the members are initialised, so `loadouts` already exists when the
    // weapons are added. The deals in the tests therefore depend on RoomLoadouts looking weapons
    // up when it deals, not when it is constructed.
    RoomLoadoutsTest() {
        auto& data = *match.World.Data;
        for (const auto& [typeID, primary, level] : {std::tuple{2, true, 1}, std::tuple{6, false, 1},
                                                     std::tuple{30, true, 6}, std::tuple{31, false, 40}}) {
            auto type = data.AddWeaponType(typeID, primary);
            type->LevelID = level;
            type->RarityID = 1;
        }
        data.AddWeapon(200, 2, 0);  // stock weapons (rarity 0) make upgrades possible
        data.AddWeapon(201, 2, 1);
        data.AddWeapon(600, 6, 0);
        data.AddWeapon(601, 6, 1);
        data.AddWeapon(3000, 30, 1);
        data.AddWeapon(3100, 31, 1);
        data.Apply();
    }
    // The returned function captures `this` and searches `Users` on every call, so a record filed
    // later is found by the next InitLoadouts. A player without an entry yields null, the case of
    // a user whose data is gone.
    RoomLoadouts::UserDataLookup Lookup() {
        return [this](const PlayerEntity& p) {
            const auto found = Users.find(&p);
            return found != Users.end() ? found->second : nullptr;
        };
    }
    // Both slots go into one set, so repeats collapse and empty slots are skipped: three kits
    // built from types 2 and 6 give {2, 6}.
    static std::set<std::int32_t> TypesOf(const PlayerEntity& player) {
        std::set<std::int32_t> types;
        for (const LoadoutInfo& loadout : player.Loadouts) {
            for (const WeaponRef& weapon : {loadout.PrimaryWeapon, loadout.SecondaryWeapon}) {
                if (weapon) types.insert(weapon->WeaponTypeID);
            }
        }
        return types;
    }

    // The order of these members matters: `loadouts` is initialised from `match`, so it must come
    // after it. Being last, it is also destroyed before the match and the map it refers to.
    RulesMatch match;
    std::map<const PlayerEntity*, std::shared_ptr<const data::ServerUserData>> Users;
    RoomLoadouts loadouts{*match.World.Core, Lookup()};
};

TEST(RoomLoadoutsRarityTest, RarityFromValor) {
    // The pairs sit on both sides of the steps at 500, 1000 and 1500 and fit valor / 500 + 1 in
    // whole numbers: 499 gives 1, 500 gives 2.
    for (const auto& [valor, rarity] :
         {std::pair{0, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 3}, {1499, 3}, {1500, 4}}) {
        EXPECT_EQ(RoomLoadouts::GetRarityFromValor(valor), rarity) << valor;
    }
}

TEST_F(RoomLoadoutsTest, LowLevelsCarryTutorialWeaponsOnly) {
    struct Case {
        std::int32_t Level;
        std::set<std::int32_t> Primaries;
    };
    // The level gate is inclusive: type 30 needs level 6, so weapon 3000 is missing at 5 and
    // present at 6. Level 40 adds no further primary, because type 31 is a secondary.
    for (const Case& c : {Case{5, {200, 201}}, Case{6, {200, 201, 3000}}, Case{40, {200, 201, 3000}}}) {
        RoomLoadouts::WeaponList primaries;
        RoomLoadouts::FilterWeapons(*match.World.Data->Weapons(), primaries, true, c.Level, 0,
                                    *match.World.Data);
        std::set<std::int32_t> ids;
        for (const WeaponRef& w : primaries) ids.insert(w->ID);
        EXPECT_EQ(ids, c.Primaries) << "level " << c.Level;
    }
    for (const auto& [level, count] : {std::pair{39, 2u}, std::pair{40, 3u}}) {
        RoomLoadouts::WeaponList secondaries;
        RoomLoadouts::FilterWeapons(*match.World.Data->Weapons(), secondaries, false, level, 0,
                                    *match.World.Data);
        EXPECT_EQ(secondaries.size(), count) << "type 31 needs level 40; level " << level;
    }
    // This list is filled before weapon 3001 exists and holds 200, 201 and 3000. The second list
    // has to be a fresh one filled after the addition, so that the counts 3 and 4 can be compared.
    RoomLoadouts::WeaponList rare;
    RoomLoadouts::FilterWeapons(*match.World.Data->Weapons(), rare, true, 40, 0, *match.World.Data);
    match.World.Data->AddWeapon(3001, 30, 3);
    RoomLoadouts::WeaponList richer;
    RoomLoadouts::FilterWeapons(*match.World.Data->Weapons(), richer, true, 40, 1000, *match.World.Data);
    EXPECT_EQ(richer.size(), rare.size() + 1) << "a rarity-3 weapon needs valor 1000";
}

TEST_F(RoomLoadoutsTest, BotsFollowTheHumansLevelSpreadByHalf) {
    TestBot& lonely = match.World.AddBot("first", GameTeam::None);
    loadouts.InitLoadouts(lonely);
    EXPECT_EQ(lonely.LevelID, 1) << "no humans: level 1";
    EXPECT_EQ(lonely.Valor, 0);
    EXPECT_EQ(TypesOf(lonely), (std::set<std::int32_t>{2, 6}));
    EXPECT_EQ(lonely.Loadouts.size(), 3u);

    // The humans' averages are level 25 and valor 1000. Half of each is the spread: 25 / 2 is 12
    // in whole numbers, giving levels 13 to 37, and valor runs from 500 to 1500.
    PlayerEntity& a = match.World.AddHuman("a", GameTeam::None, 0);
    PlayerEntity& b = match.World.AddHuman("b", GameTeam::None, 1);
    a.LevelID = 20;
    b.LevelID = 30;
    a.Valor = 800;
    b.Valor = 1200;
    // The starting values lie outside the possible levels, so the first draw replaces both. The
    // same bot is dealt again each time, and the bounds hold only if its previous level does not
    // feed into the next average.
    std::int32_t lowest = 1000, highest = 0;
    for (int i = 0; i < 200; ++i) {
        loadouts.InitLoadouts(lonely);
        lowest = std::min(lowest, lonely.LevelID);
        highest = std::max(highest, lonely.LevelID);
        EXPECT_GE(lonely.Valor, 500);
        EXPECT_LE(lonely.Valor, 1500);
    }
    EXPECT_GE(lowest, 13);
    EXPECT_LE(highest, 37);
    EXPECT_LT(lowest, 18) << "the spread reaches down";
    EXPECT_GT(highest, 32) << "and up";
}

TEST_F(RoomLoadoutsTest, DecksAreSharedAndRefillWhenEmpty) {
    RoomLoadouts::WeaponList deck;
    const RoomLoadouts::WeaponList two{match.World.Data->GetWeapon(200), match.World.Data->GetWeapon(201)};
    std::multiset<std::int32_t> dealt;
    for (int i = 0; i < 3; ++i) {
        // The deck is passed by reference and loses the weapon it deals. Its size goes from 0 to 2
        // to 1 on the first deal, to 0 on the second, and back through 2 to 1 on the third.
        const WeaponRef weapon = loadouts.GetNextWeapon(deck, two);
        ASSERT_NE(weapon, nullptr);
        dealt.insert(weapon->ID);
        if (i == 1) {
            EXPECT_TRUE(deck.empty()) << "two deals empty a deck of two";
            EXPECT_EQ(dealt, (std::multiset<std::int32_t>{200, 201})) << "each weapon once per deck";
        }
    }
    EXPECT_EQ(deck.size(), 1u) << "the third deal reshuffled";
    // One weapon is still in the deck here, yet an empty source list gives null, so callers have
    // to allow for a null weapon.
    EXPECT_EQ(loadouts.GetNextWeapon(deck, {}), nullptr);
}

TEST_F(RoomLoadoutsTest, HumansGetTheirOwnKitOrARandomOneWhenRandomised) {
    PlayerEntity& human = match.World.AddHuman("h", GameTeam::None, 0);
    loadouts.InitLoadouts(human);
    EXPECT_TRUE(human.Loadouts.empty());
    EXPECT_EQ(
        match.World.Log.Count(zarvo::LogLevel::Warning,
                              "Tried to assign loadout to player that had no user data, they've probably "
                              "disconnected"),
        1);

    auto user = std::make_shared<data::ServerUserData>();
    // The fields run id, primary, secondary, primary upgrade, secondary upgrade: {1, 201, 601, 3,
    // 4} is weapon 201 at upgrade 3 with weapon 601 at upgrade 4.
    user->Loadout = std::vector<data::UserLoadoutData>{{1, 201, 601, 3, 4}, {2, 3000, 3100, 0, 0}};
    user->LevelID = 12;
    user->Valor = 700;
    user->JetID = 9;
    user->Clan = std::make_shared<data::UserClanData>();
    user->Clan->ClanID = 5;
    user->Clan->tag = "TAG";
    Users[&human] = user;
    loadouts.InitLoadouts(human);
    ASSERT_EQ(human.Loadouts.size(), 2u);
    EXPECT_EQ(human.Loadouts[0].PrimaryWeapon->ID, 201);
    EXPECT_EQ(human.Loadouts[0].PrimaryWeapon->UpgradeLevelID, 3);
    EXPECT_EQ(human.Loadouts[0].SecondaryWeapon->UpgradeLevelID, 4);
    EXPECT_EQ(human.Loadouts[1].SecondaryWeapon->ID, 3100);
    EXPECT_EQ((std::tuple{human.LevelID, human.Valor, human.JetpackID, human.ClanID, human.ClanTag}),
              (std::tuple{12, 700, 9, 5, std::string("TAG")}));

    loadouts.SetRandomizeLoadouts(true);
    std::set<std::int32_t> drawn;
    // Ten deals of three kits give 30 secondaries, enough for type 31 to turn up among them. The
    // human's record says level 12, so the level gate of 40 would have kept that type out.
    for (int i = 0; i < 10; ++i) {
        loadouts.InitLoadouts(human);
        EXPECT_EQ(human.Loadouts.size(), 3u);
        const auto types = TypesOf(human);
        drawn.insert(types.begin(), types.end());
    }
    EXPECT_TRUE(drawn.count(31)) << "no level limit for a randomised human: the level-40 type is dealt";
    // The clan id was 5 after the earlier call, so the randomised path must reset it rather than
    // leave the old value standing.
    EXPECT_EQ(human.ClanID, 0);
}

TEST_F(RoomLoadoutsTest, AUserWithoutLoadoutsIsDealtKitsForItsLevel) {
    PlayerEntity& human = match.World.AddHuman("h", GameTeam::None, 0);
    // Covers both forms of "no loadouts": the optional without a value, and the optional holding
    // an empty vector. Both must lead to dealt kits, which is why the log line is expected twice
    // at the end.
    for (const bool listed : {false, true}) {
        auto user = std::make_shared<data::ServerUserData>();
        user->UserID = 77;
        user->LevelID = 3;
        user->JetID = 9;
        if (listed) user->Loadout.emplace();  // an empty list, not an absent one
        Users[&human] = user;
        loadouts.InitLoadouts(human);
        ASSERT_EQ(human.Loadouts.size(), std::size_t(data::LoadoutData::Count)) << "listed " << listed;
        for (const LoadoutInfo& loadout : human.Loadouts) {
            ASSERT_TRUE(loadout.PrimaryWeapon && loadout.SecondaryWeapon);
            EXPECT_TRUE(loadout.PrimaryWeapon->ID == 200 || loadout.PrimaryWeapon->ID == 201)
                << "level 3 carries the tutorial primaries";
            EXPECT_TRUE(loadout.SecondaryWeapon->ID == 600 || loadout.SecondaryWeapon->ID == 601);
        }
        EXPECT_EQ((std::tuple{human.LevelID, human.JetpackID}), (std::tuple{3, 9}))
            << "the rest is the user's";
        // The result is ignored on purpose: the call is made for its log, since an index outside
        // the dealt kits would leave the warning that is counted below.
        human.GetLoadout(human.SelectedLoadoutIndex);
    }
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Log, "User 77 has no loadouts; dealing 3 for level 3"),
              2);
    EXPECT_EQ(match.World.Log.CountContaining("Tried to retrieve invalid loadout index"), 0);
}

TEST_F(RoomLoadoutsTest, AUserWithoutATrailFliesTheFirstOfTheLowestRarity) {
    PlayerEntity& human = match.World.AddHuman("h", GameTeam::None, 0);
    auto user = std::make_shared<data::ServerUserData>();
    Users[&human] = user;
    loadouts.InitLoadouts(human);
    EXPECT_EQ(human.JetpackID, 0) << "no trails in the data: none to give";

    // Trails 7 and 3 share the lowest rarity, 0. The expected answer is 7, so a tie goes to the
    // trail added first, not to the smaller id.
    for (const auto& [id, rarity] : {std::pair{4, 2}, std::pair{7, 0}, std::pair{3, 0}, std::pair{9, 1}}) {
        auto trail = std::make_shared<data::JetTrailData>();
        trail->ID = id;
        trail->RarityID = rarity;
        match.World.Data->Add(&data::StaticData::JetTrails, trail);
    }
    struct Case {
        std::int32_t owned;
        std::int32_t flown;
    };
    // Both 0 and -1 count as owning no trail. Trail 9 is kept although its rarity is not the
    // lowest, so the fallback must not override an owned trail. `user` is the same object the
    // lookup returns, so changing JetID here is enough.
    for (const Case& c : {Case{0, 7}, Case{-1, 7}, Case{9, 9}}) {
        user->JetID = c.owned;
        loadouts.InitLoadouts(human);
        EXPECT_EQ(human.JetpackID, c.flown) << "owned " << c.owned;
    }
}

TEST_F(RoomLoadoutsTest, SurvivalUsesTheSurvivalEntryWithinTheStageCap) {
    // A cast to a reference throws if the mode is of another type, so the test fails here instead
    // of running with the wrong rules.
    auto& mode = dynamic_cast<TestMode&>(*match.World.Core->GameMode());
    mode.Settings.PvE = true;
    auto stage = std::make_shared<data::Stage>();
    stage->UpgradeLevelCap = 2;
    match.World.Core->Stage = stage;
    PlayerEntity& human = match.World.AddHuman("h", GameTeam::None, 0);
    auto user = std::make_shared<data::ServerUserData>();
    // The first three entries carry weapon 201 and only the one with id 4 carries 3000, so finding
    // 3000 in all four slots shows that this entry was copied over the others. Its upgrades 5 and
    // 1 under a cap of 2 become 2 and 1.
    user->Loadout = std::vector<data::UserLoadoutData>{
        {1, 201, 601, 0, 0}, {2, 201, 601, 0, 0}, {3, 201, 601, 0, 0}, {4, 3000, 601, 5, 1}};
    user->AvatarTypeUpgradeLevelID = 7;
    Users[&human] = user;
    loadouts.InitLoadouts(human);
    ASSERT_EQ(human.Loadouts.size(), 4u);
    for (const LoadoutInfo& loadout : human.Loadouts) {
        EXPECT_EQ(loadout.PrimaryWeapon->ID, 3000);
        EXPECT_LE(loadout.PrimaryWeapon->UpgradeLevelID, 2) << "capped at the stage's level";
        EXPECT_EQ(loadout.SecondaryWeapon->UpgradeLevelID, 1) << "below the cap stays";
    }
    EXPECT_EQ(human.AvatarTypeUpgradeLevelID, 2);
}

TEST_F(RoomLoadoutsTest, MessageSixteenOnlyForTheSendersOwnPlayer) {
    PlayerEntity& owner = match.World.AddHuman("owner", GameTeam::None, 0);
    PlayerEntity& other = match.World.AddHuman("other", GameTeam::None, 1);
    PawnEntity& pawn = match.Pawn(owner, {0.0f, 0.6f});
    for (PlayerEntity* p : {&owner, &other}) {
        p->Loadouts.assign(3,
                           LoadoutInfo{match.World.Data->GetWeapon(201), match.World.Data->GetWeapon(601)});
    }
    // A dead pawn with a respawn far in the future makes the effect visible: an accepted change
    // must pull that time back to the current network time.
    pawn.SetHealth(0.0f);
    pawn.ScheduledRespawnTime = 1e9;
    // The body is a 16-bit player id followed by one byte for the loadout index. The message type
    // is not part of it, so the handler is given a reader already past the type.
    const auto body = [](std::uint16_t id, std::uint8_t index) {
        return WrittenBytes([&](vireo::IDataWriter& w) {
            w.WriteUInt16(id);
            w.WriteByte(index);
        });
    };
    const auto send = [&](const vireo::IServerClient& sender, const std::vector<std::uint8_t>& bytes) {
        auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
        loadouts.HandleMsgSetActiveLoadout(sender, *reader);
    };
    // The refused messages come before the accepted one, so a selection still at 0 proves that
    // they had no effect.
    send(*owner.OwnerClient, body(other.PlayerID, 2));
    EXPECT_EQ(other.SelectedLoadoutIndex, 0);
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Warning,
                                    "[SERVER] Client requested loadout change for player they don't own"),
              1);
    send(*owner.OwnerClient, body(999, 2));
    EXPECT_EQ(
        match.World.Log.Count(zarvo::LogLevel::Warning,
                              "[SERVER] Client requested loadout change for player which doesn't exist"),
        1);
    // A single byte is too short even for the player id, so the handler must cope with a read that
    // runs out of data.
    send(*owner.OwnerClient, {0x01});
    EXPECT_EQ(owner.SelectedLoadoutIndex, 0) << "a cut message changes nothing";
    send(*owner.OwnerClient, body(owner.PlayerID, 2));
    EXPECT_EQ(owner.SelectedLoadoutIndex, 2);
    EXPECT_DOUBLE_EQ(pawn.ScheduledRespawnTime, match.World.Core->NetworkTime())
        << "the dead pawn respawns now";
}

}  // namespace
}  // namespace skyrend::game::test
