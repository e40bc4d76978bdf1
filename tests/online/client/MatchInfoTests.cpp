// The one reading of the running match: outside a room, and in a room with a session, a local player and
// each kind of game mode the client tells apart.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "BuildPaths.h"
#include "game/core/SessionEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/modes/GameModeFFA.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/GameModeSurvival.h"
#include "game/server/ServerContent.h"
#include "online/client/ClientServiceTestSupport.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::online::test {
namespace {

// Checks what the client service reports about the match in progress by building up state step by
// step and reading it back. The match info tests join a fixture's room, put a session entity into
// it, register a game mode and then compare one `Match()` result with the values they planted.
// Each reading is a value taken at that moment, so the tests call `Match()` again after changing
// anything. The last test runs a loopback match instead, because its arena queries need real map
// geometry.
game::SessionEntity& SpawnSession(ClientServiceFixture& f) {
    auto session = vireo::ObjectPool<game::SessionEntity>::Get();
    // Taken before the pooled pointer is moved away below; the object itself stays where it is, so
    // the reference remains usable while the link owns it.
    game::SessionEntity& raw = *session;
    raw.IsCustom = true;
    raw.MapID = 3;
    raw.ModeID = 12;
    raw.GoalLimit = 25;
    raw.MaxRounds = 3;
    raw.MaxPlayers = 6;
    raw.CustomGameHostUserID = 41;
    raw.MutatorType = game::MutatorType::Blackout;
    // The link's map takes ownership, keyed by the entity's own address. This has to come before
    // the signal, so that the entity announced already has an owner that outlives this function.
    f.link->Owned[&raw] = vireo::PooledCast<vireo::INetworkedEntity>(std::move(session));
    // Fired last, so listeners find every field above already filled in.
    f.signals.EntitySpawned->Fire(std::ref(static_cast<vireo::INetworkedEntity&>(raw)));
    return raw;
}

template <class Mode>
void RunMode(ClientServiceFixture& f) {
    // Registers a pooled mode directly with the game instance, with no spawn signal. As a
    // template, each instantiation has the signature the case tables store in `Run`.
    f.service->GameInstance()->Register(
        vireo::PooledCast<vireo::INetworkedEntity>(vireo::ObjectPool<Mode>::Get()));
}

TEST(MatchInfoTest, OutsideARoomNothingRuns) {
    ClientServiceFixture f;
    const MatchInfo info = f.service->Match();
    EXPECT_FALSE(info.InRoom);
    EXPECT_FALSE(info.HasSession);
    EXPECT_FALSE(info.HasGameMode);
    // The team is optional: this checks that there is none, not that it has some default value.
    EXPECT_FALSE(info.LocalPlayerTeam);
    EXPECT_EQ(info.ServerID, "");
    // The arena can be asked even with no room: bounds are empty and the center falls back to the
    // zero vector.
    EXPECT_FALSE(f.service->Arena().Bounds());
    EXPECT_EQ(f.service->Arena().Center(), game::Vector2D{});
}

TEST(MatchInfoTest, TheRunningModeSessionAndLocalPlayerAreReadInOnePlace) {
    struct Case {
        const char* Name;
        std::function<void(ClientServiceFixture&)> Run;
        bool Practice, Survival, TeamBased;
    };
    const Case cases[] = {
        {"practice", RunMode<game::GameModePractice>, true, false, false},
        {"survival", RunMode<game::GameModeSurvival>, false, true, true},
        {"free for all", RunMode<game::GameModeFFA>, false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps a mode registered by one case from being seen by the
        // next.
        ClientServiceFixture f;
        RoomData room;
        room.ServerID = "srv-7";
        f.JoinRoom(room);
        SpawnSession(f);
        f.AddPlayer(4, true, GameTeam::Team2);
        // Read once with a session and player but no mode, which shows that the mode flags come
        // from the registered mode and not from the session.
        MatchInfo info = f.service->Match();
        EXPECT_TRUE(info.InRoom) << c.Name;
        EXPECT_FALSE(info.HasGameMode) << c.Name;
        EXPECT_FALSE(info.IsPractice || info.IsSurvival) << c.Name << ": no mode runs yet";

        c.Run(f);
        // The earlier `info` is a copy from before the mode was registered, so it must be read
        // again.
        info = f.service->Match();
        EXPECT_TRUE(info.HasGameMode) << c.Name;
        EXPECT_EQ(info.IsPractice, c.Practice) << c.Name;
        EXPECT_EQ(info.IsSurvival, c.Survival) << c.Name;
        EXPECT_TRUE(info.HasSession && info.IsCustomSession) << c.Name;
        EXPECT_EQ(info.MapID, 3) << c.Name;
        EXPECT_EQ(info.ModeID, 12) << c.Name;
        EXPECT_EQ(info.GoalLimit, 25) << c.Name;
        EXPECT_EQ(info.MaxRounds, 3) << c.Name;
        EXPECT_EQ(info.MaxPlayers, 6) << c.Name;
        EXPECT_EQ(info.CustomGameHostUserID, 41) << c.Name;
        EXPECT_EQ(info.IsTeamBased, c.TeamBased) << c.Name;
        EXPECT_EQ(info.Wave.has_value(), c.Survival) << c.Name << ": only survival has waves";
        EXPECT_EQ(info.Mutator(), game::MutatorType::Blackout) << c.Name;
        EXPECT_EQ(info.LocalPlayerTeam, GameTeam::Team2) << c.Name;
        EXPECT_EQ(info.ServerID, "srv-7") << c.Name;
    }
}

// The battle-ball mode's wait for its next ball, and the session map record's asset from the shipped data
// (the session plays map 3).
TEST(MatchInfoTest, TheBallModesRespawnWaitAndTheSessionMapsAssetAreRead) {
    struct Case {
        const char* Name;
        std::function<void(ClientServiceFixture&)> Run;
        bool BallMode;
        std::int32_t MapID;
        // Empty means the shipped data is expected to have no record for `MapID`.
        std::optional<std::string_view> Asset;
    };
    const Case cases[] = {
        {"battle ball", RunMode<game::GameModeBattleBall>, true, 3, "Skyline"},
        {"free for all", RunMode<game::GameModeFFA>, false, 3, "Skyline"},
        {"a map without a record", RunMode<game::GameModeFFA>, false, 9999, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClientServiceFixture f;
        f.service->DataService = game::ServerContent::LoadStaticData(SKYREND_CONTENT_DIR, f.log);
        f.JoinRoom();
        // The static data is already loaded here, so an empty asset shows that the data alone is
        // not enough without a session naming the map.
        EXPECT_FALSE(f.service->Match().MapAsset) << "no session yet";
        // The map is changed after the spawn signal has fired, so the 9999 case passes only if the
        // asset follows the session's current `MapID`, not the 3 it was announced with.
        SpawnSession(f).MapID = c.MapID;
        c.Run(f);
        const MatchInfo info = f.service->Match();
        EXPECT_EQ(info.MapAsset, c.Asset);
        // Stops the test on a mismatch, so the ball case below never dereferences an empty
        // optional.
        ASSERT_EQ(info.BombRespawnTimeLeft.has_value(), c.BallMode);
        if (c.BallMode) {
            // The static cast is valid only because `BallMode` is set solely for the case that
            // registers this mode type.
            const auto& mode =
                static_cast<const game::GameModeBattleBall&>(*f.service->GameInstance()->GameMode());
            EXPECT_EQ(*info.BombRespawnTimeLeft, mode.BombRespawnTimeLeft());
        }
    }
}

// Every point at one place of the view, or nowhere.
class FixedViewport final : public IViewportProjection {
public:
    // Empty until a test sets it, which stands for a point that is nowhere on the view.
    std::optional<game::Vector2D> Point;
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D) const override { return Point; }
};

TEST(ArenaQueriesTest, TheJoinedRoomsArenaAnswersRaysEdgesBoundsAndTheLineOfSightOnScreen) {
    LoopbackMatch match{LoopbackMatchOptions{.Stepped = true}};
    match.Netcode->ConnectToLoopback();
    // The arena is the room's map once the local player plays in it.
    ASSERT_TRUE(match.FrameUntil([&] { return match.LocalPawn() != nullptr; }, 20))
        << ::testing::PrintToString(match.Content.log->Lines());
    // What the scene loader announces once the room's arena scene is in.
    const game::SessionEntity* session = match.Service->GameInstance()->Session;
    ASSERT_NE(session, nullptr);
    const auto mapChanged = match.Container.Get<MapChangedSignal>();
    ASSERT_TRUE(mapChanged);
    mapChanged->Fire(session->MapID);
    const IArenaQueries& arena = match.Service->Arena();
    const std::optional<game::AABB2D> bounds = arena.Bounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->Center, match.Service->MapBounds().Center);
    EXPECT_EQ(arena.Center(), bounds->Center);
    // Starts with one made-up edge. A final size above 3 means at least three edges came from the
    // arena, whether the call appends to the list or replaces it.
    std::vector<std::pair<game::Vector2D, game::Vector2D>> edges{{{1.0f, 1.0f}, {2.0f, 2.0f}}};
    arena.StaticEdges(edges);
    EXPECT_GT(edges.size(), 3u) << "the edges of the arena's static edge sets";

    // A ray down through the whole arena meets its floor.
    const game::Vector2D top{bounds->Center.X, bounds->Max().Y + 1.0f};
    // With `top`, this makes a vertical segment through the center that starts one unit above the
    // bounds and ends one unit below them.
    const game::Vector2D bottom{bounds->Center.X, bounds->Min().Y - 1.0f};
    game::RayHit2D hit;
    // `hit` is read only after a reported hit, hence the assert.
    ASSERT_TRUE(arena.Raycast(top, bottom, -1, hit));
    EXPECT_LT(hit.Point.Y, top.Y);

    FixedViewport view;
    // A point in the middle of the view, so the next two answers depend on the arena alone.
    view.Point = game::Vector2D{0.5f, 0.5f};
    EXPECT_FALSE(arena.HasLineOfSightOnScreen(top, bottom, view)) << "the floor is in the way";
    // A segment of no length has nothing in its way; this is also the passing baseline for the
    // loop below.
    EXPECT_TRUE(arena.HasLineOfSightOnScreen(top, top, view));
    // No point at all, then X exactly 1 and Y exactly 0: a point on either of those borders
    // already counts as outside.
    for (const std::optional<game::Vector2D> outside :
         {std::optional<game::Vector2D>{}, std::optional(game::Vector2D{1.0f, 0.5f}),
          std::optional(game::Vector2D{0.5f, 0.0f})}) {
        view.Point = outside;
        // The same unblocked segment was accepted above, so only the view point can turn the
        // answer to false.
        EXPECT_FALSE(arena.HasLineOfSightOnScreen(top, top, view)) << "off the view";
    }
}

}  // namespace
}  // namespace skyrend::online::test
