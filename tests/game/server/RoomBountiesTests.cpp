/*
 * Checks how bounties are scheduled, assigned, expired and announced, and how the pickup schedule
 * is laid out in bytes. The fixture puts two Team1 players and one Team2 player in a match, and
 * the tests move its clock and game state by hand. They call RoomBounties directly, then read the
 * outcome both from the player fields and from the messages recorded by the match's room.
 * Scheduling has to come before updating, because an update assigns a target to a player who is
 * already waiting and whose time is due. One test needs no match and works on written bytes alone.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/arena/ItemSpawnAnchor.h"
#include "game/core/CoreMessages.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/server/MatchRulesTestSupport.h"
#include "game/server/RoomBounties.h"
#include "game/server/RoomMembership.h"
#include "game/server/SkyrendRoom.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;

class RoomBountiesTest : public ::testing::Test {
protected:
    RoomBountiesTest() {
        Core().Engine().NetworkTime = 100.0;
        Core().GameMode()->SetState(GameState::Progress);
        hunter.UserID = 1;
        // Rarity 3 and time 30 return later as the values read from the hunter's message. The
        // other two records carry no bounty, so the hunter is the one player with something to
        // schedule.
        Data[&hunter] = Record(true, 3, 30);
        for (PlayerEntity* p : {&enemy, &friendly}) Data[p] = Record(false, 0, 0);
    }
    static std::shared_ptr<const data::ServerUserData> Record(bool hasBounty, std::int32_t rarity,
                                                              std::int32_t time) {
        auto data = std::make_shared<data::ServerUserData>();
        data->HasBounty = hasBounty;
        data->BountyRarity = rarity;
        data->BountyTime = time;
        data->Alias = "alias";
        return data;
    }
    // The map is searched on each call, so a test that replaces an entry in Data is seen by the
    // next update. A player without an entry, such as one added inside a test, yields null. The
    // lambda holds this and must not outlive the fixture.
    RoomBounties::UserDataLookup Lookup() {
        return [this](const PlayerEntity& p) {
            const auto found = Data.find(&p);
            return found != Data.end() ? found->second : nullptr;
        };
    }
    SkyrendGameCore& Core() { return *match.World.Core; }
    std::vector<SentMessage> Sent(M type) const { return match.World.Room.SentOfType(MessageId(type)); }

    RulesMatch match;
    // These references are initialised from match, so match has to stay declared above them.
    PlayerEntity& hunter = match.World.AddHuman("hunter", GameTeam::Team1, 0);
    PlayerEntity& enemy = match.World.AddHuman("enemy", GameTeam::Team2, 1);
    PlayerEntity& friendly = match.World.AddHuman("friendly", GameTeam::Team1, 2);
    std::map<const PlayerEntity*, std::shared_ptr<const data::ServerUserData>> Data;
};

TEST_F(RoomBountiesTest, ABountyStartsInTheFirst90SecondsButNotWithin10SecondsOfScheduling) {
    const double phaseStarted = Core().GameMode()->TimePhaseStarted();
    // At 85 s only 5 s of the 90 s window remain, less than the 10 s minimum delay. The start is
    // therefore fixed at 85 + 10 = 95 s whatever offset is drawn, which allows an exact comparison
    // even though it falls past the window.
    Core().Engine().NetworkTime = phaseStarted + 85.0;
    RoomBounties::ScheduleBounty(Core(), hunter);
    EXPECT_TRUE(hunter.WaitingToAssignBounty);
    EXPECT_DOUBLE_EQ(hunter.BountyScheduledTime, phaseStarted + 95.0)
        << "any offset lands inside the minimum delay";

    Core().Engine().NetworkTime = phaseStarted;
    bool sawLaterStart = false;
    // From the start of the phase the offset can vary, so repeated draws check the range: the
    // minimum delay is allowed, the maximum time is not. The flag shows that the result isn't
    // simply pinned to the minimum.
    for (int i = 0; i < 50; ++i) {
        RoomBounties::ScheduleBounty(Core(), hunter);
        EXPECT_GE(hunter.BountyScheduledTime, phaseStarted + RoomBounties::BountyMinDelay);
        EXPECT_LT(hunter.BountyScheduledTime, phaseStarted + RoomBounties::BountyMaxTime);
        sawLaterStart |= hunter.BountyScheduledTime > phaseStarted + RoomBounties::BountyMinDelay;
    }
    EXPECT_TRUE(sawLaterStart);
}

TEST_F(RoomBountiesTest, NoBountiesInCustomGames) {
    // The hunter's record does hold a bounty, so the custom flag is what keeps the hunter from
    // waiting.
    Core().Session->IsCustom = true;
    RoomBounties::ScheduleBounties(Core(), Lookup());
    EXPECT_FALSE(hunter.WaitingToAssignBounty);
    hunter.WaitingToAssignBounty = true;
    hunter.BountyScheduledTime = 1.0;
    EXPECT_TRUE(Sent(M::MsgBountyAvailable).empty());
}

TEST_F(RoomBountiesTest, ADueBountyWaitsForTheRoundThenNamesAnEnemyAndExpires) {
    RoomBounties::ScheduleBounties(Core(), Lookup());
    ASSERT_TRUE(hunter.WaitingToAssignBounty);
    Core().GameMode()->SetState(GameState::Starting);
    // The clock stands exactly on the scheduled time, so the bounty is due and only the Starting
    // state holds it back. The same call succeeds below once the state is Progress, without the
    // clock moving.
    Core().Engine().NetworkTime = hunter.BountyScheduledTime;
    RoomBounties::UpdateBounties(Core(), Lookup(), Core().NetworkTime());
    EXPECT_TRUE(hunter.WaitingToAssignBounty) << "not while Starting";

    Core().GameMode()->SetState(GameState::Progress);
    RoomBounties::UpdateBounties(Core(), Lookup(), Core().NetworkTime());
    EXPECT_FALSE(hunter.WaitingToAssignBounty);
    EXPECT_EQ(hunter.BountyTarget(), &enemy) << "the only enemy";
    EXPECT_EQ(enemy.NumAssassins, 1);
    const auto available = Sent(M::MsgBountyAvailable);
    ASSERT_FALSE(available.empty());
    // The message is looked up by its target client instead of by position, so the test doesn't
    // depend on how many were sent or in which order.
    const auto mine = std::find_if(available.begin(), available.end(),
                                   [&](const SentMessage& m) { return m.Target == hunter.OwnerClient; });
    ASSERT_NE(mine, available.end());
    auto reader = vireo::DataReader::Get(mine->Body, static_cast<std::int32_t>(mine->Body.size()));
    // Reads must follow the written order: target's player id, rarity, expiry as an absolute
    // network time, then the duration in seconds. With the clock at T the expiry is T + 30.
    EXPECT_EQ(reader->ReadUInt16(), enemy.PlayerID);
    EXPECT_EQ(reader->ReadVarInt32(), 3);
    EXPECT_DOUBLE_EQ(reader->ReadDouble(), Core().NetworkTime() + 30.0);
    EXPECT_EQ(reader->ReadVarInt16(), 30);

    // Emptying the record and stepping 29.9 s shows that nothing is lost early; the further 0.1 s
    // completes the 30 s.
    match.World.Room.Sent.clear();
    Core().Engine().NetworkTime += 29.9;
    RoomBounties::UpdateBounties(Core(), Lookup(), Core().NetworkTime());
    EXPECT_TRUE(Sent(M::MsgBountyLost).empty());
    Core().Engine().NetworkTime += 0.1;
    RoomBounties::UpdateBounties(Core(), Lookup(), Core().NetworkTime());
    const auto lost = Sent(M::MsgBountyLost);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].Target, hunter.OwnerClient);
    EXPECT_EQ(lost[0].Body,
              WrittenBytes([](vireo::IDataWriter& w) { CoreMessages::WriteBountyLost(w, true); }))
        << "BountyExpired";
    // Expiry undoes both sides of the assignment, the hunter's target and the target's count of
    // hunters. The result outlives the target, so the reason for the loss can still be read.
    EXPECT_EQ(hunter.BountyTarget(), nullptr);
    EXPECT_EQ(enemy.NumAssassins, 0);
    ASSERT_TRUE(hunter.BountyResultValue.has_value());
    EXPECT_FALSE(hunter.BountyResultValue->WonBounty);
    EXPECT_EQ(hunter.BountyResultValue->LostStatus, BountyLostStatus::BountyExpired);
}

TEST_F(RoomBountiesTest, ABountyTimeOfZeroNeverExpires) {
    // The record is changed along with the direct assignment, so the lookup and the assigned
    // bounty agree on a time of 0.
    Data[&hunter] = Record(true, 1, 0);
    RoomBounties::AssignBountyTarget(Core(), hunter, 1, 0);
    Core().Engine().NetworkTime += 1000.0;
    RoomBounties::UpdateBounties(Core(), Lookup(), Core().NetworkTime());
    EXPECT_EQ(hunter.BountyTarget(), &enemy);
    EXPECT_TRUE(Sent(M::MsgBountyLost).empty());
}

TEST_F(RoomBountiesTest, TargetsAreUnhuntedHumansThenTheLeastHuntedEnemyThenNobody) {
    TestBot& bot = match.World.AddBot("bot", GameTeam::Team2);
    PlayerEntity& other = match.World.AddHuman("other hunter", GameTeam::Team1, 4);
    // Both enemies have no hunter yet, so being human decides. After this call the human has one
    // hunter and the bot none, which is why the next hunter gets the bot.
    RoomBounties::AssignBountyTarget(Core(), other, 1, 30);
    EXPECT_EQ(other.BountyTarget(), &enemy) << "the unhunted human enemy, not the bot";
    RoomBounties::AssignBountyTarget(Core(), hunter, 1, 30);
    EXPECT_EQ(hunter.BountyTarget(), &bot)
        << "every human enemy is hunted: the fewest hunters, a bot if need be";

    PlayerEntity& loner = match.World.AddHuman("loner", GameTeam::Team1, 5);
    // With both Team2 members gone only teammates remain, and a teammate is never an acceptable
    // target: the result is null plus one warning.
    Core().RemovePlayer(enemy);
    Core().RemovePlayer(bot);
    RoomBounties::AssignBountyTarget(Core(), loner, 1, 30);
    EXPECT_EQ(loner.BountyTarget(), nullptr);
    EXPECT_EQ(
        match.World.Log.Count(zarvo::LogLevel::Warning,
                              "Attempted to schedule a bounty while there were no valid bounty targets"),
        1);
}

TEST(RoomBountiesMessageTest, PickupScheduleListsWaitingSpawnersQuantised) {
    ItemSpawnAnchor health, none;
    health.ItemType = 0;
    // Neither coordinate is a multiple of the 0.1 step used for reading. Rounded to the nearest
    // step, 12.34 becomes 12.3, an error of 0.04, so the checks allow a tolerance of one step.
    health.Position = {12.34f, -5.06f};
    none.ItemType = -1;
    ModeSpawnRules::ItemSpawner first{{}, 3.0, 18.5, false, &health};
    ModeSpawnRules::ItemSpawner second{{}, 4.0, 20.0, true, &none};
    const auto bytes = WrittenBytes([&](vireo::IDataWriter& w) {
        RoomMembership::WritePickupSchedule(w, std::vector{first, second});
    });
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    // A count byte leads the list. Each read moves the reader on, so the first entry's type, two
    // times and two coordinates must be consumed before the second entry's type byte, where -1 has
    // become 255.
    ASSERT_EQ(reader->ReadByte(), 2);
    EXPECT_EQ(reader->ReadByte(), 0);
    EXPECT_DOUBLE_EQ(reader->ReadDouble(), 3.0);
    EXPECT_DOUBLE_EQ(reader->ReadDouble(), 18.5);
    EXPECT_NEAR(reader->ReadSingle(0.1f), 12.34f, 0.1f) << "quantised";
    EXPECT_NEAR(reader->ReadSingle(0.1f), -5.06f, 0.1f);
    EXPECT_EQ(reader->ReadByte(), 255) << "None travels as 255";
}

TEST_F(RoomBountiesTest, OutsideAPlayingStateTheScheduleIsEmpty) {
    // The fixture's game mode is still in Progress; the state passed in is what empties the list.
    // An empty schedule is still sent, as a single zero count byte, and with no target client.
    RoomBounties::BroadcastScheduledPickupSpawns(Core(), GameState::GameOver);
    const auto sent = Sent(M::MsgPickupScheduleList);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Target, nullptr);
    EXPECT_EQ(sent[0].Channel, vireo::QoSChannel::Reliable);
    EXPECT_EQ(sent[0].Body, WrittenBytes([](vireo::IDataWriter& w) { w.WriteByte(0); }));
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Log, "Broadcasting pickups, state changed to: GameOver"),
              1);
}

}  // namespace
}  // namespace skyrend::game::test
