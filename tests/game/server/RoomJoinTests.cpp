/*
 * Drives a game room through fake clients and checks how it admits, seats, refuses and lets go of
 * players and spectators. A test makes a room from a server record, connects clients, sends a
 * request, advances the fixture so that the room handles it, then reads the client's received
 * messages, the log and the room itself. Room state is read and changed inside fx.OnRoom, and what
 * a check needs is returned from there by value. Three fixtures hold the shared setups: a plain
 * custom room, one filled with bots and one run by team deathmatch. The free-standing tests build
 * their own RoomFixture because they need other constructor arguments or a new one for each case.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/staticdata/Level.h"
#include "data/staticdata/WeaponType.h"
#include "game/ai/BotPlayerEntity.h"
#include "game/core/SessionEntity.h"
#include "game/modes/GameModeTDM.h"
#include "game/modes/IGameMode.h"
#include "game/server/MatchServices.h"
#include "game/server/RoomBots.h"
#include "game/server/RoomTestSupport.h"

namespace skyrend::game::server_test {
namespace {

using M = SkyrendNetworkMessages;

// Plain values copied from a player entity, so a test can compare them after the OnRoom call has
// ended without holding a pointer into the match. When the client has no player, Exists stays
// false and the other fields keep their defaults, with Team as None.
struct PlayerView {
    bool Exists = false;
    std::string Name;
    GameTeam Team = GameTeam::None;
    std::uint16_t ID = 0;
    bool HasPawn = false;
};

PlayerView ViewPlayer(RoomFixture& fx, SkyrendRoom& room, const FakeClient& client) {
    return fx.OnRoom(room, [&] {
        PlayerView view;
        if (const PlayerEntity* player = room.PlayerOf(client)) {
            // The braces fill the fields by position, so this list must follow the order in which
            // PlayerView declares them.
            view = {true, player->PlayerName, player->Team, player->PlayerID,
                    player->ControlledEntity() != nullptr};
        }
        return view;
    });
}

// How many players each side of the room's match has.
std::map<GameTeam, int> CountSides(RoomFixture& fx, SkyrendRoom& room) {
    return fx.OnRoom(room, [&] {
        std::map<GameTeam, int> count;
        // The map gains a key only when a player of that team is met. A side without players is
        // absent rather than 0, and reading it with at() throws.
        for (const PlayerEntity* player : room.GameInstance()->Players()) ++count[player->Team];
        return count;
    });
}

// An offline custom room (host 11) with one joined player; the fixture's clients join by message 11.
class CustomRoomTest : public ::testing::Test {
protected:
    void SetUp() override { Build(RoomFixture::Custom()); }
    // The ASSERT macro returns from this function alone and needs it to be void. Called through
    // SetUp, a failure here still keeps the test body from running, so the tests can use room
    // without checking it.
    void Build(const data::ServerInfo& record) {
        room = fx.Create(record);
        ASSERT_NE(room, nullptr);
    }
    // The user record carries the same id as the client, and the advance lets the room handle the
    // request before the client is returned. The answer isn't checked here: a test that expects a
    // refusal or a certain team has to look for itself.
    std::shared_ptr<FakeClient> Join(std::uint32_t id, const std::string& alias, GameTeam team) {
        auto client = fx.Connect(id);
        const auto user = User(std::int32_t(id), alias);
        client->Send(MessageId(M::MsgRequestJoin), JoinBody(team, &user));
        fx.Advance(2);
        return client;
    }
    // Takes the member function that begins a state, such as &IGameMode::BeginProgress, and calls
    // it on the room's current mode. This moves the round on directly, without waiting for the
    // mode's own conditions.
    void SetState(void (IGameMode::*begin)()) {
        fx.OnRoom(*room, [&] { (room->GameInstance()->GameMode()->*begin)(); });
    }

    // Members are destroyed in reverse order, so the test's hold on the room is released before
    // the fixture that made it goes.
    RoomFixture fx{true};
    std::shared_ptr<SkyrendRoom> room;
};

TEST_F(CustomRoomTest, AJoinRequestIsAnsweredWithThePlayerInTheNextTick) {
    auto client = fx.Connect(21);
    // Offline, a client arrives as a spectator; without user data it is not listed.
    EXPECT_TRUE(client->Received(MessageId(M::MsgJoinResponse)).empty());
    ASSERT_EQ(client->Received(MessageId(M::MsgSpectatorList)).size(), 1u);
    EXPECT_TRUE(ReadSpectatorList(client->Received(MessageId(M::MsgSpectatorList))[0]).empty());

    // The id 999 differs from the connection's 21, so the last check can tell which of the two the
    // server keeps.
    auto user = User(999, "ace");
    user.IsAdmin = 1;
    client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team2, &user));
    // Both requests are sent before the fixture advances. The first makes the player, and the
    // second then finds one: one response and one warning come of the two.
    client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team2, &user));
    fx.Advance(2);
    const auto responses = client->Received(MessageId(M::MsgJoinResponse));
    ASSERT_EQ(responses.size(), 1u);
    const JoinResponse response = ReadJoinResponse(responses[0]);
    EXPECT_TRUE(response.Granted);
    const PlayerView player = ViewPlayer(fx, *room, *client);
    ASSERT_TRUE(player.Exists);
    EXPECT_EQ(player.ID, response.PlayerID);
    EXPECT_EQ(player.Name, "ace");
    EXPECT_EQ(player.Team, GameTeam::Team2);
    EXPECT_TRUE(player.HasPawn);  // Skirmish: the map is active
    EXPECT_EQ(fx.f.log->Count(
                  zarvo::LogLevel::Warning,
                  "[SERVER] Ignoring join request from player with ClientID: 21. Already has a player!"),
              1);
    // The record a client sends about itself names no other user and grants no rights.
    const auto record = fx.f.server->GetUserData(*client);
    ASSERT_TRUE(record && record->Data);
    EXPECT_EQ(record->Data->IsAdmin, 0);
    EXPECT_EQ(record->Data->UserID, 21);
}

// A custom room of four that fills with the real bots before its player (21) arrives; the stand-in mode
// gives a human without a team Team1, and the bots come in as Team2, Team1, Team2, Team1. The bot roster
// may be added to before the room is made.
class BotFilledRoomTest : public ::testing::Test {
protected:
    // Only prepares the world: the bot template, the services and the mode's setting have to be in
    // place when the room is made. The room itself waits for Create, which each test calls after
    // any change to the roster.
    void SetUp() override {
        fx.AddTemplate<BotPlayerEntity>(RoomBots::BotTemplateName);
        fx.ServicesFactory = [] { return std::make_unique<MatchServices>(); };
        // The cast gives null both when no entity has that name and when it is of another type,
        // and the assertion stops the setup in either case.
        auto* mode =
            dynamic_cast<test::TestMode*>(fx.f.server->Server().EntityTable().FindByName("TestMode"));
        ASSERT_NE(mode, nullptr);
        mode->Settings.JoinerTeam = GameTeam::Team1;
    }
    void Create() {
        // With PlayerCount 4 and FillBots 1 the match holds four bots, two a side, before anyone
        // connects.
        room = fx.Create(RoomFixture::Custom(2, 3, {{"PlayerCount", 4}, {"FillBots", 1}}));
        ASSERT_NE(room, nullptr);
    }
    // Player 21 joins, asking for no team.
    PlayerView Join() {
        client = fx.Connect(21);
        const auto user = User(21, "ace");
        client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::None, &user));
        fx.Advance(2);
        return ViewPlayer(fx, *room, *client);
    }
    std::map<GameTeam, int> Sides() { return CountSides(fx, *room); }

    RoomFixture fx{true};
    std::shared_ptr<SkyrendRoom> room;
    std::shared_ptr<FakeClient> client;
};

// The player asks for no team and the mode puts him on one; the bot that makes room goes from that side, so
// the sides stay even.
TEST_F(BotFilledRoomTest, ThePlayerWhoAsksForNoTeamTakesTheSlotOfABotOfTheSideTheModeGaveHim) {
    Create();
    ASSERT_EQ(Join().Team, GameTeam::Team1);
    // Four bots stand 2 to 2, and the joiner would make it 3 to 2. Taking out a bot of Team1 gives
    // 2 to 2 again, while taking one from Team2 would leave 3 to 1.
    const auto sides = Sides();
    EXPECT_EQ(sides.at(GameTeam::Team1), 2);
    EXPECT_EQ(sides.at(GameTeam::Team2), 2);
}

// The bot roster's user ids are not users': a roster bot that carries the joiner's id is someone else. The
// joiner takes no seat of his and copies nothing of his; the bot that makes room is one of the joiner's side.
TEST_F(BotFilledRoomTest, ARosterBotWithTheJoinersIdIsNotTakenForHisEarlierSeat) {
    auto namesake = std::make_shared<data::BotData>();
    namesake->UserID = 21;
    namesake->Name = "namesake";
    // The roster must hold the namesake before Create, as the room draws its bots when it is made.
    fx.data->Add(&data::StaticData::Bots, namesake);
    Create();  // the four bots are the whole roster, the namesake with them
    fx.OnRoom(*room, [&] {
        for (PlayerEntity* player : room->GameInstance()->Players())
            if (player->UserID == 21) player->Kills = 3;
    });

    const PlayerView joined = Join();
    ASSERT_TRUE(joined.Exists);
    EXPECT_EQ(joined.Name, "ace");
    EXPECT_EQ(joined.Team, GameTeam::Team1);
    EXPECT_EQ(fx.OnRoom(*room, [&] { return room->PlayerOf(*client)->Kills; }), 0)
        << "nothing of the namesake's is copied";
    const auto sides = Sides();
    EXPECT_EQ(sides.at(GameTeam::Team1), 2);
    EXPECT_EQ(sides.at(GameTeam::Team2), 2);
}

// Sends the same record with IsAdmin set to both kinds of server; only the fixture's third
// argument differs. The in-process server keeps the 1, and the dedicated one stores 0.
TEST(RoomJoinTest, OnlyTheInProcessServerBelievesAClientsAdminFlag) {
    for (bool inProcess : {false, true}) {
        SCOPED_TRACE(inProcess ? "in-process" : "dedicated");
        RoomFixture fx(true, false, inProcess);
        auto room = fx.Create(RoomFixture::Custom());
        ASSERT_NE(room, nullptr);
        auto client = fx.Connect(21);
        auto user = User(21, "ace");
        user.IsAdmin = 1;
        client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team1, &user));
        fx.Advance(2);
        const auto record = fx.f.server->GetUserData(*client);
        ASSERT_TRUE(record && record->Data);
        EXPECT_EQ(record->Data->IsAdmin, inProcess ? 1 : 0);
    }
}

// Weapon types 1 (primary) and 2 (secondary) have levels 1 to 5, players levels 1 to 30; weapons 100 and 200
// are of those types.
void AddLoadoutData(test::TestStaticData& data) {
    data.AddWeaponType(1, true);
    data.AddWeaponType(2, false);
    data.AddWeapon(100, 1);
    data.AddWeapon(200, 2);
    // Two types by five levels make ten goals. Level 0 gets no goal, yet the test below expects a
    // kit with upgrade level 0 to hold, while 6 and -1 are refused.
    for (std::int32_t type : {1, 2}) {
        for (std::int32_t level = 1; level <= 5; ++level) {
            auto goal = std::make_shared<data::WeaponGoal>();
            goal->WeaponLevelID = level;
            goal->WeaponTypeID = type;
            data.Add(&data::StaticData::WeaponGoals, goal);
        }
    }
    for (std::int32_t id = 1; id <= 30; ++id) {
        auto level = std::make_shared<data::Level>();
        level->ID = id;
        data.Add(&data::StaticData::Levels, level);
    }
}

// The arguments come as weapon and level for each slot, the same order as the rows the test below
// compares, so a kit sent and a kit kept can be read side by side.
data::UserLoadoutData Kit(std::int32_t primary, std::int32_t primaryLevel, std::int32_t secondary,
                          std::int32_t secondaryLevel) {
    data::UserLoadoutData kit;
    kit.PrimaryID = primary;
    kit.PrimaryUpgradeLevelID = primaryLevel;
    kit.SecondaryID = secondary;
    kit.SecondaryUpgradeLevelID = secondaryLevel;
    return kit;
}

// Checks that a bad record doesn't cost the player his join. Refusal works value by value: what
// holds is kept, what fails falls back to 0, and the list of loadouts keeps its length.
TEST_F(CustomRoomTest, TheRecordAClientSendsIsHeldAgainstTheStaticDataAndWhatFailsIsLoggedAndDropped) {
    AddLoadoutData(*fx.data);
    auto client = fx.Connect(21);
    auto user = User(21, "ace");
    user.LevelID = 30;
    user.Valor = -5;
    user.PlayShards = 7;
    // The levels added above end at 30, so 31 is the first value past them, while LevelID 30 is
    // the last that holds.
    user.AvatarTypeUpgradeLevelID = 31;
    user.Loadout = std::vector<data::UserLoadoutData>{
        Kit(100, 5, 200, 0),   // holds
        Kit(200, 3, 999, 1),   // a secondary in the primary slot, an unknown weapon
        Kit(100, 6, 200, -1),  // upgrade levels outside the weapon types' levels
        Kit(0, 0, 200, 5),     // an empty slot holds
    };
    client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team1, &user));
    fx.Advance(2);
    ASSERT_TRUE(ReadJoinResponse(client->Received(MessageId(M::MsgJoinResponse)).at(0)).Granted);

    // All refusals of one request are gathered in a single warning. Loadouts are counted from 0
    // there, so "Loadout 1" is the second kit in the list.
    EXPECT_EQ(fx.f.log->Count(
                  zarvo::LogLevel::Warning,
                  "[SERVER] Refused from the join request of 21: Valor -5, AvatarTypeUpgradeLevelID 31, "
                  "Loadout 1 primary 200, Loadout 1 secondary 999, Loadout 2 primary upgrade level 6, "
                  "Loadout 2 secondary upgrade level -1"),
              1);
    const auto record = fx.f.server->GetUserData(*client);
    ASSERT_TRUE(record && record->Data && record->Data->Loadout);
    const data::ServerUserData& kept = *record->Data;
    EXPECT_EQ(kept.LevelID, 30);
    EXPECT_EQ(kept.Valor, 0);
    EXPECT_EQ(kept.PlayShards, 7);
    EXPECT_EQ(kept.AvatarTypeUpgradeLevelID, 0);
    EXPECT_FALSE(kept.HasBounty);
    std::vector<std::vector<std::int32_t>> kits;
    for (const auto& kit : *kept.Loadout) {
        kits.push_back(
            {kit.PrimaryID, kit.PrimaryUpgradeLevelID, kit.SecondaryID, kit.SecondaryUpgradeLevelID});
    }
    // The second kit loses both weapons, and its levels 3 and 1 go with them, giving four zeros.
    // The third keeps weapons 100 and 200 and loses only the levels 6 and -1. The first and last
    // come through unchanged.
    EXPECT_EQ(kits, (std::vector<std::vector<std::int32_t>>{
                        {100, 5, 200, 0}, {0, 0, 0, 0}, {100, 0, 200, 0}, {0, 0, 200, 5}}));
    // The player entity is read as well as the stored record, because the game plays with the
    // entity's copy: the refused Valor must not reach it, and the accepted shards must.
    const auto [valor, shards] = fx.OnRoom(*room, [&] {
        const PlayerEntity* player = room->PlayerOf(*client);
        return std::pair(player->Valor, player->PlayShards);
    });
    EXPECT_EQ(valor, 0);
    EXPECT_EQ(shards, 7);

    // A record that holds passes without a word.
    auto other = fx.Connect(22);
    auto clean = User(22, "bob");
    clean.LevelID = 1;
    clean.Loadout = std::vector<data::UserLoadoutData>{Kit(100, 1, 200, 1)};
    other->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team2, &clean));
    fx.Advance(2);
    // The whole log is searched for this client's id, since any refusal would name it whatever the
    // refused field.
    for (const auto& entry : fx.f.log->Entries()) {
        EXPECT_EQ(entry.Text.find("join request of 22"), std::string::npos) << entry.Text;
    }
}

// The broken request and a good one from the same client are handled in one go. The broken one
// must make no player, or the good one would be ignored as a repeat and get no response.
TEST_F(CustomRoomTest, AMalformedJoinRequestIsDroppedWithAWarningAndTheRoomGoesOn) {
    auto client = fx.Connect(21);
    client->Send(MessageId(M::MsgRequestJoin), [](vireo::DataWriter& w) {
        w.WriteBits(1, 4);
        w.WriteInt32(0);  // the user record stops after its first field
    });
    const auto user = User(21, "ace");
    client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team1, &user));
    fx.Advance(2);
    int warnings = 0;
    for (const auto& entry : fx.f.log->Entries()) {
        // Only the start of the text is compared, which leaves the reason after the colon free to
        // change. The comparison yields 0 or 1, so the sum is the number of matching entries.
        warnings += entry.Level == zarvo::LogLevel::Warning &&
                    entry.Text.starts_with("[SERVER] Dropped a malformed join request from 21: ");
    }
    EXPECT_EQ(warnings, 1);
    // The well-formed request after it is still answered.
    EXPECT_EQ(client->Received(MessageId(M::MsgJoinResponse)).size(), 1u);
}

TEST_F(CustomRoomTest, AdmissionFollowsTheRoundAndTheRoom) {
    auto player = Join(21, "ace", GameTeam::Team2);
    // These two are never connected; they are only handed to CanAddClient. The second is a
    // different object from the joined client but has the same id 21, so the room has to recognise
    // a player by client id and not by address.
    const FakeClient newcomer(30);
    const FakeClient returning(21);
    EXPECT_EQ(room->CanAddClient(newcomer, GameTeam::None), JoinGameStatus::Allowed);  // Skirmish
    SetState(&IGameMode::BeginProgress);
    EXPECT_EQ(room->CanAddClient(newcomer, GameTeam::None), JoinGameStatus::InProgress);
    EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Warning,
                              "Room can't add player 30 because it's an in-progress custom game"),
              1);
    // The round that shuts out 30 lets 21 in, because a player of his is still in the match.
    EXPECT_EQ(room->CanAddClient(returning, GameTeam::None), JoinGameStatus::Allowed);  // has a player
    SetState(&IGameMode::EndGame);
    EXPECT_EQ(room->CanAddClient(newcomer, GameTeam::None), JoinGameStatus::LastMinute);
    EXPECT_EQ(
        fx.f.log->Count(zarvo::LogLevel::Warning, "Room can't add player 30 because room is in game over"),
        1);
}

// Puts the same question, a stranger asking for Team1 during play, to four kinds of session. Each
// case gets its own fixture, so the round and log of one can't affect the next.
TEST(RoomAdmissionTest, AnInProgressCustomGameAdmitsOnlyWhereTheSessionAllows) {
    struct Case {
        const char* Name;
        data::ServerInfo Record;
        JoinGameStatus Expected;
    };
    const std::vector<Case> cases{
        {"plain custom game", RoomFixture::Custom(), JoinGameStatus::InProgress},
        {"spectators past skirmish", RoomFixture::Custom(2, 3, {{"AreSpectatorsAllowed", 1}}),
         JoinGameStatus::Allowed},
        {"tournament session", RoomFixture::Custom(2, 3, {{"Skillz", 1}}), JoinGameStatus::Allowed},
        {"public game", RoomFixture::Record({{"Playlist", 3}, {"GameMode", 2}}), JoinGameStatus::Allowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RoomFixture fx(true);
        auto room = fx.Create(c.Record);
        ASSERT_NE(room, nullptr);
        fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->BeginProgress(); });
        // Client 30 has neither a player here nor a remembered seat, so the answer depends on the
        // session's settings alone.
        EXPECT_EQ(room->CanAddClient(FakeClient(30), GameTeam::Team1), c.Expected);
    }
}

TEST_F(CustomRoomTest, ALeaverOfARoundInProgressIsRememberedUntilGameOver) {
    // Bob stays so that the room outlives the leave: a custom room is torn down when its last
    // player goes.
    auto keeper = Join(22, "bob", GameTeam::Team1);
    auto leaver = Join(21, "ace", GameTeam::Team2);
    SetState(&IGameMode::BeginProgress);
    fx.Leave(leaver);
    const auto rejoins = fx.OnRoom(*room, [&] { return room->CustomGameRejoins(); });
    // The whole map is compared, so it also shows that bob, who stayed, isn't listed. The team is
    // kept beside the user id because the way back depends on it.
    EXPECT_EQ(rejoins, (std::unordered_map<std::int32_t, GameTeam>{{21, GameTeam::Team2}}));
    EXPECT_EQ(fx.calls->Count("ReplacementBot ace"), 0);  // no PauseOnDisconnect in a custom game
    EXPECT_EQ(fx.OnRoom(*room,
                        [&] {
                            return std::vector<std::int32_t>(room->QuitPlayers().begin(),
                                                             room->QuitPlayers().end());
                        }),
              std::vector<std::int32_t>{21});

    // The rejoin entry opens the door only to a request for the remembered team. With Team2 the id
    // 21 is allowed, and with None it is treated like any newcomer during play.
    const FakeClient returning(21);
    EXPECT_EQ(room->CanAddClient(returning, GameTeam::Team2), JoinGameStatus::Allowed);
    // The server asks with no team, so the user is turned away at approval.
    EXPECT_EQ(room->CanAddClient(returning, GameTeam::None), JoinGameStatus::InProgress);
    auto again = std::make_shared<FakeClient>(21, TokenData(21, ""));
    const auto approval = fx.f.Approve(again);
    EXPECT_EQ(approval->ApprovalState(), vireo::ClientApprovalState::Denied);
    EXPECT_EQ(approval->DenyReason(), SkyrendServer::CustomInProgressKey);

    SetState(&IGameMode::EndGame);
    EXPECT_TRUE(fx.OnRoom(*room, [&] { return room->CustomGameRejoins().empty(); }));
}

TEST_F(CustomRoomTest, ABountyTargetWhoLeavesTellsEachOfHisHuntersThatTheBountyIsLost) {
    auto ann = Join(21, "ann", GameTeam::Team1);
    auto bob = Join(22, "bob", GameTeam::Team1);
    auto cid = Join(23, "cid", GameTeam::Team1);
    auto target = Join(24, "tia", GameTeam::Team2);
    fx.OnRoom(*room, [&] {
        // The targets are set straight on the entities, so the test needs no play to hand out
        // bounties. Cid gets none though he is on the hunters' team, which separates being a
        // hunter from being a teammate.
        for (const FakeClient* hunter : {ann.get(), bob.get()})
            room->PlayerOf(*hunter)->SetBountyTarget(room->PlayerOf(*target));
    });
    fx.Leave(target);

    for (const auto& hunter : {ann, bob}) {
        const auto lost = hunter->Received(MessageId(M::MsgBountyLost));
        ASSERT_EQ(lost.size(), 1u) << hunter->ClientID();
        EXPECT_FALSE(MessageReader(lost[0])->ReadBool()) << "the target left; it did not expire";
        const auto [aim, result] = fx.OnRoom(*room, [&] {
            const PlayerEntity* player = room->PlayerOf(*hunter);
            return std::pair(player->BountyTarget(), player->BountyResultValue);
        });
        // The aim has to be cleared when the target goes, or the hunter would keep pointing at a
        // player who has left.
        EXPECT_EQ(aim, nullptr);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->UserID, std::int32_t(hunter->ClientID()));
        EXPECT_FALSE(result->WonBounty);
        EXPECT_EQ(result->LostStatus, BountyLostStatus::BountyLeft);
    }
    EXPECT_TRUE(cid->Received(MessageId(M::MsgBountyLost)).empty()) << "only hunters hear of it";
    EXPECT_FALSE(fx.OnRoom(*room, [&] { return room->PlayerOf(*cid)->BountyResultValue.has_value(); }));
}

TEST_F(CustomRoomTest, APlayerWithoutLoadoutsIsReportedOnceNotWithEverySnapshot) {
    auto ann = Join(21, "ann", GameTeam::Team1);  // her join request names no loadouts
    auto bob = Join(22, "bob", GameTeam::Team2);
    const auto [annID, bobID] = fx.OnRoom(
        *room, [&] { return std::pair(room->PlayerOf(*ann)->PlayerID, room->PlayerOf(*bob)->PlayerID); });
    // Matches the full text, index and count included, so a report for index 0 of 0 and one for
    // index 2 of 1 are counted apart.
    const auto reports = [&](std::uint16_t id, std::int32_t index, std::int32_t count) {
        return fx.f.log->Count(zarvo::LogLevel::Error, "Selected Loadout Index of " + std::to_string(index) +
                                                           " is invalid for Loadout count of " +
                                                           std::to_string(count) + " for Player ID " +
                                                           std::to_string(id));
    };
    fx.AdvanceSeconds(3.0);  // some 90 snapshots, each written for both clients
    EXPECT_EQ(reports(annID, 0, 0), 1);
    EXPECT_EQ(reports(bobID, 0, 0), 1);

    // She plays on with the empty kit; a valid selection clears the report, the next invalid one is told
    // again.
    fx.OnRoom(*room, [&] {
        PlayerEntity& player = *room->PlayerOf(*ann);
        player.Loadouts.push_back({});
        player.SelectedLoadoutIndex = 0;
    });
    // Time passes with the valid choice so that snapshots are written from it before the next
    // invalid one is set.
    fx.AdvanceSeconds(1.0);
    fx.OnRoom(*room, [&] { room->PlayerOf(*ann)->SelectedLoadoutIndex = 2; });
    fx.AdvanceSeconds(3.0);
    // The earlier report must not come again: ann's new fault is logged once under its own
    // numbers, index 2 with a count of 1, and bob, whose state never changed, stays at one report.
    EXPECT_EQ(reports(annID, 0, 0), 1);
    EXPECT_EQ(reports(annID, 2, 1), 1);
    EXPECT_EQ(reports(bobID, 0, 0), 1);
}

// User 11 is the host named in the room's record. When he goes, 12 must become host both in the
// session and in a PUT sent to the web service.
TEST_F(CustomRoomTest, TheHostsLeaveHandsTheRoomOnAndTheLastLeaveEndsIt) {
    auto host = Join(11, "host", GameTeam::Team1);
    auto guest = Join(12, "guest", GameTeam::Team2);
    fx.Leave(host);
    EXPECT_EQ(fx.OnRoom(*room, [&] { return room->GameInstance()->Session->CustomGameHostUserID; }), 12);
    bool put = false;
    for (const auto& request : fx.f.api->Requests()) {
        // The method is tested first because at() throws when a body lacks the key, and requests
        // of other kinds need not have it.
        put =
            put || (request.Method == data::WebRequestMethod::Put && request.MakeBody().at("hostUid") == 12);
    }
    EXPECT_TRUE(put);
    EXPECT_FALSE(room->IsTornDown());
    fx.Leave(guest);
    EXPECT_TRUE(room->IsTornDown());
}

TEST_F(CustomRoomTest, SpectatingTakesThePlayerOutAndIsRefusedTwice) {
    auto client = Join(21, "ace", GameTeam::Team1);
    // Three requests are sent but only two are answered. The second arrives while the first is
    // still queued and is dropped without a word; the third comes after the change and is refused.
    client->Send(MessageId(M::MsgRequestSpectate));
    client->Send(MessageId(M::MsgRequestSpectate));  // one queued request per client
    fx.Advance(2);
    client->Send(MessageId(M::MsgRequestSpectate));
    fx.Advance(2);
    const auto responses = client->Received(MessageId(M::MsgSpectateResponse));
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_TRUE(ReadGranted(responses[0]));
    EXPECT_FALSE(ReadGranted(responses[1]));  // already a spectator
    EXPECT_FALSE(ViewPlayer(fx, *room, *client).Exists);
    const auto lists = client->Received(MessageId(M::MsgSpectatorList));
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(ReadSpectatorList(lists.back()), std::vector<std::string>{"ace"});
}

TEST_F(CustomRoomTest, ATeamChangeNeedsTheOwnerSkirmishAndTenSecondsSinceTheLast) {
    auto client = Join(21, "ace", GameTeam::Team1);
    auto other = Join(22, "bob", GameTeam::Team1);
    const std::uint16_t id = ViewPlayer(fx, *room, *client).ID;
    // Whoever sends, the message names the first client's player and the returned team is his.
    // That lets the first call show another client trying to move a player who isn't its own.
    const auto change = [&](FakeClient& sender, GameTeam team) {
        sender.Send(MessageId(M::MsgRequestTeamChange), [&](vireo::DataWriter& w) {
            w.WriteUInt16(id);
            w.WriteBits(static_cast<std::uint32_t>(team), 4);
        });
        fx.Advance(2);
        return ViewPlayer(fx, *room, *client).Team;
    };
    EXPECT_EQ(change(*other, GameTeam::Team2), GameTeam::Team1);  // not the owner
    EXPECT_EQ(change(*client, GameTeam::Team2), GameTeam::Team2);
    EXPECT_EQ(change(*client, GameTeam::Team1), GameTeam::Team2);  // too soon
    // Waits past the ten seconds, so that the next refusal can only come from the state of the
    // round.
    fx.AdvanceSeconds(10.5);
    SetState(&IGameMode::BeginProgress);
    EXPECT_EQ(change(*client, GameTeam::Team1), GameTeam::Team2);  // outside Skirmish
    SetState(&IGameMode::BeginSkirmish);
    // This follows the refusal almost at once and still succeeds, so a refused request does not
    // start the ten seconds again; only a change that was made counts.
    EXPECT_EQ(change(*client, GameTeam::Team1), GameTeam::Team1);
}

// A custom room of four (two a side) run by the real team deathmatch and the real bots, with 21 and 22 on
// Team1 and 23 on Team2.
class TeamShareRoomTest : public ::testing::Test {
protected:
    static constexpr std::int32_t TeamDeathmatchID = 8;
    // The templates, the mode's static data and the services must be registered before the room is
    // made from them. Callers add settings through extra, which is taken by value because
    // PlayerCount is put in front and the list is then moved on.
    void Create(std::vector<std::pair<std::string, nlohmann::json>> extra = {}) {
        fx.AddTemplate<BotPlayerEntity>(RoomBots::BotTemplateName);
        fx.AddTemplate<GameModeTDM>("TeamDeathmatch");
        fx.data->AddGameMode(TeamDeathmatchID, "TeamDeathmatch", "TDM", 5);
        fx.ServicesFactory = [] { return std::make_unique<MatchServices>(); };
        extra.insert(extra.begin(), {"PlayerCount", 4});
        room = fx.Create(RoomFixture::Custom(TeamDeathmatchID, 3, std::move(extra)));
        ASSERT_NE(room, nullptr);
        for (const auto& [id, team] : {std::pair{21u, GameTeam::Team1}, std::pair{22u, GameTeam::Team1},
                                       std::pair{23u, GameTeam::Team2}})
            clients[id] = Join(id, team);
        // The tests below count on this 2 to 1 start with Team1 full, so the mode must have left
        // each player on the team he asked for.
        ASSERT_EQ(Team(21), GameTeam::Team1);
        ASSERT_EQ(Team(22), GameTeam::Team1);
        ASSERT_EQ(Team(23), GameTeam::Team2);
    }
    std::shared_ptr<FakeClient> Join(std::uint32_t id, GameTeam team) {
        auto client = fx.Connect(id);
        const auto user = User(std::int32_t(id), "p" + std::to_string(id));
        client->Send(MessageId(M::MsgRequestJoin), JoinBody(team, &user));
        fx.Advance(2);
        return client;
    }
    // An id that was not joined makes at() throw, while a client that has lost its player reads as
    // None.
    GameTeam Team(std::uint32_t id) { return ViewPlayer(fx, *room, *clients.at(id)).Team; }
    std::map<GameTeam, int> Sides() { return CountSides(fx, *room); }

    RoomFixture fx{true};
    std::shared_ptr<SkyrendRoom> room;
    std::map<std::uint32_t, std::shared_ptr<FakeClient>> clients;
};

// A warm-up team change to a team that holds its share is refused; once a place is free it is made.
TEST_F(TeamShareRoomTest, AWarmUpTeamChangeNeverMakesATeamLargerThanItsShare) {
    Create();
    FakeClient& sender = *clients.at(23);
    const std::uint16_t id = ViewPlayer(fx, *room, sender).ID;
    const auto change = [&](GameTeam team) {
        sender.Send(MessageId(M::MsgRequestTeamChange), [&](vireo::DataWriter& w) {
            w.WriteUInt16(id);
            w.WriteBits(static_cast<std::uint32_t>(team), 4);
        });
        fx.Advance(2);
        return Team(23);
    };
    EXPECT_EQ(change(GameTeam::Team1), GameTeam::Team2) << "Team1 holds its two";
    EXPECT_EQ(change(GameTeam::All), GameTeam::Team2) << "no team of the two";
    EXPECT_EQ(Sides().at(GameTeam::Team1), 2);
    // With 22 gone, Team1 holds one of its two places, and the same request that failed before now
    // goes through. It needs no ten-second wait, as the earlier refusals changed nothing.
    fx.Leave(clients.at(22));
    EXPECT_EQ(change(GameTeam::Team1), GameTeam::Team1);
}

// A player who leaves a full team has a bot stand in on his side, though he still counts there as it is
// made; back, he takes his own seat from it, though it still counts there as he arrives.
TEST_F(TeamShareRoomTest, ARejoiningPlayerGetsHisOwnSeatBackFromHisStandIn) {
    // PauseOnDisconnect brings the bot in; without it a custom room leaves the seat empty, as the
    // test of the remembered leaver shows.
    Create({{"PauseOnDisconnect", 1}});
    fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->BeginProgress(); });
    fx.Leave(clients.at(21));
    ASSERT_EQ(Sides().at(GameTeam::Team1), 2) << "a bot stands in for him on his side";
    // The new client replaces the old one under 21, so Team reads the player of the new
    // connection. Team1 goes from 21 and 22 to 22 and a bot, then back to 21 and 22. Counting the
    // bot against him would find the team full.
    clients[21] = Join(21, GameTeam::Team1);
    EXPECT_EQ(Team(21), GameTeam::Team1);
    const auto sides = Sides();
    EXPECT_EQ(sides.at(GameTeam::Team1), 2);
    EXPECT_EQ(sides.at(GameTeam::Team2), 1);
}

TEST(RoomSpectatorTest, SpectatorSeatsLimitSpectatorsOnly) {
    RoomFixture fx(false);
    data::ServerInfo record = RoomFixture::Record({{"Playlist", 3}, {"GameMode", 2}});
    record.NumTeams = 2;
    record.TeamSize = 1;
    // Each entry pairs a team number with its user ids. The ids 31 to 33 are in neither, which is
    // what makes them spectators here.
    record.Teams = {{1, {21}}, {2, {22}}};
    auto room = fx.Create(record);
    ASSERT_NE(room, nullptr);
    // Users outside the matchmaking teams watch, two seats at most.
    auto first = fx.Connect(31, "w1");
    auto second = fx.Connect(32, "w2");
    auto third = fx.Connect(33, "w3");
    fx.Advance(2);
    // Each of the three gets exactly one answer, the third a refusal, and none is offered a place
    // as a player instead.
    for (auto& [client, granted] :
         {std::pair{first, true}, std::pair{second, true}, std::pair{third, false}}) {
        const auto responses = client->Received(MessageId(M::MsgSpectateResponse));
        ASSERT_EQ(responses.size(), 1u);
        EXPECT_EQ(ReadGranted(responses[0]), granted);
        EXPECT_TRUE(client->Received(MessageId(M::MsgJoinResponse)).empty());
    }
    // A matchmade player joins without asking, whatever the spectator seats.
    auto player = fx.Connect(22, "ace");
    fx.Advance(2);
    EXPECT_TRUE(player->DisconnectReasons().empty());
    const auto responses = player->Received(MessageId(M::MsgJoinResponse));
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(ReadJoinResponse(responses[0]).Granted);
    EXPECT_EQ(ViewPlayer(fx, *room, *player).Team, GameTeam::Team2);
}

TEST(RoomSpectatorTest, AFullCustomRoomTurnsAwayAnotherSpectatorOnArrival) {
    RoomFixture fx(true);
    auto room = fx.Create(RoomFixture::Custom());
    ASSERT_NE(room, nullptr);
    // Nothing is advanced in this test: seats are given and the third client is turned away while
    // it connects, without a request from it.
    auto first = fx.Connect(31, "w1");
    auto second = fx.Connect(32, "w2");
    auto third = fx.Connect(33, "w3");
    EXPECT_TRUE(first->DisconnectReasons().empty());
    EXPECT_TRUE(second->DisconnectReasons().empty());
    EXPECT_EQ(third->DisconnectReasons(), std::vector<std::string>{""});
    EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Log, "[SERVER] Client KICKED. No empty spectator slots!"), 1);
    const auto lists = first->Received(MessageId(M::MsgSpectatorList));
    ASSERT_FALSE(lists.empty());
    // The last list is the one to read, as a new one goes out when spectators change. It must not
    // name the client that was turned away.
    EXPECT_EQ(ReadSpectatorList(lists.back()), (std::vector<std::string>{"w1", "w2"}));
}

TEST(RoomLeaveTest, APublicPlayerWhoLeavesDuringPlayLeavesAReplacementBot) {
    RoomFixture fx(false);
    data::ServerInfo record = RoomFixture::Record({{"Playlist", 3}, {"GameMode", 2}});
    auto room = fx.Create(record);
    ASSERT_NE(room, nullptr);
    auto client = fx.Connect(21, "ace");
    fx.Advance(2);
    ASSERT_TRUE(ViewPlayer(fx, *room, *client).Exists);
    // The round has to be in progress before the leave, since the replacement is for a player lost
    // during play.
    fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->BeginProgress(); });
    auto other = fx.Connect(22, "bob");
    fx.Leave(client);
    EXPECT_EQ(fx.calls->Count("ReplacementBot ace"), 1);
    EXPECT_FALSE(room->IsTornDown());  // a public room ends on its last leave only in game over
}

// A tournament match is taken as a whole or not at all. One bad value makes the room keep its own
// map 7 and mode 2, and the join is granted all the same.
TEST(RoomTournamentTest, TheFirstJoinLoadsTheMatchItBringsWhenTheStaticDataKnowsIt) {
    struct Case {
        const char* Name;
        // The values are map, mode and duration in that order, as the cases below show by spoiling
        // one at a time.
        data::SkillzMatchData Match;
        std::int32_t Map, Mode;
    };
    const std::vector<Case> cases{
        {"known match", {12, 4, 300}, 12, 4},
        {"unknown map", {99, 4, 300}, 7, 2},
        {"unknown mode", {12, 55, 300}, 7, 2},
        {"duration out of bounds", {12, 4, 1000000}, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RoomFixture fx(false, true);
        auto room = fx.Create(RoomFixture::Custom());
        ASSERT_NE(room, nullptr);
        auto client = fx.Connect(21);
        const auto user = User(21, "ace");
        client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team1, &user, &c.Match));
        fx.Advance(2);
        const auto responses = client->Received(MessageId(M::MsgJoinResponse));
        ASSERT_EQ(responses.size(), 1u);
        EXPECT_TRUE(ReadJoinResponse(responses[0]).Granted);
        const auto [map, mode] = fx.OnRoom(*room, [&] {
            return std::pair{room->GameInstance()->Session->MapID, room->GameInstance()->Session->ModeID};
        });
        EXPECT_EQ(map, c.Map);
        EXPECT_EQ(mode, c.Mode);
    }
}

}  // namespace
}  // namespace skyrend::game::server_test
