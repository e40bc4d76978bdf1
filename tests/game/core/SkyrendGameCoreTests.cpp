/*
 * Drives the game core as a whole: set-up, map loading, time scale, player registry, pawns, the
 * tick, projectile prediction and the ready message. Most tests build a server match with fake
 * collaborators, call Init to create the session and then, where needed, spawn a mode and add
 * players. Client behaviour is tested with a second core built around a fake client. Time moves
 * only through Tick or Run, so delays and tweens are checked at exact steps. Results are read from
 * the core's state, sent messages, logs and recorded calls.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include <gtest/gtest.h>

#include "game/arena/Arena.h"
#include "game/arena/SceneInfo.h"
#include "game/core/CoreMessages.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/DefaultResourceLoader.h"
#include "game/core/SkyrendNetworkMessages.h"

namespace skyrend::game {
namespace {

using namespace test;
using M = SkyrendNetworkMessages;
// One simulation step at 30 ticks per second; the step counts below rest on it, for example 15
// steps for half a second.
constexpr float Step = 1.0f / 30.0f;

// ---- construction and set-up ----

TEST(SkyrendGameCoreTest, RequiresItsContextAndSeedsConsecutively) {
    ServerMatch match;
    FakeClient client;
    // A bare nullptr would not say which constructor is meant. The cast selects the room overload
    // here and the client overload below.
    EXPECT_THROW(SkyrendGameCore(match.Data, match.Arenas, static_cast<IMatchRoom*>(nullptr), match.Log,
                                 nullptr, match.Table),
                 ArgumentNullError);
    EXPECT_THROW(SkyrendGameCore(match.Data, match.Arenas, static_cast<IMatchClient*>(nullptr), nullptr,
                                 match.Log, nullptr, match.Table),
                 ArgumentNullError);
    SkyrendGameCore first(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table);
    SkyrendGameCore second(match.Data, match.Arenas, &match.Room, match.Log, nullptr, match.Table);
    // The seed counter is shared by the cores of the process. Only the difference is checked,
    // since earlier tests may already have taken seeds.
    EXPECT_EQ(second.Seed(), first.Seed() + 1);
    EXPECT_GE(first.Seed(), 1);
    EXPECT_EQ(first.Context(), vireo::GameContext::Client);
    EXPECT_EQ(second.Timestep(), 1.0f / 30.0f);
    EXPECT_EQ(second.Tickrate(), 30);
}

TEST(SkyrendGameCoreTest, InitSpawnsTheSessionAndDecidesTheMapVote) {
    struct Case {
        std::int32_t PlaylistID;
        std::vector<std::int32_t> Filter;
        bool Skip;
    };
    // The vote is skipped only in the case with both a non-empty filter and playlist 2. Changing
    // either one, to playlist 1 or to an empty filter, brings the vote back.
    for (const Case& c : {Case{2, {7}, true}, Case{1, {7}, false}, Case{2, {}, false}}) {
        ServerMatch match;
        match.Playlist.ID = c.PlaylistID;
        match.Init(std::nullopt, c.Filter);
        EXPECT_EQ(match.Core->SkipMapVote, c.Skip) << c.PlaylistID;
        ASSERT_NE(match.Core->Session, nullptr);
        EXPECT_EQ(match.Core->Session->MaxPlayers, 2);
        EXPECT_TRUE(match.Core->Session->FillBots);
        // A network ID shows that the session was spawned on the network and not merely
        // instantiated.
        EXPECT_FALSE(match.Core->Session->NetworkID().IsEmpty());
    }
}

TEST(SkyrendGameCoreTest, InitIsServerOnlyAndNeedsTheSessionTemplate) {
    ServerMatch match;
    FakeClient client;
    SkyrendGameCore clientCore(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table);
    // Calling Init on a client does not throw: it logs the error and leaves the session null.
    clientCore.Init(match.Data, match.Parameters, match.Playlist, {}, std::nullopt);
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Error,
                              "ApplySessionEntityValues can only be executed on the server"),
              1);
    EXPECT_EQ(clientCore.Session, nullptr);

    // With an empty template table the server core takes the same quiet way out: one logged error
    // and no session.
    vireo::EntityTable empty;
    SkyrendGameCore bare(match.Data, match.Arenas, &match.Room, match.Log, nullptr, empty);
    bare.Init(match.Data, match.Parameters, match.Playlist, {}, std::nullopt);
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Error, "Could not find SessionEntity"), 1);
    EXPECT_EQ(bare.Session, nullptr);
}

TEST(SkyrendGameCoreTest, SpawnAndDespawnAreServerOnly) {
    ServerMatch match;
    FakeClient client;
    SkyrendGameCore clientCore(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table);
    auto& session = clientCore.Instantiate<SessionEntity>("SessionEntity");
    EXPECT_EQ(clientCore.Session, &session);  // the start hook registers it, in both roles
    try {
        clientCore.Spawn(session);
        // FAIL() returns from the test, so a Spawn that does not throw cannot slip through. The
        // try block is used because the message is checked too.
        FAIL();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Cannot network spawn entities on client");
    }
    EXPECT_THROW(clientCore.Despawn(session), InvalidOperationError);
    // An unknown template name is an error for the caller and is not answered with a null entity.
    EXPECT_THROW(clientCore.Instantiate<SessionEntity>("NoSuchTemplate"), ArgumentNullError);
}

TEST(SkyrendGameCoreTest, LoadMapPreparesTheArenaOrFailsWithoutChange) {
    ServerMatch match;
    match.Init();
    match.Core->LoadMap(1);
    auto& arena = static_cast<TestArena&>(match.Core->GameArena());
    EXPECT_EQ(arena.PrepareCount, 1);
    EXPECT_EQ(match.Core->Session->MapID, 1);
    try {
        // The map is looked up before anything is replaced, so after the exception the core still
        // has the arena and the map ID of map 1.
        match.Core->LoadMap(12);
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Could not find map ID: 12");
    }
    EXPECT_EQ(&match.Core->GameArena(), &arena);
    EXPECT_EQ(match.Core->Session->MapID, 1);
    // A stage brings its own map: stage 7 plays on map 2, so the session records 2 while the core
    // keeps the stage itself.
    match.Core->LoadStage(7);
    EXPECT_EQ(match.Core->Session->MapID, 2);
    EXPECT_EQ(match.Core->Stage->ID, 7);
}

TEST(SkyrendGameCoreTest, RawScenesMakeTheCoresOwnArena) {
    ServerMatch match;
    match.Init();
    match.Core->LoadMap(1);
    IArena* cached = &match.Core->GameArena();
    EXPECT_EQ(match.Core->LoadedArena(), nullptr);  // a test arena, not a map's Arena
    // A reload needs an earlier raw scene. Without one it does nothing and the cached arena stays
    // in place.
    match.Core->ReloadScene();                      // nothing loaded yet
    EXPECT_EQ(&match.Core->GameArena(), cached);

    const std::vector<std::uint8_t> unreadable{1, 2, 3};
    // Three bytes are no complete scene, so parsing throws. The arena must be swapped only after a
    // successful read, which the next two checks confirm.
    EXPECT_ANY_THROW(match.Core->LoadSceneFromRaw(unreadable));
    EXPECT_EQ(&match.Core->GameArena(), cached);
    EXPECT_EQ(match.Core->LoadedArena(), nullptr);

    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-10, -4}, {30, 12});
    match.Core->LoadSceneFromRaw(info.ToBytes());
    IArena* loaded = &match.Core->GameArena();
    // This has to be an assertion that stops the test, because the next line dereferences the same
    // cast.
    ASSERT_NE(dynamic_cast<Arena*>(loaded), nullptr);
    EXPECT_TRUE(dynamic_cast<Arena*>(loaded)->IsPrepared());
    EXPECT_EQ(loaded->Bounds().Max(), Vector2D(30, 12));
    EXPECT_EQ(match.Arenas->at(1).get(), cached);  // the shared cache entry is untouched
    EXPECT_EQ(match.Core->LoadedArena(), loaded);

    // The reload builds another arena from the bytes of the last raw scene, so the address changes
    // and the bounds do not. After this call loaded serves only as an address to compare.
    match.Core->ReloadScene();
    EXPECT_NE(&match.Core->GameArena(), loaded);
    EXPECT_EQ(match.Core->GameArena().Bounds().Min(), Vector2D(-10, -4));
    EXPECT_EQ(match.Core->LoadedArena(), &match.Core->GameArena());
    // Loading a map by ID returns to the shared cache, so the core no longer reports an arena of
    // its own.
    match.Core->LoadMap(1);
    EXPECT_EQ(match.Core->LoadedArena(), nullptr);
}

TEST(SkyrendGameCoreTest, ResourceLoaderReadsBelowItsBase) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "skyrend_game_loader_test";
    std::filesystem::create_directories(base / "sub");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(base / "sub" / "note.txt") << "hello\nworld";
    const DefaultResourceLoader loader(base);
    EXPECT_EQ(loader.ReadAllText("sub/note.txt"), "hello\nworld");
    EXPECT_THROW(loader.ReadAllText("missing.txt"), std::runtime_error);
    std::filesystem::remove_all(base);
}

// ---- time scale ----

TEST(TimeScaleTest, GameOverSlowMotionTweensHoldsAndReturns) {
    ServerMatch match;
    // The arguments are the target scale, the time to reach it, the time to return and the hold.
    // The scale falls for 0.5 s, stays at 0.25 until 8 s after the call and is back at 1 about
    // half a second later.
    match.Core->ChangeTimeScale(0.25f, 0.5f, 0.5f, 8.0f);
    const auto sent = match.Room.SentOfType(MessageId(M::MsgTimeScaleChanged));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Channel, vireo::QoSChannel::Reliable);
    EXPECT_EQ(sent[0].Target, nullptr);
    // The body carries the target and all three durations, so this single message describes the
    // entire sequence.
    EXPECT_EQ(sent[0].Body,
              WrittenBytes([](auto& w) { CoreMessages::WriteTimeScaleChanged(w, 0.25f, 0.5f, 0.5f, 8); }));

    std::vector<float> scales;
    // 300 steps are 10 s of real time. About 7.5 s at a quarter of the speed and two half-second
    // tweens cost roughly 6 s, so the scaled clock gains only about 4 s.
    for (int i = 0; i < 300; ++i) {
        match.Core->Tick(Step);
        scales.push_back(match.Core->TimeScale);
    }
    EXPECT_GT(scales[6], 0.25f);  // tweening in over 0.5 s (15 steps)
    EXPECT_LT(scales[6], 1.0f);
    // Index 6 is the seventh step: 7/15 of the way from 1 to 0.25, which is 0.65.
    EXPECT_NEAR(scales[6], 1.0f - 0.75f * 7 / 15, 1e-5f);
    EXPECT_EQ(scales[15], 0.25f);
    EXPECT_EQ(scales[235], 0.25f);  // held 8 s from the call
    EXPECT_GT(scales[245], 0.25f);  // returning over 0.5 s
    EXPECT_LT(scales[245], 1.0f);
    EXPECT_EQ(scales[260], 1.0f);
    EXPECT_EQ(scales[299], 1.0f);
    // The engine's clock ran at the scaled rate meanwhile.
    EXPECT_LT(match.Core->NetworkTime(), 300 * Step - 5.0);
    // The unscaled step stays at its raw length, whatever the time scale does to the engine's
    // clock.
    EXPECT_EQ(match.Core->DtUnscaled, Step);
}

TEST(TimeScaleTest, ImmediateChangeCancelsTweenAndHold) {
    ServerMatch match;
    match.Core->ChangeTimeScale(0.25f, 0.5f, 0.5f, 8.0f);
    // At 0.2 s the first tween is still under way, so the next call interrupts it in the middle.
    match.Run(0.2);
    match.Core->ChangeTimeScale(0.5f);
    EXPECT_EQ(match.Core->TimeScale, 0.5f);
    // Ten seconds reach past the moment when the cancelled hold would have ended. A leftover timer
    // would move the scale away from 0.5.
    match.Run(10.0);
    EXPECT_EQ(match.Core->TimeScale, 0.5f);

    // No hold: the out duration drives the only leg; zero reaches the target in one step.
    match.Core->ChangeTimeScale(0.3f, 0.5f, 0.0f, 0.0f);
    match.Core->Tick(Step);
    EXPECT_EQ(match.Core->TimeScale, 0.3f);
    // Without a hold there is no way back to 1 either: the new scale stays until something changes
    // it.
    match.Run(10.0);
    EXPECT_EQ(match.Core->TimeScale, 0.3f);
}

// ---- players ----

TEST(PlayerRegistryTest, IdsStartAtOneSkipIdsInUseAndWrap) {
    std::unordered_set<std::uint16_t> used{65535, 1, 2};
    const auto inUse = [&](std::uint16_t id) { return used.contains(id); };
    struct Case {
        std::uint16_t Candidate, Expected;
    };
    // 65535 is taken, so the search wraps, passes over 0, which is never given out, then over 1
    // and 2, and lands on 3. A free candidate is returned unchanged.
    for (const Case& c : {Case{65534, 65534}, Case{65535, 3}, Case{0, 3}, Case{5, 5}}) {
        EXPECT_EQ(SkyrendGameCore::NextFreeID(c.Candidate, inUse), c.Expected) << c.Candidate;
    }
    // With each ID in use the search has to end in an exception, as it would otherwise circle
    // forever.
    EXPECT_THROW(SkyrendGameCore::NextFreeID(1, [](std::uint16_t) { return true; }), InvalidOperationError);

    ServerMatch match;
    match.Init();
    PlayerEntity& a = match.AddHuman("a");
    PlayerEntity& b = match.AddHuman("b");
    EXPECT_EQ(a.PlayerID, 1);
    EXPECT_EQ(b.PlayerID, 2);
    // An id taken outside CreatePlayer is skipped.
    PlayerEntity& manual = match.Core->Instantiate<PlayerEntity>(match.PlayerTemplate);
    manual.InitPlayer("manual", 3, 0, 0, 55, GameTeam::Team1, nullptr);
    // The counter would give 3 next, but the manually registered player holds it, so the new
    // player gets 4.
    EXPECT_EQ(match.AddHuman("c").PlayerID, 4);
    EXPECT_EQ(match.Core->FindPlayerByID(3), &manual);
    EXPECT_EQ(match.Core->FindPlayerByUserID(55), &manual);
    EXPECT_EQ(match.Core->HumanPlayerCount, 4);

    PlayerEntity& clash = match.Core->Instantiate<PlayerEntity>(match.PlayerTemplate);
    try {
        clash.InitPlayer("clash", 3, 0, 0, 56, GameTeam::Team1, nullptr);
        FAIL();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Attempted to register player with ID that belongs to another player!");
    }
    // The rejected player leaves no trace in the registry, which still holds a, b, manual and c.
    EXPECT_EQ(match.Core->Players().size(), 4u);
}

TEST(PlayerRegistryTest, AutoAssignTeamPrefersTheSmallerTeamAndTiesGoToTeam2) {
    struct Case {
        int Team1, Team2;
        GameTeam Expected;
    };
    // Equal teams, 0:0 included, send the player to Team2. Team1 is chosen only when it is
    // strictly smaller, as with 1:2.
    for (const Case& c : {Case{2, 2, GameTeam::Team2}, Case{1, 2, GameTeam::Team1},
                          Case{0, 0, GameTeam::Team2}, Case{3, 1, GameTeam::Team2}}) {
        ServerMatch match;
        match.Init();
        for (int i = 0; i < c.Team1; ++i) match.AddHuman("t1", GameTeam::Team1);
        for (int i = 0; i < c.Team2; ++i) match.AddHuman("t2", GameTeam::Team2);
        EXPECT_EQ(match.Core->AutoAssignTeam(), c.Expected) << c.Team1 << " vs " << c.Team2;
    }
}

TEST(PlayerRegistryTest, SortedPlayersShareOneBuffer) {
    ServerMatch match;
    match.Init();
    match.AddHuman("low", GameTeam::Team1).Score = 1;
    match.AddHuman("high", GameTeam::Team2).Score = 9;
    match.AddHuman("mid", GameTeam::Team1).Score = 5;
    const auto byScore = [](const PlayerEntity& a, const PlayerEntity& b) { return a.Score > b.Score; };
    // The result is a reference to a buffer inside the core. The next call refills it, so these
    // checks must come before the Team1 query, and a caller who needs both lists has to copy the
    // first.
    const std::vector<PlayerEntity*>& all = match.Core->GetSortedPlayers(byScore, GameTeam::None);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->PlayerName, "high");
    EXPECT_EQ(all[2]->PlayerName, "low");
    const std::vector<PlayerEntity*>& team1 = match.Core->GetSortedPlayers(byScore, GameTeam::Team1);
    EXPECT_EQ(&team1, &all);
    EXPECT_EQ(team1.size(), 2u);
    EXPECT_EQ(team1[0]->PlayerName, "mid");
}

TEST(PlayerRegistryTest, RemovingBotsReturnsTheirIdentities) {
    ServerMatch match;
    match.Init();
    TestBot& a = match.AddBot("a", GameTeam::Team1);
    match.AddBot("b", GameTeam::Team2);
    TestBot& c = match.AddBot("c", GameTeam::Team1);
    TestBot& d = match.AddBot("d", GameTeam::Team1);
    // Bots are removed from the back of the list: d and c go, a stays as the oldest Team1 bot, and
    // b is not touched because it is on the other team.
    match.Core->RemoveBotsFromTeam(2, GameTeam::Team1);
    ASSERT_EQ(match.Core->Bots.size(), 2u);
    EXPECT_EQ(match.Core->Bots[0], &a);
    EXPECT_TRUE(c.IsDestroyed());
    EXPECT_TRUE(d.IsDestroyed());
    EXPECT_EQ(match.Core->AvailableBots.size(), 2u);
    EXPECT_EQ(match.Core->Players().size(), 2u);
    // Asking for more bots than exist is allowed. The two that are left go, and all four
    // identities are available again.
    match.Core->RemoveBots(5);
    EXPECT_TRUE(match.Core->Bots.empty());
    EXPECT_TRUE(match.Core->Players().empty());
    EXPECT_EQ(match.Core->AvailableBots.size(), 4u);
}

TEST(PlayerRegistryTest, TeamAdvantageRetunesBots) {
    ServerMatch match;
    match.Init();
    match.Core->SpawnGameMode(match.Data->Mode(1));
    TestBot& one = match.AddBot("one", GameTeam::Team1);
    TestBot& two = match.AddBot("two", GameTeam::Team2);
    TestBot& three = match.AddBot("three", GameTeam::Team3);
    // The first argument is the leading team and the second the trailing one. Team3 is neither, so
    // its bot stays at None.
    match.Mode().SetAdvantage(GameTeam::Team2, GameTeam::Team1);
    EXPECT_EQ(one.CurrentAdvantage, BotAdvantage::Losing);
    EXPECT_EQ(two.CurrentAdvantage, BotAdvantage::Winning);
    EXPECT_EQ(three.CurrentAdvantage, BotAdvantage::None);
    // With no leading team there is no advantage, so the bot on Team1 returns to None although its
    // team is still named.
    match.Mode().SetAdvantage(GameTeam::None, GameTeam::Team1);
    EXPECT_EQ(one.CurrentAdvantage, BotAdvantage::None);
}

// ---- pawns ----

TEST(CreatePawnTest, FacingHealthOwnershipAndControl) {
    struct Case {
        float X;
        float Angle;
    };
    // The map is 20 wide to the right, so x = 10 is the turning point: a pawn at 10.0 still faces
    // 0 degrees, and one at 10.1 is turned to 180, back towards the middle.
    for (const Case& c : {Case{10.0f, 0.0f}, Case{10.1f, 180.0f}}) {
        ServerMatch match;
        match.Init();
        match.Core->LoadMap(1);  // bounds max x 20
        match.Core->SpawnGameMode(match.Data->Mode(1));
        PlayerEntity& player = match.AddHuman("p");
        IPlayableEntity& playable = match.Core->CreatePawn(player, Vector2D(c.X, 2));
        auto& pawn = dynamic_cast<StubPawn&>(playable);
        EXPECT_EQ(pawn.Angle(), c.Angle) << c.X;
        EXPECT_EQ(pawn.Position(), Vector2D(c.X, 2));
        EXPECT_EQ(pawn.MaxHealth, 150);
        EXPECT_TRUE(pawn.CanHealthRecharge);
        EXPECT_TRUE(pawn.CanCollectPickups());
        EXPECT_EQ(pawn.StepDownCount, 1);
        EXPECT_EQ(pawn.Owner(), &player);
        // Control is linked both ways, from the pawn to its player and from the player to the
        // pawn. Both sides must be set for input and clean-up to find each other.
        EXPECT_EQ(pawn.Controller, &player);
        EXPECT_EQ(player.ControlledEntity(), &pawn);
        EXPECT_FALSE(pawn.NetworkID().IsEmpty());
        EXPECT_EQ(match.Core->Pawns().size(), 1u);
        EXPECT_EQ(match.Mode().Hooks.back(), "pawn p");
        // MapVote is no gameplay state: a human's first spawn waits his respawn time.
        EXPECT_DOUBLE_EQ(pawn.ScheduledRespawnTime, match.Core->NetworkTime() + 15.0);
    }
}

TEST(CreatePawnTest, BotSettingsAndTheIdleDelay) {
    ServerMatch match;
    match.Init();
    match.Core->SpawnGameMode(match.Data->Mode(1));
    // Idle replaces the state used in the test above, so the spawn delay is no longer the fixed 15
    // s but the starting duration plus a random part.
    match.Mode().BeginIdle();
    TestBot& bot = match.AddBot("bot");
    bot.Settings.MaxHealth = 80;
    bot.Settings.CanDamageItself = false;
    bot.Settings.SuppressSpawns = true;
    bot.Settings.CanCollectPickups = false;
    // The mutator has to be set before the pawn is created, because it decides whether health may
    // recharge. The previous test shows recharge on without it.
    match.Core->Session->MutatorType = MutatorType::Transfusion;
    // No position is passed, so the core has to choose the spawn point itself.
    auto& pawn = dynamic_cast<StubPawn&>(match.Core->CreatePawn(bot, std::nullopt));
    EXPECT_EQ(pawn.MaxHealth, 80);
    EXPECT_FALSE(pawn.CanHealthRecharge);
    EXPECT_TRUE(pawn.DisableSelfDamage);
    EXPECT_TRUE(pawn.SuppressRespawn);
    EXPECT_FALSE(pawn.CanCollectPickups());
    const double delay = pawn.ScheduledRespawnTime - match.Core->NetworkTime();
    EXPECT_GE(delay, 10.0);  // the starting duration plus a random 0..2 s
    EXPECT_LT(delay, 12.0);
}

TEST(CreatePawnTest, ClearingOwnablesDespawnsThePawns) {
    ServerMatch match;
    match.Init();
    match.Core->SpawnGameMode(match.Data->Mode(1));
    PlayerEntity& a = match.AddHuman("a");
    PlayerEntity& b = match.AddHuman("b");
    match.Core->SpawnAllPawns();
    auto* pawnA = dynamic_cast<StubPawn*>(a.ControlledEntity());
    auto* pawnB = dynamic_cast<StubPawn*>(b.ControlledEntity());
    ASSERT_TRUE(pawnA && pawnB);
    match.Core->RunningAirstrikes().push_back(std::make_unique<TestAirstrike>("a's", 5, &a));
    match.Core->RunningAirstrikes().push_back(std::make_unique<TestAirstrike>("b's", 5, &b));
    // Clearing by owner takes a's pawn and a's airstrike together, and b's must survive. The
    // pointer pawnA can still be read afterwards because destroyed pawns are released later.
    match.Core->ClearOwnablesFor(a);
    EXPECT_TRUE(pawnA->IsDestroyed());
    EXPECT_FALSE(pawnB->IsDestroyed());
    EXPECT_EQ(a.ControlledEntity(), nullptr);
    ASSERT_EQ(match.Core->RunningAirstrikes().size(), 1u);
    match.Core->ClearAllOwnables();
    EXPECT_TRUE(pawnB->IsDestroyed());
    EXPECT_TRUE(match.Core->RunningAirstrikes().empty());
    // A count of zero shows that the pawns were despawned from the network before they were
    // destroyed; the other order logs this warning.
    EXPECT_EQ(match.Log.Count(
                  zarvo::LogLevel::Warning,
                  "Tried to destroy entity before despawning it. This is a bad idea and should be fixed."),
              0);
    // Destroyed pawns leave the core's list during the tick, so the list is checked only after
    // one.
    match.Core->Tick(Step);
    EXPECT_TRUE(match.Core->Pawns().empty());
}

// ---- tick ----

TEST(CoreTickTest, AirstrikesAreWalkedFromTheEnd) {
    ServerMatch match;
    std::vector<std::string> calls;
    match.Core->SetRules(std::make_unique<RecordingRules>(calls));
    auto& strikes = match.Core->RunningAirstrikes();
    // The number is how many ticks the strike lasts, so second and third both end in the first
    // tick.
    strikes.push_back(std::make_unique<TestAirstrike>("first", 3));
    strikes.push_back(std::make_unique<TestAirstrike>("second", 1));
    strikes.push_back(std::make_unique<TestAirstrike>("third", 1));
    match.Core->Tick(Step);
    // Walking backwards lets finished strikes be erased without skipping a neighbour. It also
    // fixes the order of the end calls: third comes before second.
    EXPECT_EQ(calls, (std::vector<std::string>{"AirstrikeEnd third", "AirstrikeEnd second"}));
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(static_cast<TestAirstrike&>(*strikes[0]).Name, "first");
}

TEST(CoreTickTest, OptOutRunsOnceInTheStepAfterGameOver) {
    ServerMatch match;
    std::vector<std::string> calls;
    match.Core->SetRules(std::make_unique<RecordingRules>(calls));
    match.Init();
    match.Core->SpawnGameMode(match.Data->Mode(1));
    match.Run(2.0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OptOutDisconnected"), 0);
    match.Mode().EndGame();  // from MapVote: no slow motion
    // The freeze is set 10 s after the end of the game. The 15 s run below passes that point and
    // would reveal a call that repeats in later steps.
    EXPECT_DOUBLE_EQ(match.Core->OptOutFreezeTime(), match.Core->NetworkTime() + 10.0);
    match.Run(15.0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OptOutDisconnected"), 1);
    EXPECT_GT(std::count(calls.begin(), calls.end(), "MapVoteTimerCheck"), 0);
}

TEST(CoreTickTest, TeamOptInCompletesWhenItsTimeComes) {
    ServerMatch match;
    std::vector<std::string> calls;
    match.Core->SetRules(std::make_unique<RecordingRules>(calls));
    TeamOptInStatus& status = match.Core->OptInStatus(GameTeam::Team2);
    status.State = OptInCompletionState::CountingDown;
    status.CompletionTime = 0.5;
    // 0.4 s falls short of the completion time of 0.5, and the further 0.2 s passes it.
    match.Run(0.4);
    EXPECT_TRUE(calls.empty());
    match.Run(0.2);
    ASSERT_FALSE(calls.empty());
    // Only the first call is compared, since the rest of the 0.2 s may add more.
    EXPECT_EQ(calls.front(), "CompleteTeamOptIn 2");
}

TEST(CoreTickTest, ClientReportsInputDelayChangesOnce) {
    ServerMatch match;
    FakeClient client;
    SkyrendGameCore core(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table);
    std::vector<bool> reports;
    // The unary plus turns the lambda into a plain function pointer, which cannot capture. The
    // static pointer is how it reaches the local vector.
    static std::vector<bool>* sink = nullptr;
    sink = &reports;
    core.OnClientInputDelayed.Register(+[](const bool& delayed) { sink->push_back(delayed); });
    core.ClientUploadDelayed = true;
    core.Tick(Step);
    // The second tick sees the same value and must not report again: three ticks yield two
    // reports.
    core.Tick(Step);
    core.ClientUploadDelayed = false;
    core.Tick(Step);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

// ---- predicted projectiles ----

class PredictionTest : public ::testing::Test {
protected:
    // The core is built from match and client, so both are declared before it. Being destroyed in
    // reverse order, they also outlive it.
    PredictionTest() : core(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table) {
        projectileTemplate = match.AddTemplate<TestProjectile>("Projectile");
        core.OnPredictedProjectileCreated.Register(this, &PredictionTest::Created);
        core.OnPredictedProjectileReplaced.Register(this, &PredictionTest::Replaced);
        core.OnPredictedProjectileDestroyed.Register(this, &PredictionTest::Destroyed);
    }
    // The sequence number is what pairs a predicted projectile with its server twin, so two shots
    // with equal numbers stand for the same shot.
    TestProjectile& Shot(std::uint8_t sequence) {
        TestProjectile& p = core.Instantiate<TestProjectile>(projectileTemplate);
        p.Sequence = sequence;
        return p;
    }
    // seen tells the listener that the server's projectile was already there when the prediction
    // was registered.
    void Created(IProjectile* const& p, const bool& seen) { events.push_back({"created", p, seen}); }
    void Replaced(IProjectile* const& predicted, IProjectile* const&) {
        events.push_back({"replaced", predicted, false});
    }
    void Destroyed(IProjectile* const& p) { events.push_back({"destroyed", p, false}); }

    struct Event {
        std::string Kind;
        IProjectile* Projectile;
        bool Seen;
    };
    ServerMatch match;
    FakeClient client;
    SkyrendGameCore core;
    TestProjectile* projectileTemplate = nullptr;
    std::vector<Event> events;
};

TEST_F(PredictionTest, ServerTwinFirstDestroysThePrediction) {
    TestProjectile& server = Shot(4);
    // There is no prediction to replace yet, so the core only remembers that sequence 4 has its
    // server projectile.
    core.ReplacePredictedProjectile(server);
    TestProjectile& predicted = Shot(4);
    core.RegisterPredictedProjectile(predicted);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, "created");
    // The creation is still reported, with seen set, and then the late prediction is destroyed.
    // Nothing is copied to the server projectile.
    EXPECT_TRUE(events[0].Seen);
    EXPECT_TRUE(predicted.IsDestroyed());
    EXPECT_EQ(server.CopiedFrom, nullptr);
}

TEST_F(PredictionTest, ServerProjectileTakesOverThePrediction) {
    TestProjectile& predicted = Shot(9);
    core.RegisterPredictedProjectile(predicted);
    TestProjectile& server = Shot(9);
    // In the usual order the server projectile copies from the prediction before that one is
    // destroyed, and the listener hears of the replacement.
    core.ReplacePredictedProjectile(server);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].Seen);
    EXPECT_EQ(events[1].Kind, "replaced");
    EXPECT_EQ(server.CopiedFrom, &predicted);
    EXPECT_TRUE(predicted.IsDestroyed());
    EXPECT_FALSE(server.IsDestroyed());

    TestProjectile& other = Shot(10);
    core.RegisterPredictedProjectile(other);
    core.RemovePredictedProjectile(10);
    EXPECT_EQ(events.back().Kind, "destroyed");
    EXPECT_TRUE(other.IsDestroyed());

    // Forgetting the real projectile frees its number. Without this call the next shot with
    // sequence 9 would count as already seen.
    core.RemoveRealProjectile(9);
    TestProjectile& again = Shot(9);
    core.RegisterPredictedProjectile(again);
    EXPECT_FALSE(events.back().Seen);
    core.FlushPredictedProjectiles();
    core.ReplacePredictedProjectile(Shot(9));
    EXPECT_FALSE(again.IsDestroyed());  // forgotten by the flush, not replaced
}

// ---- the ready message ----

TEST(ReadyMessageTest, HostOrAllPlayersReadyStartTheCustomGame) {
    struct Case {
        const char* Name;
        bool FromHost;
        std::vector<std::uint8_t> Body;
        bool Starts;
    };
    const auto readyBody = WrittenBytes([](auto& w) { w.WriteBool(true); });
    // The host starts the game even with an empty body, so the body is not needed for him. A
    // guest's valid message only marks him ready, and his empty one is ignored.
    for (const Case& c :
         {Case{"host, empty body", true, {}, true}, Case{"guest ready", false, readyBody, false},
          Case{"guest, malformed", false, {}, false}}) {
        ServerMatch match;
        TestClients clients;
        // The room maps connections to user IDs. The host is recognised by his ID 500 matching
        // CustomHostUserID, not by joining first.
        match.Room.ClientIDs = {{clients.Handle(0), 500}, {clients.Handle(1), 501}};
        match.Parameters.IsCustom = true;
        match.Parameters.CustomHostUserID = 500;
        // Room for three with only two players joining keeps the ready count from ever being full,
        // so only the host's message can start the game.
        match.Playlist.MaxPlayers = 3;
        match.Init();
        match.Core->SpawnGameMode(match.Data->Mode(1));
        // The mode has to be waiting in Skirmish at first, or the later check for Starting would
        // not prove that the message caused it.
        ASSERT_EQ(match.Core->GameMode()->State(), GameState::Skirmish);
        match.AddHuman("host", GameTeam::Team1, clients.Handle(0));
        PlayerEntity& guest = match.AddHuman("guest", GameTeam::Team2, clients.Handle(1));
        match.Room.Deliver(MessageId(M::MsgPlayerIsReadySet), *clients.Handle(c.FromHost ? 0 : 1), c.Body);
        EXPECT_EQ(match.Core->GameMode()->State() == GameState::Starting, c.Starts) << c.Name;
        if (!c.FromHost && !c.Body.empty()) {
            EXPECT_TRUE(guest.IsReady()) << c.Name;
        }
    }
}

TEST(ReadyMessageTest, CountReachingTheMaximumStarts) {
    ServerMatch match;
    TestClients clients;
    match.Room.ClientIDs = {{clients.Handle(0), 600}, {clients.Handle(1), 601}};
    match.Parameters.IsCustom = true;
    // Neither client has the user ID 999, so nobody counts as host and only the number of ready
    // players can start the game.
    match.Parameters.CustomHostUserID = 999;
    match.Init();  // MaxPlayers 2
    match.Core->SpawnGameMode(match.Data->Mode(1));
    match.AddHuman("a", GameTeam::Team1, clients.Handle(0));
    match.AddHuman("b", GameTeam::Team2, clients.Handle(1));
    const auto ready = WrittenBytes([](auto& w) { w.WriteBool(true); });
    match.Room.Deliver(MessageId(M::MsgPlayerIsReadySet), *clients.Handle(0), ready);
    // One of two players is ready, which is below the maximum, so the mode keeps waiting; the
    // second message makes it 2 of 2.
    EXPECT_EQ(match.Core->GameMode()->State(), GameState::Skirmish);
    match.Room.Deliver(MessageId(M::MsgPlayerIsReadySet), *clients.Handle(1), ready);
    EXPECT_EQ(match.Core->GameMode()->State(), GameState::Starting);
}

}  // namespace
}  // namespace skyrend::game
