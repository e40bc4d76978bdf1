/*
 * Exercises the player entity on the server and its replica on a client: perk charge, kill
 * counters, loadouts, recent damage and kill lists, bounties, parties, input, snapshots and
 * resets. Most tests go through the fixture, which fills the match's settings and data,
 * initialises it and spawns the game mode; they then add players, call their methods directly and
 * read the public fields back. Two tests that compare configurations build a fresh match per case
 * instead. The replication tests hand a net state to a replica in a second, client-side core that
 * reads the same data object, so no connection is involved.
 */
#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/core/IInputController.h"
#include "netcode/io/DataWriteMeasurer.h"

namespace skyrend::game {
namespace {

using namespace test;
// One simulation step in seconds, for tests that need a single server update and not a stretch of
// time.
constexpr float Step = 1.0f / 30.0f;

// Starting the match is left to each test and not done in SetUp, because a test may have to fill
// the room's client and party tables first or choose its own perk tier.
class PlayerEntityTest : public ::testing::Test {
protected:
    // The settings and data must be in place before Init and SpawnGameMode, so that the mode
    // starts with them. With the default tier of 3 the perks fall due at charges of 3, 6 and 9.
    void Start(std::int32_t perkTier = 3, bool pve = false) {
        match.ModeTemplate->Settings.PerkTier = perkTier;
        match.ModeTemplate->Settings.PvE = pve;
        for (int id : {1, 2, 3}) match.Data->AddPerk(id, 6);
        // The second argument is the weapon type, derived from the id so that no two of these
        // share one: 1000 gives 7, 1001 gives 1, 1002 gives 2, 1012 gives 5, 1013 gives 6 and 1697
        // gives 4. Type 3 stays free.
        for (int id : {1000, 1001, 1002, 1012, 1013, 1697}) match.Data->AddWeapon(id, id % 7 + 1);
        match.Room.Clients = 1;  // keeps MapVote running for its 7 s
        match.Init();
        match.Core->SpawnGameMode(match.Data->Mode(1));
    }
    // Looks both weapons up in the match's data, so it is meant to be called after Start has added
    // them.
    LoadoutInfo Loadout(std::int32_t primary, std::int32_t secondary) const {
        return {match.Data->GetWeapon(primary), match.Data->GetWeapon(secondary)};
    }

    ServerMatch match;
    TestClients clients;
};

// The charge is capped at the perk tier times the number of perks set, and the equipped perk is
// the highest one whose threshold the charge has reached.
TEST_F(PlayerEntityTest, PerkTiersFollowTheChargeAndTheIdsSet) {
    struct Case {
        std::int32_t Perk2, Perk3, Charge;
        std::int32_t ExpectedCharge, ExpectedPerk;
    };
    // With a tier of 4 the thresholds are 4, 8 and 12. A charge of 20 is cut to 4 with one perk
    // and to 8 with two; 9 passes 8 but not 12, so perk 2 is equipped; 3 reaches no threshold, yet
    // perk 1 is already shown as equipped.
    for (const Case& c : {Case{0, 0, 20, 4, 1}, Case{2, 3, 9, 9, 2}, Case{2, 3, 12, 12, 3},
                          Case{2, 0, 20, 8, 2}, Case{2, 3, 3, 3, 1}}) {
        // Each case gets its own match, so no charge or running perk carries over from the case
        // before.
        ServerMatch local;
        local.ModeTemplate->Settings.PerkTier = 4;
        for (int id : {1, 2, 3}) local.Data->AddPerk(id, 6);
        local.Init();
        local.Core->SpawnGameMode(local.Data->Mode(1));
        PlayerEntity& player = local.AddHuman("p");
        player.ChangePerk(1, c.Perk2, c.Perk3);
        player.AddPerkCharge(c.Charge);
        EXPECT_EQ(player.PerkCharge, c.ExpectedCharge) << c.Charge;
        ASSERT_TRUE(player.EquippedPerk);
        EXPECT_EQ(player.EquippedPerk->ID, c.ExpectedPerk) << c.Charge;
        // Having a perk equipped is not enough to use it: the first threshold of 4 must be
        // reached, which the last case with its charge of 3 does not do.
        EXPECT_EQ(player.CanUsePerk(), c.ExpectedCharge >= 4);
    }
}

// Follows one full cycle: charge, use, the period in which the perk runs and charging is refused,
// and charging again once it has ended.
TEST_F(PlayerEntityTest, UsingAPerkEmptiesTheChargeAndBlocksCharging) {
    Start(4);
    PlayerEntity& player = match.AddHuman("p");
    player.ChangePerk(1, 2, 3);
    // A charge of 5 lies between the thresholds 4 and 8, so perk 1 is the one used, and the
    // surplus of 1 is lost with the rest.
    player.AddPerkCharge(5);
    const PerkRef used = player.UsePerk();
    ASSERT_TRUE(used);
    EXPECT_EQ(used->ID, 1);
    EXPECT_EQ(player.PerkCharge, 0);
    // The 6 is the duration given to AddPerk in Start; the end is stored as a point in network
    // time.
    EXPECT_DOUBLE_EQ(player.PerkEndTime(), match.Core->NetworkTime() + 6);
    player.AddPerkCharge(4);
    EXPECT_EQ(player.PerkCharge, 0);  // a perk is running
    EXPECT_FALSE(player.UsePerk());
    // Runs just past the 6 seconds, so the perk is over when the next charge is added.
    match.Run(6.1);
    player.AddPerkCharge(4);
    EXPECT_EQ(player.PerkCharge, 4);
    // 4 plus 10 would be 14, but three perks at a tier of 4 cap the charge at 12, which counts as
    // full.
    player.AddPerkCharge(10);
    EXPECT_TRUE(player.IsPerkChargeFull());
    player.PerkCharge = 7;
    // Drops the charge to the threshold it had last passed: 7 lies between 4 and 8 and becomes 4.
    player.ResetPerkTier();
    EXPECT_EQ(player.PerkCharge, 4);
}

// In the survival mode a kill still counts and still ends a run of deaths, but it leaves the kill
// streak alone.
TEST_F(PlayerEntityTest, KillCountersOutsideAndInsideTheSurvivalMode) {
    for (bool pve : {false, true}) {
        ServerMatch local;
        local.ModeTemplate->Settings.PvE = pve;
        local.Init();
        local.Core->SpawnGameMode(local.Data->Mode(1));
        PlayerEntity& killer = local.AddHuman("killer");
        PlayerEntity& victim = local.AddHuman("victim");
        // Starting the best spree at 0 below a streak of 4 shows that the larger of the two is
        // reported, even in the survival case where the kill adds nothing to the streak.
        killer.BestKillSpree = 0;
        killer.KillStreak = 4;
        killer.ConsecutiveDeaths = 2;
        killer.AddKill(victim);
        EXPECT_EQ(killer.Kills, 1);
        EXPECT_EQ(killer.KillStreak, pve ? 4 : 5);
        EXPECT_EQ(killer.BestKillSpree, pve ? 4 : 5);  // the current streak counts when larger
        EXPECT_EQ(killer.ConsecutiveDeaths, 0);
        killer.AddSuicide();
        // One kill and one suicide cancel out in the score, 1 - 1 = 0, in both modes.
        EXPECT_EQ(killer.KillScore(), 0);
    }
}

// A request for a used loadout moves on to an unused one; when none is left, the request is taken
// as it stands.
TEST_F(PlayerEntityTest, SelectLoadoutSkipsUsedOnes) {
    Start();
    PlayerEntity& player = match.AddHuman("p");
    player.Loadouts = {Loadout(1000, 1001), Loadout(1002, 1012), Loadout(1013, 1697)};
    player.SetLoadoutAsUsed(0);
    player.SetLoadoutAsUsed(1);
    // Loadouts 0 and 1 are used, so asking for 1 ends at 2.
    player.SelectLoadout(1);
    EXPECT_EQ(player.SelectedLoadoutIndex, 2);
    player.SetLoadoutAsUsed(2);
    // Now all three are used, and the same request stays at 1 instead of searching on.
    player.SelectLoadout(1);
    EXPECT_EQ(player.SelectedLoadoutIndex, 1);
    // The deaths of the round equal the number of loadouts marked as used, here three.
    EXPECT_EQ(player.RoundDeaths(), 3);
    EXPECT_EQ(player.GetWeaponInLoadout(1012), match.Data->GetWeapon(1012));
    EXPECT_EQ(player.GetWeaponUpgradeLevel(4242), 0);
    // An index out of range yields the first loadout itself, not a copy, and leaves one warning in
    // the log. The addresses are compared to prove that.
    EXPECT_EQ(&player.GetLoadout(7), &player.Loadouts[0]);
    EXPECT_EQ(match.Log.Count(
                  zarvo::LogLevel::Warning,
                  "Tried to retrieve invalid loadout index 7 for player p (userID: 100, is human: True)"),
              1);
}

// Covers the lists a player keeps about who hurt it, who killed it and whom it killed: time
// windows, order, the size limit and the removal of players who have left.
TEST_F(PlayerEntityTest, DamageKillAndKillerLists) {
    Start();
    PlayerEntity& victim = match.AddHuman("victim");
    PlayerEntity& a = match.AddHuman("a");
    PlayerEntity& b = match.AddHuman("b");
    const WeaponRef gun = match.Data->GetWeapon(1000);
    const WeaponRef rocket = match.Data->GetWeapon(1001);
    victim.UpdateDamageList(&a, gun);
    victim.UpdateDamageList(&a, rocket);
    victim.UpdateDamageList(nullptr, gun);
    // One second passes so that the 0.5 s window below excludes the entries that are not touched
    // again.
    match.Run(1.0);
    victim.UpdateDamageList(&b, gun);
    victim.UpdateDamageList(&a, gun);  // refreshed in place
    std::vector<PlayerEntity::DamagerInfo> recent;
    victim.GetDamagers(recent, 0.5);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].Player.Get(), &a);  // first entry kept its place
    EXPECT_EQ(recent[1].Player.Get(), &b);
    std::vector<PlayerEntity::DamagerInfo> all;
    victim.GetDamagers(all, 5);
    EXPECT_EQ(all.size(), 3u);

    std::vector<PlayerEntity*> killers;
    // Six kills alternate a, b, a, b, a, b. The list holds five, so the oldest a falls out and b,
    // a, b, a, b remains, newest first.
    for (int i = 0; i < 6; ++i) victim.UpdateRecentKillersList(i % 2 == 0 ? a : b);
    victim.GetRecentKillers(killers);
    ASSERT_EQ(killers.size(), 5u);
    EXPECT_EQ(killers.front(), &b);  // newest first

    match.Core->RemovePlayer(b);
    match.Core->Tick(Step);  // the server update prunes players that are gone
    killers.clear();
    victim.GetRecentKillers(killers);
    // Taking b out of b, a, b, a, b leaves two entries for a: the same killer may appear more than
    // once.
    EXPECT_EQ(killers, (std::vector<PlayerEntity*>{&a, &a}));
    all.clear();
    victim.GetDamagers(all, 5);
    EXPECT_EQ(all.size(), 2u);

    a.UpdateKillList(victim);
    a.KillStreak = 3;
    std::vector<PlayerEntity::PlayerKillInfo> kills;
    a.GetKills(kills, 3);
    EXPECT_EQ(kills.size(), 1u);
    a.ClearKillList();
    // Clearing the kill list also ends the streak of 3 set above, so the two cannot be reset apart
    // through this call.
    EXPECT_EQ(a.KillStreak, 0);
}

// The count on the target must follow each change of a hunter's choice: setting, switching,
// resetting and leaving.
TEST_F(PlayerEntityTest, BountyTargetsCountTheirAssassins) {
    Start();
    PlayerEntity& hunter = match.AddHuman("hunter");
    PlayerEntity& target = match.AddHuman("target");
    PlayerEntity& other = match.AddHuman("other");
    hunter.SetBountyTarget(&target);
    other.SetBountyTarget(&target);
    EXPECT_EQ(target.NumAssassins, 2);
    // Switching targets takes the hunter off the old target's count and adds it to the new one in
    // the same call.
    hunter.SetBountyTarget(&other);
    EXPECT_EQ(target.NumAssassins, 1);
    EXPECT_EQ(other.NumAssassins, 1);
    // Resetting a player releases the target it was hunting, so the count on that target falls
    // from 1 to 0, while the hunter who is after the reset player keeps its choice until the
    // removal below.
    other.ResetStats();
    EXPECT_EQ(target.NumAssassins, 0);
    match.Core->RemovePlayer(other);  // the hunter of a leaving target loses it
    EXPECT_EQ(hunter.BountyTarget(), nullptr);
}

TEST_F(PlayerEntityTest, PartiesAndInput) {
    // Party codes are found in two steps, from client handle to user id and from user id to code,
    // so both tables are filled before the players are added. User 102 has no entry and ends up as
    // a party of one.
    match.Room.ClientIDs = {{clients.Handle(0), 100}, {clients.Handle(1), 101}, {clients.Handle(2), 102}};
    match.Room.Parties = {{100, "sq1"}, {101, "sq1"}};
    Start();
    PlayerEntity& a = match.AddHuman("a", GameTeam::Team1, clients.Handle(0));
    match.AddHuman("b", GameTeam::Team1, clients.Handle(1));
    PlayerEntity& loner = match.AddHuman("c", GameTeam::Team1, clients.Handle(2));
    EXPECT_EQ(a.PartyCode, "sq1");
    EXPECT_EQ(a.PartySize(), 2);
    EXPECT_EQ(loner.PartySize(), 1);
    EXPECT_EQ(match.Core->FindPlayerByClient(*clients.Handle(2)), &loner);

    struct StickInput final : IInputController {
        PlayerInputState CurrentInput() const override {
            PlayerInputState input;
            input.Fire = true;
            input.Angle = 45;
            return input;
        }
    } stick;
    match.Core->SetInputDevice(&stick);
    // No time has passed since Start, so the map vote is still running and the device's input is
    // held back. Once the skirmish begins, the same device gets through.
    EXPECT_FALSE(a.GetInput().Fire);  // MapVote: no gameplay
    match.Mode().BeginSkirmish();
    EXPECT_TRUE(a.GetInput().Fire);
    EXPECT_EQ(a.GetInput().Angle, 45.0f);
}

// Takes a player's state from the server through its written bytes into a replica on a client
// core, then applies changed states to see what the replica keeps and what it replaces.
TEST_F(PlayerEntityTest, ClientAppliesTheReplicatedRecord) {
    match.Room.ClientIDs = {{clients.Handle(0), 100}};
    Start();
    PlayerEntity& server = match.AddHuman("", GameTeam::Team2, clients.Handle(0));
    server.Loadouts = {Loadout(1000, 1001), Loadout(1002, 1012), Loadout(1013, 1697)};
    match.Data->AddWeapon(2000, 3);
    match.Data->AddWeapon(1900, 1002 % 7 + 1, 0);  // the stock weapon of 1002's type, which upgrades need
    server.Loadouts = {Loadout(1000, 1001), Loadout(1002, 1012), Loadout(1013, 1697)};
    // The upgraded weapon keeps the id 1002, so its level has to travel separately for the replica
    // to rebuild it at level 4.
    server.Loadouts[1].PrimaryWeapon = match.Data->GetWeapon(1002)->ApplyUpgrades(4);
    server.SelectedLoadoutIndex = 1;
    server.Kills = 7;
    server.KillStreak = 3;
    server.ClanTag = "SKY";
    server.ChangePerk(1, 2, 0);
    // Start's tier of 3 with two perks set caps the charge at 6, so the full 4 is kept and can be
    // compared on the replica.
    server.AddPerkCharge(4);
    // The same player is written differently for each receiver: only the state made for its own
    // client is marked as the owner's.
    const auto owned = server.GetState(clients.Handle(0), true);
    const auto shown = server.GetState(clients.Handle(1), true);
    EXPECT_TRUE(dynamic_cast<const PlayerEntityNetState&>(*owned).IsOwner);
    EXPECT_FALSE(dynamic_cast<const PlayerEntityNetState&>(*shown).IsOwner);
    EXPECT_EQ(dynamic_cast<const PlayerEntityNetState&>(*owned).WeaponID, 1002);

    // Through the wire and into a client core.
    const auto body = WrittenBytes([&](auto& w) { owned->Serialize(w); });
    auto reader = vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
    PlayerEntityNetState received;
    received.Deserialize(*reader);
    FakeClient client;
    SkyrendGameCore clientCore(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table);
    clientCore.UnnamedPlayerName = "You";
    auto& replica = dynamic_cast<PlayerEntity&>(clientCore.Register(
        vireo::PooledCast<vireo::INetworkedEntity>(vireo::ObjectPool<PlayerEntity>::Get())));
    replica.SetState(received, 0.0);
    EXPECT_TRUE(replica.IsInitialized());
    EXPECT_EQ(clientCore.FindPlayerByID(server.PlayerID), &replica);
    // The server-side name is empty, and the client core puts its own placeholder in its place.
    EXPECT_EQ(replica.PlayerName, "You");
    EXPECT_EQ(replica.Team, GameTeam::Team2);
    EXPECT_EQ(replica.Kills, 7);
    EXPECT_TRUE(replica.IsOnKillSpree);
    EXPECT_TRUE(replica.IsOwner());
    EXPECT_EQ(replica.ClanTag, "SKY");
    EXPECT_EQ(replica.WeaponID, 1002);
    ASSERT_EQ(replica.Loadouts.size(), 3u);
    EXPECT_EQ(replica.Loadouts[1].PrimaryWeapon->ID, 1002);
    EXPECT_EQ(replica.Loadouts[1].PrimaryWeapon->UpgradeLevelID, 4);
    EXPECT_EQ(replica.PerkCharge, 4);

    // The same weapon ids keep the records the replica holds.
    const WeaponRef kept = replica.Loadouts[0].PrimaryWeapon;
    // A spree count of 2 is just below the limit: the replica was on a spree with 3 and no longer
    // is with 2.
    received.SpreeCount = 2;
    replica.SetState(received, 0.0);
    // Compares the record's identity and not its id, so building an equal weapon anew for each
    // snapshot would fail here.
    EXPECT_EQ(replica.Loadouts[0].PrimaryWeapon, kept);
    EXPECT_FALSE(replica.IsOnKillSpree);
    // Slot 0 is the primary weapon of the first loadout; once its id changes, the kept record must
    // give way to weapon 2000.
    received.LoadoutWeaponIDs[0] = 2000;
    replica.SetState(received, 0.0);
    EXPECT_NE(replica.Loadouts[0].PrimaryWeapon, kept);
    EXPECT_EQ(replica.Loadouts[0].PrimaryWeapon->ID, 2000);
}

// Every snapshot carries the avatar and perk ids; the rows they name are looked up again only in a newer
// document, which may name other rows for the same ids.
TEST_F(PlayerEntityTest, AReplicaFollowsTheRowsOfANewerDocumentForTheSameAvatarAndPerk) {
    Start();
    // Replaces the avatar row with id 7 by one that points to another type. The old rows are
    // cleared first, so that id 7 names one row.
    auto addAvatar = [&](std::int32_t typeID) {
        auto type = std::make_shared<data::AvatarType>();
        type->ID = typeID;
        match.Data->Add(&data::StaticData::AvatarTypes, type);
        auto avatar = std::make_shared<data::Avatar>();
        avatar->ID = 7;
        avatar->AvatarTypeID = typeID;
        if (match.Data->Document->Avatars) match.Data->Document->Avatars->clear();
        match.Data->Add(&data::StaticData::Avatars, avatar);
    };
    addAvatar(50);
    FakeClient client;
    SkyrendGameCore clientCore(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table);
    clientCore.SpawnGameMode(match.Data->Mode(1));
    auto& replica = dynamic_cast<PlayerEntity&>(clientCore.Register(
        vireo::PooledCast<vireo::INetworkedEntity>(vireo::ObjectPool<PlayerEntity>::Get())));
    PlayerEntityNetState received;
    received.PlayerID = 4;
    received.AvatarID = 7;
    received.Perk1ID = 9;  // no such perk yet

    replica.SetState(received, 0.0);
    ASSERT_TRUE(replica.AvatarType());
    EXPECT_EQ(replica.AvatarType()->ID, 50);
    EXPECT_FALSE(replica.EquippedPerk);
    const auto type = replica.AvatarType();
    // The ids and the document are unchanged, so the replica keeps the type object it has, and a
    // missing perk stays missing without harm to the rest.
    replica.SetState(received, 0.1);
    EXPECT_EQ(replica.AvatarType(), type);
    EXPECT_FALSE(replica.EquippedPerk);

    addAvatar(51);
    match.Data->AddPerk(9, 6);
    // The ids in the state are the same as before. Only the data has changed, so a replica that
    // compared ids alone would stay on type 50 and never find perk 9.
    replica.SetState(received, 0.2);
    ASSERT_TRUE(replica.AvatarType());
    EXPECT_EQ(replica.AvatarType()->ID, 51);
    ASSERT_TRUE(replica.EquippedPerk);
    EXPECT_EQ(replica.EquippedPerk->ID, 9);
}

// An index of 5 with three loadouts must not stop a snapshot from being made: the state reports
// the first loadout's primary weapon and an error is logged.
TEST_F(PlayerEntityTest, InvalidSelectedLoadoutFallsBackToTheFirst) {
    Start();
    PlayerEntity& player = match.AddHuman("p");
    player.Loadouts = {Loadout(1000, 1001), Loadout(1002, 1012), Loadout(1013, 1697)};
    player.SelectedLoadoutIndex = 5;
    const auto state = player.GetState(nullptr, true);
    EXPECT_EQ(dynamic_cast<const PlayerEntityNetState&>(*state).WeaponID, 1000);
    EXPECT_TRUE(
        dynamic_cast<const PlayerEntityNetState&>(*state).IsOwner);  // a recording snapshot owns everyone
    EXPECT_EQ(
        match.Log.Count(zarvo::LogLevel::Error,
                        "Selected Loadout Index of 5 is invalid for Loadout count of 3 for Player ID 1"),
        1);
    vireo::DataWriteMeasurer measurer;
    // The state is encoded against itself, so no field differs, and the 44 bits are the cost of an
    // unchanged player. Changing the fields or flags of the delta format is likely to move this
    // number.
    state->DeltaSerialize(*state, measurer);
    EXPECT_EQ(measurer.BitsWritten(), 44);
}

// The round reset clears what belongs to a round, here the streak and the perk charge, and keeps
// the match totals and the ready flag. The full reset clears those as well, but the player remains
// counted until it is removed.
TEST_F(PlayerEntityTest, ResetStatsAndRoundReset) {
    Start();
    PlayerEntity& player = match.AddHuman("p");
    player.Kills = 4;
    player.Score = 30;
    player.KillStreak = 2;
    player.PerkCharge = 3;
    player.SetIsReady(true);
    player.ResetStatsRound();
    EXPECT_EQ(player.Kills, 4);
    EXPECT_EQ(player.Score, 30);
    EXPECT_EQ(player.KillStreak, 0);
    EXPECT_EQ(player.PerkCharge, 0);
    EXPECT_TRUE(player.IsReady());
    player.ResetStats();
    EXPECT_EQ(player.Kills, 0);
    EXPECT_EQ(player.Score, 0);
    EXPECT_FALSE(player.IsReady());
    EXPECT_EQ(match.Core->HumanPlayerCount, 1);
    match.Core->RemovePlayer(player);
    EXPECT_EQ(match.Core->HumanPlayerCount, 0);
    EXPECT_TRUE(match.Core->Players().empty());
}

// Reset has to clear the player's own fields as well as its network id, owner and initialised
// state, since the next user of the record would otherwise inherit them.
TEST_F(PlayerEntityTest, APooledPlayerForgetsWhoItWas) {
    Start();
    PlayerEntity& player = match.AddHuman("p", GameTeam::Team2, clients.Handle(0));
    player.ClanTag = "OLD";
    player.BadgeID = 12;
    player.Perk1ID = 3;
    player.Reset();  // what the pool does when the record comes back
    EXPECT_TRUE(player.ClanTag.empty());
    EXPECT_EQ(player.BadgeID, 0);
    EXPECT_EQ(player.Perk1ID, 0);
    EXPECT_EQ(player.Team, GameTeam::None);
    EXPECT_EQ(player.OwnerClient, nullptr);
    EXPECT_TRUE(player.NetworkID().IsEmpty());
    EXPECT_FALSE(player.IsInitialized());
}

}  // namespace
}  // namespace skyrend::game
