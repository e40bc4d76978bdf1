/*
 * Drives the fog through its signals and ticks, then inspects the visibility mesh and the global
 * anti-aliasing setting. The fixture sets the match and both signals before Initialize; an
 * arena-loaded signal then switches the effect on, a pawn signal supplies the viewer, and Tick
 * builds the region seen from it. Dispose ends the cycle and puts anti-aliasing back if it was
 * captured. A separate test checks the ray and segment arithmetic directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/QualitySettings.h"
#include "game/entities/PawnEntity.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/world/ClientMatch.h"
#include "rendering/FogOfWar.h"
#include "rendering/RenderingTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation {
namespace {

using Edges = std::vector<std::pair<game::Vector2D, game::Vector2D>>;

// A closed square room of half width `h` around the origin, optionally without its right wall.
Edges SquareRoom(float h, bool rightWall = true) {
    // Bottom, top and left walls. The right one is added separately so that a test can leave that
    // side open.
    Edges edges{{{-h, -h}, {h, -h}}, {{h, h}, {-h, h}}, {{-h, h}, {-h, -h}}};
    if (rightWall) {
        edges.push_back({{h, -h}, {h, h}});
    }
    return edges;
}

class FogOfWarTest : public ::testing::Test {
protected:
    // Passing nullopt stands for no session at all. The match and signals must be in place before
    // Initialize, which decides from the mutator whether to subscribe.
    void Start(std::optional<game::MutatorType> mutator = game::MutatorType::Blackout) {
        match->Info.HasSession = mutator.has_value();
        match->Info.MutatorType = static_cast<std::int32_t>(mutator.value_or(game::MutatorType::None));
        fog.Match = match;
        fog.ArenaLoadedSignal = arenaLoaded;
        fog.LocalPawnCreatedSignal = pawnCreated;
        fog.Initialize();
    }
    // Some tests have already disposed the fog themselves, so Dispose has to tolerate a second
    // call.
    void TearDown() override { fog.Dispose(); }

    // Before the engine, which destroys the facade last.
    test::ClientMatch client;
    test::RenderingFixture fixture;
    engine::GameObject& postProcess = engine::GameObject::Create("PostProcessCamera");
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<online::ArenaLoadedSignal> arenaLoaded = std::make_shared<online::ArenaLoadedSignal>();
    std::shared_ptr<online::LocalPawnCreatedSignal> pawnCreated =
        std::make_shared<online::LocalPawnCreatedSignal>();
    // The local pilot's facade over a living pawn entity, at the origin.
    PawnFacade& pawn = [this]() -> PawnFacade& {
        game::PawnEntity& entity = client.Add<game::PawnEntity>();
        entity.SetMaxHealth(100);
        entity.SetHealth(100.0f);
        auto& facade = engine::GameObject::Create("Pawn").AddComponent<PawnFacade>();
        facade.SetEntity(entity);
        return facade;
    }();
    FogOfWar fog{&postProcess};
};

TEST_F(FogOfWarTest, TheLocalPawnFacadeInASquareRoomGivesOneVertexPerRayRunningClockwise) {
    // Starts switched off, so the active state checked below must come from the arena-loaded
    // signal.
    postProcess.SetActive(false);
    match->ArenaAnswers.Edges = SquareRoom(5.0f);
    Start();
    arenaLoaded->Fire();
    EXPECT_TRUE(postProcess.ActiveSelf());
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 0);
    pawnCreated->Fire(&pawn);
    fog.Tick();

    const auto& mesh = *fog.VisibilityMesh();
    // An assert, because the checks below index into the mesh. Splitting an outline of n points
    // gives n - 2 triangles, hence 188 for 190.
    ASSERT_EQ(mesh.Vertices().size(), 190u);
    EXPECT_EQ(mesh.Triangles().size(), 188u * 3u);  // a convex outline of 190 points
    for (const engine::Vector3& v : mesh.Vertices()) {
        // The larger of |x| and |y| is 5 exactly on the border of the square, whichever wall was
        // hit.
        const float edge = std::max(std::fabs(v.x), std::fabs(v.y));
        EXPECT_NEAR(edge, 5.0f, 1e-3f) << v.x << ", " << v.y;  // every vertex on a wall
    }
    // Largest angle first; the ray straight up (from the eye 1 above the pawn) meets the ceiling.
    const auto& hits = fog.Intersections();
    EXPECT_GT(hits.front().IntersectionAngle, hits.back().IntersectionAngle);
    // Angle 0 points along +x from the eye at (0, 1), so the last ray meets the right wall at (5,
    // 1).
    EXPECT_EQ(hits.back().IntersectionAngle, 0.0f);
    EXPECT_NEAR(hits.back().IntersectionPoint.x, 5.0f, 1e-5f);
    EXPECT_NEAR(hits.back().IntersectionPoint.y, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.UVs()[95].x, 0.5f, 1e-6f);

    ASSERT_NE(fog.VisibilityObject(), nullptr);
    EXPECT_EQ(fog.VisibilityObject()->GetName(), "VisibilityObject");
    EXPECT_EQ(fog.VisibilityObject()->GetTransform().GetPosition().z, -1.5f);
}

TEST_F(FogOfWarTest, RaysThroughAnOpeningAddNoVertexAndADeadPawnKeepsTheLastRegion) {
    match->ArenaAnswers.Edges = SquareRoom(5.0f, false);
    Start();
    arenaLoaded->Fire();
    pawnCreated->Fire(&pawn);
    fog.Tick();
    const std::size_t open = fog.VisibilityMesh()->Vertices().size();
    // Seen from the eye at (0, 1), the opening spans atan(4/5) + atan(6/5), about 89 degrees or a
    // quarter of the circle. The bounds are loose enough for that loss without fixing a count.
    EXPECT_LT(open, 190u);
    EXPECT_GT(open, 100u);

    pawn.Entity()->SetHealth(0.0f);
    // From here the opening would span about 135 degrees, so a rebuild would change the vertex
    // count. An equal count shows that the old region was kept.
    pawn.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    fog.Tick();
    EXPECT_EQ(fog.VisibilityMesh()->Vertices().size(), open);
}

TEST_F(FogOfWarTest, WithoutBlackoutNothingIsSubscribedBuiltOrSwitched) {
    match->ArenaAnswers.Edges = SquareRoom(5.0f);
    // A value other than 0, so that switching anti-aliasing off would show.
    engine::QualitySettings::SetAntiAliasing(4);
    Start(std::nullopt);
    arenaLoaded->Fire();
    pawnCreated->Fire(&pawn);
    fog.Tick();
    EXPECT_EQ(fog.VisibilityObject(), nullptr);
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 4);
    fog.Dispose();
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 4);
}

TEST_F(FogOfWarTest, DisposeRestoresOnlyTheAntiAliasingItCaptured) {
    engine::QualitySettings::SetAntiAliasing(8);
    Start();
    fog.Dispose();  // the arena never loaded: nothing was captured
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 8);

    // The fog can be started again after Dispose. This time the arena loads, so the 8 is captured
    // before it is set to 0, and Dispose has something to restore.
    Start();
    arenaLoaded->Fire();
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 0);
    fog.Dispose();
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 8);
}

TEST(FogOfWarRayTest, SegmentsCountTheirEndPointsAndParallelRaysMiss) {
    struct Case {
        const char* name;
        engine::Vector2 s1, s2;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {"across", {2, -1}, {2, 1}, true, 2.0f},
        {"through the first end (u 0)", {2, 0}, {2, 3}, true, 2.0f},
        {"through the second end (u 1)", {2, -3}, {2, 0}, true, 2.0f},
        {"beside", {2, 1}, {2, 3}, false, 0.0f},
        {"behind", {-2, -1}, {-2, 1}, false, 0.0f},
        {"parallel", {0, 1}, {4, 1}, false, 0.0f},
    };
    // The ray leaves the origin along +x with a direction of length 1, so t is the distance. Each
    // hit is on a segment at x = 2; the one behind would need t = -2.
    for (const Case& c : cases) {
        const auto hit = FogOfWar::LinesIntersect({0, 0}, {1, 0}, c.s1, c.s2);
        ASSERT_EQ(hit.has_value(), c.hit) << c.name;
        if (c.hit) {
            EXPECT_FLOAT_EQ(hit->second, c.t) << c.name;
            EXPECT_FLOAT_EQ(hit->first.x, 2.0f) << c.name;
        }
    }
    // A ray along y: the parameter comes from y, where x does not move.
    const float up = 1.5707964f;
    // The cosine of this float is tiny but not exactly 0, so dividing by it would ruin t. Taken
    // from y, t is 5 / 1 = 5.
    const auto ceiling = FogOfWar::LinesIntersect({0, 0}, {std::cos(up), std::sin(up)}, {-5, 5}, {5, 5});
    ASSERT_TRUE(ceiling.has_value());
    EXPECT_NEAR(ceiling->second, 5.0f, 1e-4f);
    EXPECT_NEAR(ceiling->first.y, 5.0f, 1e-4f);

    // The nearer of two walls wins; on a tie the earlier one.
    std::vector<FogOfWar::LineSegment> walls{{{4, -1}, {4, 1}}, {{3, -1}, {3, 1}}, {{3, -2}, {3, 2}}};
    std::vector<FogOfWar::Intersection> hits;
    FogOfWar::CastRays({0, 0}, walls, hits);
    ASSERT_FALSE(hits.empty());
    // Both walls at x = 3 give this value, and the one at x = 4 is hidden behind them.
    EXPECT_FLOAT_EQ(hits.front().IntersectionPoint.x, 3.0f);
}

}  // namespace
}  // namespace skyrend::presentation
