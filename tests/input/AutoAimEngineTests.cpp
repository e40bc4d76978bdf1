#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "input/AutoAimEngine.h"
#include "input/InputSettingsSignals.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::input {
namespace {

// A pawn the match lists among its pawn facades.
using AimPawn = online::test::FacadePawn;

// The lock marker's announcements: the locked pawn's player id, none for none.
struct HeardLocks {
    std::vector<std::optional<std::int32_t>> Marked;
    void OnLock(const std::optional<std::int32_t>& id) { Marked.push_back(id); }
};

// A view in which every point falls at `At`.
struct FixedView final : online::IViewportProjection {
    std::optional<game::Vector2D> At = game::Vector2D{0.5f, 0.5f};
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D) const override { return At; }
};

class AutoAimEngineTest : public ::testing::Test {
protected:
    std::shared_ptr<AutoAimTargetUpdatedSignal> locks = std::make_shared<AutoAimTargetUpdatedSignal>();
    HeardLocks world;
    online::test::FakeClientService match;
    FixedView view;
    skyrend::test::RecordingLog log;
    float now = 10.0f;
    AutoAimEngine engine{locks, &match, &view, &log, [this] { return now; }, [] { return 0.1f; }};
    AimPawn local;
    AutoAimSettings assist{true, true, true, true};

    AutoAimEngineTest() {
        local.Team = 1;
        local.Player = 1;
        match.ArenaAnswers.ArenaBounds = game::AABB2D{{0.0f, 0.0f}, {100.0f, 50.0f}};
        locks->AddListener({&world, &HeardLocks::OnLock});
    }
    void CentreAt(float x) { match.ArenaAnswers.ArenaBounds->Center = {x, 0.0f}; }
    // The pawn facades the match lists, in order.
    void List(std::initializer_list<AimPawn*> pawns) {
        match.PawnFacadeList.clear();
        for (AimPawn* pawn : pawns) match.PawnFacadeList.push_back({nullptr, pawn});
    }
};

TEST(AutoAimEasingTest, SmallDifferencesSnapAndLargeOnesGoTheShortWay) {
    struct Case {
        float Origin, Target, Distance2, Lock, Expected;
    };
    const Case cases[] = {
        {10.0f, 10.5f, 0.0f, 0.0f, 10.5f},    {90.0f, 89.2f, 625.0f, 1.0f, 89.2f},
        {0.0f, 200.0f, 625.0f, 0.0f, 344.0f},  // -160 at the slowest 10 %
        {100.0f, 300.0f, 0.0f, 2.0f, 20.0f},   // -160 at the fastest 50 %
        {350.0f, 10.0f, 0.0f, 0.0f, 352.0f},   // +20 across 0
        {0.0f, 90.0f, 312.5f, 0.5f, 18.0f},    // 0.1 + 0.4 × 0.5 × 0.5
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AutoAimEngine::EaseAngleChanges(c.Origin, c.Target, c.Distance2, c.Lock), c.Expected,
                    1e-3f)
            << c.Origin << " -> " << c.Target;
    }
}

TEST_F(AutoAimEngineTest, SpawnAimFacesTheMapCentreFromEitherSide) {
    CentreAt(50.0f);
    local.Alive = false;
    const std::pair<float, float> cases[] = {{20.0f, 90.0f}, {30.0f, 90.0f}, {49.0f, 90.0f}, {60.0f, 270.0f}};
    for (const auto& [x, expected] : cases) {
        local.At = {x, 0.0f, 0.0f};
        EXPECT_EQ(engine.TickAutoAim(assist, &local, false, false, false), expected) << x;
    }
    local.Alive = true;
    local.Ghosted = true;
    local.At = {80.0f, 0.0f, 0.0f};
    EXPECT_EQ(engine.TickAutoAim(assist, &local, false, false, false), 270.0f);
    EXPECT_EQ(world.Marked.back(), std::nullopt);
}

TEST_F(AutoAimEngineTest, TheLockLeadsAndFallsBackToTheDirectLineWhenOutOfReach) {
    AimPawn enemy;
    enemy.Player = 6;
    enemy.At = {10.0f, 10.0f, 0.0f};  // up and to the right: the direct line is 45
    List({&local, &enemy});
    local.Owner = true;

    struct Case {
        const char* Name;
        float Force, ForceGravity, ForceBase;
        engine::Vector3 Velocity;
        float Expected;
    };
    const Case cases[] = {
        // A lob too slow for its gravity cannot reach it (in range all the same): aim along the direct line.
        {"unreachable lob", 30.0f, 50.0f, 1.0f, {}, 45.0f},
        // A straight shot leads a falling target: aim level with where it will be.
        {"led straight shot", 20.0f, 0.0f, 0.0f, {0.0f, -14.142136f, 0.0f}, 90.0f},
    };
    for (const Case& c : cases) {
        local.Primary->Force = c.Force;
        local.Primary->ForceGravity = c.ForceGravity;
        local.Primary->ForceBase = c.ForceBase;
        local.Primary->ExplodeTime = 1.0f;  // the range is the force, less the gravity's share
        enemy.Velocity = c.Velocity;
        local.Look = c.Expected;  // eased from the answer itself, so it snaps there
        now += 1.0f;
        const std::optional<float> angle = engine.TickAutoAim(assist, &local, false, false, false);
        ASSERT_TRUE(angle.has_value()) << c.Name;
        EXPECT_NEAR(*angle, c.Expected, 0.5f) << c.Name;
        EXPECT_EQ(engine.LastTarget(), &enemy);
        EXPECT_EQ(world.Marked.back(), 6) << "the lock goes out as the pawn's player id";
    }
}

TEST_F(AutoAimEngineTest, OnlyVisibleEnemiesInRangeAreLockedTheNearestFirst) {
    AimPawn mate;
    mate.Team = 1;
    mate.At = {1.0f, 0.0f, 0.0f};
    AimPawn hidden;
    hidden.Invisible = true;
    hidden.At = {2.0f, 0.0f, 0.0f};
    AimPawn far;
    far.At = {26.0f, 0.0f, 0.0f};
    AimPawn ghost;
    ghost.Ghosted = true;
    ghost.At = {3.0f, 0.0f, 0.0f};
    AimPawn second;
    second.At = {8.0f, 0.0f, 0.0f};
    AimPawn first;
    first.At = {-5.0f, 0.0f, 0.0f};
    List({&mate, &hidden, &far, &ghost, &second, &first});
    ASSERT_TRUE(engine.TickAutoAim(assist, &local, false, false, false).has_value());
    EXPECT_EQ(engine.LastTarget(), &first);

    first.Alive = false;  // a dead lock is replaced at once, not after the search interval
    now += 0.02f;
    engine.TickAutoAim(assist, &local, false, false, false);
    EXPECT_EQ(engine.LastTarget(), &second);

    List({});  // a pawn that left the match is dropped without being read
    now += 0.3f;
    engine.TickAutoAim(assist, &local, false, false, false);
    EXPECT_EQ(engine.LastTarget(), nullptr);
}

// What the engine sees is the arena's answer for the target's own position in the view: a wall between, a
// target past the view's edge, no view or no match leave it unlocked.
TEST_F(AutoAimEngineTest, TheArenaAndTheViewDecideWhetherAnEnemyIsSeen) {
    struct ScaledView final : online::IViewportProjection {
        std::optional<game::Vector2D> ViewportPoint(game::Vector2D world) const override {
            return game::Vector2D{0.5f + world.X / 20.0f, 0.5f};
        }
    } scaled;
    AimPawn enemy;
    List({&local, &enemy});
    struct Case {
        const char* Name;
        bool Wall;
        float TargetX;
        bool WithMatch, WithView, Locked;
    };
    const Case cases[] = {
        {"in clear view", false, 8.0f, true, true, true},
        {"behind a wall", true, 8.0f, true, true, false},
        {"past the view's edge", false, 12.0f, true, true, false},
        {"without a view", false, 8.0f, true, false, false},
        {"outside a match", false, 8.0f, false, true, false},
    };
    for (const Case& c : cases) {
        match.ArenaAnswers.RayHits = c.Wall;
        enemy.At = {c.TargetX, 0.0f, 0.0f};
        AutoAimEngine fresh{locks, c.WithMatch ? &match : nullptr, c.WithView ? &scaled : nullptr,
                            &log,  [this] { return now; },         [] { return 0.1f; }};
        fresh.TickAutoAim(assist, &local, false, false, false);
        EXPECT_EQ(fresh.LastTarget() == &enemy, c.Locked) << c.Name;
    }
}

TEST_F(AutoAimEngineTest, ManualAimThenAutoTurnAndCentre) {
    const AutoAimSettings noAssist{true, false, true, true};
    local.Look = 30.0f;
    EXPECT_FALSE(engine.TickAutoAim(noAssist, &local, false, false, false).has_value())
        << "nothing centres before the first manual aim";
    EXPECT_FALSE(engine.TickAutoAim(noAssist, &local, true, false, false).has_value());
    now += 0.1f;
    EXPECT_FALSE(engine.TickAutoAim(noAssist, &local, false, false, false).has_value())
        << "the call after manual";
    now += 0.5f;
    EXPECT_FALSE(engine.TickAutoAim(noAssist, &local, false, true, false).has_value())
        << "within the turn delay";
    now += 0.6f;
    EXPECT_EQ(engine.TickAutoAim(noAssist, &local, false, true, false), 270.0f) << "walking left turns left";

    // Idle: eases from 30 to the right-facing 90 over 1.25 s, fast first.
    const std::optional<float> first = engine.TickAutoAim(noAssist, &local, false, false, false);
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(*first, 30.0f + 60.0f * 0.08f);
    float last = *first;
    local.Look = last;  // the device hands the angle to the pawn
    for (int i = 0; i < 20; ++i) {
        if (const std::optional<float> a = engine.TickAutoAim(noAssist, &local, false, false, false)) {
            EXPECT_GE(*a, last);
            last = *a;
            local.Look = last;
        }
    }
    EXPECT_FLOAT_EQ(last, 90.0f);
}

// The pawns are the match's listed pawns that carry a pawn model, read anew on each search; each lock the
// engine takes goes out as the locked pawn's player id and its drop as none, and without a signal the engine
// locks all the same.
TEST_F(AutoAimEngineTest, TheCandidatesAreTheMatchsPawnFacadesAndEachLockIsAnnouncedByPlayerId) {
    AimPawn enemy;
    enemy.Player = 6;
    enemy.At = {5.0f, 0.0f, 0.0f};
    match.PawnFacadeList = {{nullptr, nullptr}, {nullptr, &enemy}};
    engine.TickAutoAim(assist, &local, false, false, false);
    EXPECT_EQ(engine.LastTarget(), &enemy);
    EXPECT_EQ(world.Marked, (std::vector<std::optional<std::int32_t>>{6}));
    local.Alive = false;  // the spawn aim drops the marker
    engine.TickAutoAim(assist, &local, false, false, false);
    EXPECT_EQ(world.Marked, (std::vector<std::optional<std::int32_t>>{6, std::nullopt}));

    local.Alive = true;
    AutoAimEngine untold{nullptr, &match, &view, &log, [this] { return now; }, [] { return 0.1f; }};
    untold.TickAutoAim(assist, &local, false, false, false);
    EXPECT_EQ(untold.LastTarget(), &enemy) << "nobody to tell";
    EXPECT_EQ(world.Marked.size(), 2u);
}

TEST_F(AutoAimEngineTest, NoLocalPawnNoAngle) {
    EXPECT_FALSE(engine.TickAutoAim(assist, nullptr, false, false, false).has_value());
    EXPECT_TRUE(world.Marked.empty());
    EXPECT_FLOAT_EQ(engine.GetTargetAngle(local, nullptr), 0.0f);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Target is null"), 1);
}

}  // namespace
}  // namespace skyrend::input
