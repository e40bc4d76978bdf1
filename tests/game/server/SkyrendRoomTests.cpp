/*
 * Builds SkyrendRoom matches from server records and follows them to their removal: which mode,
 * map and stage a record yields, when an empty room times out, what game over submits, and when
 * the server stops. RoomFixture moves time on by hand through Advance and AdvanceSeconds, and
 * OnRoom runs a lambda against the match and returns its result. Removal of a room waits for the
 * dispatcher, so a room can be torn down while the server still lists it, until the test calls
 * Update.
 */
#include <gtest/gtest.h>

#include "game/core/SessionEntity.h"
#include "game/entities/CloakRingEntity.h"
#include "game/modes/IGameMode.h"
#include "game/server/RoomTestSupport.h"
#include "support/RecordingDebugDrawer.h"

namespace skyrend::game::server_test {
namespace {

// Plain copies of match values, gathered in one OnRoom call so that the assertions can run
// afterwards without touching the live core.
struct SessionView {
    bool IsCustom = false;
    std::int32_t ModeID = 0;
    std::int32_t MapID = 0;
    GameState State = GameState::Idle;
    std::string GameModeList;
    std::int32_t StageID = 0;
    bool HasDuration = false;
    bool HasCombatMakers = false;
};

SessionView View(RoomFixture& fx, SkyrendRoom& room) {
    return fx.OnRoom(room, [&room] {
        SkyrendGameCore& core = *room.GameInstance();
        SessionView view;
        view.IsCustom = core.Session->IsCustom;
        view.ModeID = core.Session->ModeID;
        view.MapID = core.Session->MapID;
        view.State = core.GameMode()->State();
        view.GameModeList = core.Playlist().GameModeList;
        // A match without a stage reads as 0, which is what the cases outside survival expect.
        view.StageID = core.Stage ? core.Stage->ID : 0;
        // Both factories have to be set; either one missing makes this false.
        view.HasCombatMakers = core.Factories().WeaponContextFactory && core.Factories().AirstrikeFactory;
        return view;
    });
}

TEST(CreateRoomTest, BuildsTheFirstModeAndMapFromTheRecord) {
    struct Case {
        const char* Name;
        bool Skillz;
        data::ServerInfo Record;
        // What the room must end up with, which can differ from what the record asks for: the
        // public record names mode 4 and map 12 but starts on mode 2 and map 7.
        std::int32_t Mode, Map, Stage;
        bool Custom;
        std::optional<GameState> State;  // a public room's first mode runs its own round
        // The playlist's list keeps the record's mode even when another one starts, so the public
        // and tournament cases expect "4" here beside mode 2.
        const char* ModeList;
    };
    const std::vector<Case> cases{
        {"custom room", false, RoomFixture::Custom(2, 3), 2, 3, 0, true, GameState::Skirmish, "2"},
        {"public room starts on the first mode and map", false,
         RoomFixture::Record({{"Playlist", 3}, {"GameMode", 4}, {"Map", 12}}), 2, 7, 0, false, std::nullopt,
         "4"},
        {"custom survival loads the stage of its map", false, RoomFixture::Custom(7, 12), 7, 12, 5, true,
         GameState::Skirmish, "7"},
        {"tournament server ignores the record's mode and map", true, RoomFixture::Custom(4, 12), 2, 7, 0,
         true, GameState::Skirmish, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fixture for each case keeps the logs apart, so the single "Room started" entry
        // below belongs to this room.
        RoomFixture fx(true, c.Skillz);
        auto room = fx.Create(c.Record);
        ASSERT_NE(room, nullptr);
        const SessionView view = View(fx, *room);
        EXPECT_EQ(view.ModeID, c.Mode);
        EXPECT_EQ(view.MapID, c.Map);
        EXPECT_EQ(view.StageID, c.Stage);
        EXPECT_EQ(view.IsCustom, c.Custom);
        // The public case gives no state, so its state goes unchecked.
        if (c.State) {
            EXPECT_EQ(view.State, *c.State);
        }
        EXPECT_EQ(view.GameModeList, c.ModeList);
        EXPECT_TRUE(view.HasCombatMakers) << "pawns get weapon contexts, perks airstrikes";
        EXPECT_EQ(room->SnapshotRate(), SkyrendRoom::RoomSnapshotRate);
        EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Log, "[SERVER] Room started"), 1);
    }
}

// Each record fails for a different reason, from a missing criterion to an unknown mode, yet the
// outcome is the same: CreateRoom returns false, the server lists no room and the reason is logged
// once as an error.
TEST(CreateRoomTest, ARecordThatCannotBuildARoomLeavesNothingBehind) {
    struct Case {
        const char* Name;
        data::ServerInfo Record;
        std::string Error;
    };
    const std::vector<Case> cases{
        {"no playlist", RoomFixture::Record({{"GameMode", 2}}),
         "No playlist criterion found in server object srv-1, aborting!"},
        {"survival map without a stage", RoomFixture::Custom(7, 3),
         "[SERVER] Could not create the room of server object srv-1: no survival stage for map 3"},
        {"map without an arena", RoomFixture::Custom(2, 99),
         "[SERVER] Could not create the room of server object srv-1: Could not find map ID: 99"},
        {"unknown game mode", RoomFixture::Custom(55, 3),
         "[SERVER] Could not create the room of server object srv-1: unknown game mode 55"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RoomFixture fx;
        fx.f.server->Start(false);
        EXPECT_FALSE(fx.f.server->CreateRoom(c.Record));
        EXPECT_TRUE(fx.f.server->Server().Rooms().empty());
        EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Error, c.Error), 1);
    }
}

// Of these three, only the custom room on an ordinary server is closed for being empty. The public
// room and the tournament server's room stay open past the same limit.
TEST(RoomLifecycleTest, AnEmptyRoomTimesOutOnlyWhereTheIdleRuleApplies) {
    struct Case {
        const char* Name;
        bool Skillz;
        data::ServerInfo Record;
        bool TimesOut;
    };
    const std::vector<Case> cases{
        {"custom room", false, RoomFixture::Custom(), true},
        {"public PvP room", false, RoomFixture::Record({{"Playlist", 3}, {"GameMode", 2}}), false},
        {"custom room on a tournament server", true, RoomFixture::Custom(), false},
    };
    const std::string warning = "Room has been open for over 30 seconds with no players, shutting down";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RoomFixture fx(false, c.Skillz);
        auto room = fx.Create(c.Record);
        ASSERT_NE(room, nullptr);
        // 29.5 seconds stays just under the 30 second limit, so there is no warning and no queued
        // removal yet. The 0.75 added below makes 30.25, just past it.
        fx.AdvanceSeconds(29.5);
        EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Warning, warning), 0);
        EXPECT_EQ(fx.f.dispatcher.QueuedCount(), 0u);
        fx.AdvanceSeconds(0.75);
        EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Warning, warning), c.TimesOut ? 1 : 0);
        // The timeout does not remove the room by itself; the dispatcher does, and losing its only
        // room stops the server.
        fx.f.dispatcher.Update();
        EXPECT_EQ(fx.f.server->Server().Rooms().empty(), c.TimesOut);
        EXPECT_EQ(fx.f.server->IsRunning(), !c.TimesOut);
    }
}

TEST(RoomLifecycleTest, GameOverSubmitsAndDeListsOnceAndLeavingItStopsTheServer) {
    RoomFixture fx(true);
    auto room = fx.Create(RoomFixture::Custom());
    ASSERT_NE(room, nullptr);
    // Someone has to be connected here, because game over in an empty room tears it down at once
    // and would leave no game-over phase to observe.
    auto client = fx.Connect(11, "host");
    fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->EndGame(); });
    EXPECT_EQ(fx.calls->Count("ProcessRoundEnd"), 1);
    EXPECT_EQ(fx.calls->Count("SubmitScores"), 1);
    // Counts the de-listing requests sent so far and checks on the way that each one names this
    // server and reports it as stopped. Requests with other methods are passed over.
    const auto puts = [&] {
        int n = 0;
        for (const auto& request : fx.f.api->Requests()) {
            if (request.Method != data::WebRequestMethod::Put) continue;
            EXPECT_EQ(request.EndPoint, "portal/servers/srv-1");
            EXPECT_EQ(request.MakeBody().at("serverStatus"), "STOPPED");
            ++n;
        }
        return n;
    };
    EXPECT_EQ(puts(), 1);
    // Game over alone keeps the server up while a client is still there.
    EXPECT_TRUE(fx.f.server->IsRunning());

    // Moving on from game over is what ends the room: it is torn down instead of playing another
    // round.
    fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->BeginSkirmish(); });
    EXPECT_TRUE(room->IsTornDown());
    EXPECT_EQ(client->DisconnectReasons(), std::vector<std::string>{""});
    EXPECT_EQ(puts(), 1);  // already de-listed
    // The room can still be asked for admission between its teardown and its removal, and it has
    // to refuse then.
    EXPECT_EQ(room->CanAddClient(FakeClient(12), GameTeam::None), JoinGameStatus::LastMinute);
    fx.f.dispatcher.Update();
    EXPECT_TRUE(fx.f.server->Server().Rooms().empty());
    EXPECT_FALSE(fx.f.server->IsRunning());
    EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Log, "[SERVER] Room stopped"), 1);
}

TEST(RoomLifecycleTest, AFailedDeListingIsRetriedWithBackOffUntilItGoesThroughOrTheAttemptsAreSpent) {
    struct Case {
        const char* Name;
        // With 2 failures, attempts 0 and 1 get 500 and attempt 2 gets 200, which makes 3 PUTs.
        // With 4, every attempt fails and the room gives up.
        std::size_t Failures;  // answers of 500 before one of 200
        std::size_t Puts;
        bool GivenUp;
    };
    const std::string givenUp = "[SERVER] The server record is still listed after 4 de-listing attempts";
    for (const Case& c :
         {Case{"the third attempt goes through", 2, 3, false}, Case{"four failures", 4, 4, true}}) {
        SCOPED_TRACE(c.Name);
        RoomFixture fx(true);
        // A public round's game over lasts long enough for every retry.
        auto room = fx.Create(RoomFixture::Record({{"Playlist", 3}, {"GameMode", 2}}));
        ASSERT_NE(room, nullptr);
        auto client = fx.Connect(11, "host");
        SkyrendGameCore& core = *room->GameInstance();
        // The end time is read in the same call as EndGame, so that the delays below are measured
        // from the moment the game ended.
        const double ended = fx.OnRoom(*room, [&] {
            core.GameMode()->EndGame();
            return core.NetworkTime();
        });
        // Every PUT is answered as soon as it is seen; the room learns of a failure in its next tick. Times
        // are the match's network time (slowed down at game over), read while the room waits for its next
        // step.
        std::vector<double> putAt;  // seconds after the game ended
        // The loop looks for one PUT more than expected, so a surplus attempt shows up as a wrong
        // count. When the room behaves, that extra PUT never comes and the limit of 1800 steps
        // ends the loop.
        for (int step = 0; step < 30 * 60 && putAt.size() < c.Puts + 1; ++step) {
            std::vector<data::APIRequest> puts;
            for (const auto& request : fx.f.api->Requests()) {
                if (request.Method == data::WebRequestMethod::Put) puts.push_back(request);
            }
            // Requests returns everything recorded so far, so the number of times already noted
            // marks where the unanswered PUTs begin.
            for (std::size_t i = putAt.size(); i < puts.size(); ++i) {
                EXPECT_EQ(puts[i].MakeBody().at("serverStatus"), "STOPPED");
                // The first PUT goes out with game over itself, so it counts as time 0; later ones
                // are timed when this loop sees them.
                putAt.push_back(i == 0 ? 0.0 : core.NetworkTime() - ended);
                FakeAPIService::Answer(puts[i], i < c.Failures ? 500 : 200, nlohmann::json::object());
            }
            // The dispatcher runs before the room advances, so that whatever the answer queued is
            // done by the room's next step.
            fx.f.dispatcher.Update();
            fx.Advance();
        }
        ASSERT_EQ(putAt.size(), c.Puts);
        // The wait doubles after each failure: 2, 4 and 8 seconds, which add up to 2, 6 and 14.
        // The tolerance covers attempts being noticed a step or so late.
        const double expected[] = {0.0, 2.0, 6.0, 14.0};
        for (std::size_t i = 0; i < putAt.size(); ++i)
            EXPECT_NEAR(putAt[i], expected[i], 0.25) << "attempt " << i;
        EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Error, givenUp), c.GivenUp ? 1 : 0);
        // Neither success nor giving up ends the match early; the game-over phase goes on.
        EXPECT_FALSE(room->IsTornDown());
    }
}

// With no players left to show the result to, the room skips the game-over phase, but the scores
// are still submitted.
TEST(RoomLifecycleTest, GameOverWithNobodyConnectedTearsDownAtOnce) {
    RoomFixture fx(false);
    auto room = fx.Create(RoomFixture::Record({{"Playlist", 3}, {"GameMode", 2}}));
    ASSERT_NE(room, nullptr);
    fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->EndGame(); });
    EXPECT_EQ(fx.calls->Count("SubmitScores"), 1);
    EXPECT_TRUE(room->IsTornDown());
    // The room keeps running until the server removes it, without its core.
    fx.Advance(3);
    fx.f.dispatcher.Update();
    EXPECT_FALSE(fx.f.server->IsRunning());
}

TEST(RoomLifecycleTest, RoundStateChangesCallTheRoomServices) {
    RoomFixture fx(true);
    auto room = fx.Create(RoomFixture::Custom());
    ASSERT_NE(room, nullptr);
    auto client = fx.Connect(11, "host");
    fx.OnRoom(*room, [&] {
        IGameMode& mode = *room->GameInstance()->GameMode();
        // The three states are entered back to back in one call, so any service called twice for
        // the same round would show in the counts below.
        mode.BeginProgress();
        mode.BeginOvertime();
        mode.BeginSuddenDeath();
    });
    EXPECT_EQ(fx.calls->Count("ScheduleBounties"), 1);  // not again from overtime or sudden death
    for (GameState state : {GameState::Progress, GameState::Overtime, GameState::SuddenDeath}) {
        // The recorded call name carries the state as an integer, so the expected text is built
        // the same way. One call for each state shows that pickups are handled anew at every
        // change.
        EXPECT_EQ(fx.calls->Count("PickupSpawns " + std::to_string(int(state))), 1);
    }
}

TEST(RoomLifecycleTest, EnteringProgressInAPvEModeGivesHumansTheSurvivalLoadout) {
    RoomFixture fx(true);
    // Mode 7 on map 12 is the survival pairing that has a stage; on map 3 the room could not be
    // created.
    auto room = fx.Create(RoomFixture::Custom(7, 12));
    ASSERT_NE(room, nullptr);
    auto client = fx.Connect(11);
    const auto user = User(11, "ace");
    // The player has to have joined before progress begins, since the loadout goes to the humans
    // present at that moment. The two steps that follow give the room time to handle the message.
    client->Send(11, JoinBody(GameTeam::Team2, &user));
    fx.Advance(2);
    fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->BeginProgress(); });
    EXPECT_EQ(fx.calls->Count("LoadoutAndSpawn ace 0"), 1);
}

TEST(RoomLifecycleTest, ClientPauseAndResumeApplyOnlyOnAnOfflineTournamentServer) {
    // Offline and tournament have to be true together; either one alone leaves the pause state as
    // it was.
    for (auto [offline, skillz, pauses] :
         {std::tuple{true, true, true}, std::tuple{false, true, false}, std::tuple{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "offline " << offline << " tournament " << skillz);
        RoomFixture fx(offline, skillz);
        auto room = fx.Create(RoomFixture::Custom());
        ASSERT_NE(room, nullptr);
        auto client = fx.Connect(11, "host");
        const auto pauseState = [&] {
            return fx.OnRoom(*room, [&] { return room->GameInstance()->GameMode()->PauseState(); });
        };
        fx.OnRoom(*room, [&] { room->GameInstance()->GameMode()->BeginProgress(); });
        // Only a change from this value is tested, so the cases need not name the state that a
        // pause leads to.
        const ModePauseState before = pauseState();
        client->Send(55);
        fx.Advance(2);
        EXPECT_EQ(pauseState() != before, pauses);
        client->Send(56);
        fx.Advance(2);
    }
}

// The game server's debug display reaches the first room's match, whose entities draw their own overlays.
TEST(RoomDebugOverlayTest, TheServersDebugDisplayDrawsTheRoomsMatch) {
    vireo::test::RecordingDebugDrawer drawer;  // outlives the server
    RoomFixture fx;
    // The drawer is handed to the server before the room exists, so the match created later has to
    // pick it up from there.
    fx.f.server->Server().SetDebugDrawer(&drawer);
    fx.AddTemplate<CloakRingEntity>("CloakRing")->CollisionRadius =
        10.0f;  // pooled templates keep old values
    auto room = fx.Create(RoomFixture::Custom());
    ASSERT_NE(room, nullptr);
    const std::size_t entities = fx.OnRoom(*room, [&] {
        SkyrendGameCore& core = *room->GameInstance();
        core.Instantiate<CloakRingEntity>("CloakRing").SetPosition({1.0f, 2.0f});
        // Drawing and counting happen in the same call, so no entity can come or go between the
        // two figures compared below.
        fx.f.server->Server().DrawDebugDisplay();
        return core.Engine().Entities().size();
    });
    // For n entities the drawer has to see n + 1 white calls, because the ring adds one of its own
    // to the one every entity gets.
    const auto whites =
        std::count(drawer.Calls.begin(), drawer.Calls.end(), vireo::test::RecordingDebugDrawer::White);
    EXPECT_EQ(static_cast<std::size_t>(whites), entities + 1) << "one per entity, and the ring's own";
    // The text holds the position (1, 2) and the template's radius of 10, so it shows that the
    // instance took over the template's value.
    EXPECT_NE(std::find(drawer.Calls.begin(), drawer.Calls.end(), "circle 1 2 10"), drawer.Calls.end());
}

}  // namespace
}  // namespace skyrend::game::server_test
