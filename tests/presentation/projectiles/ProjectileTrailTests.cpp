/*
 * Exercises the weapon trails, which draw through line, sprite, trail and particle components, and
 * the delayed release of a projectile whose trails are still visible. Most tests follow one cycle:
 * switch the trail on, update it, clear it, then advance simulated time with fixture.Frame and
 * look at the renderer half way through the fade and at its end. The fixture must exist before any
 * game object is created and outlive the test's use of them. Frame lengths such as 0.125 and 0.5
 * are exact in binary, so the checks at a time limit do not hinge on rounding. The last tests
 * cover pooling and the binding of a scene's trail in a container.
 */
#include "presentation/projectiles/ProjectileTrails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "foundation/di/Container.h"
#include "presentation/projectiles/ProjectileTrailInstaller.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/EngineTestSupport.h"

namespace skyrend::presentation {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using test::TrailFixture;

// Answers one configured hit (or none) and remembers the ray it was asked for.
class OneHitRaycaster final : public ITrailRaycaster {
public:
    // Empty means the ray misses. The fields below keep the latest ray, so after several shots
    // they describe the last one.
    std::optional<TrailRayHit> hit;
    Vector2 origin{}, direction{};
    float distance = 0.0f;
    int layerMask = 0;

    int Raycast(Vector2 rayOrigin, Vector2 rayDirection, float rayDistance, int mask,
                std::span<TrailRayHit> hits) override {
        origin = rayOrigin;
        direction = rayDirection;
        distance = rayDistance;
        layerMask = mask;
        // An empty span also counts as no hit, which keeps the write below within bounds.
        if (!hit || hits.empty()) return 0;
        hits[0] = *hit;
        return 1;
    }
};

// Builds one beam with a line renderer, a fixed seed and a scripted raycaster. The raycaster is
// shared with the trail, so a test can change its hit between shots.
class LightningTrailTest : public ::testing::Test {
protected:
    LightningTrailTest() {
        GameObject& object = GameObject::Create("Beam");
        line = &object.AddComponent<engine::LineRenderer>();
        trail = &object.AddComponent<LightningTrail>();
        trail->Raycaster = raycaster;
        // A fixed seed makes the random sway repeat from run to run, which the angle limits below
        // depend on.
        trail->SetSeed(11);
        trail->SetTrailRotation({0.0f, 0.0f, -90.0f});  // the beam's x axis along +x
    }
    // One complete shot: place the beam, switch it on, and let a single update cast the ray and
    // lay out the points.
    void Fire(Vector2 start) {
        trail->SetStartPosition(start);
        trail->SetTrailState(true);
        trail->UpdateTrail();
    }

    // Declared first, so it is built before the constructor body creates the beam and destroyed
    // after the other members.
    TrailFixture fixture;
    std::shared_ptr<OneHitRaycaster> raycaster = std::make_shared<OneHitRaycaster>();
    engine::LineRenderer* line = nullptr;
    LightningTrail* trail = nullptr;
};

// The number of points is the beam's length in whole units, and the points are spaced by length
// over count. A hit at 10 gives 10 points from 0 to 9. A hit at 40 is cut to 32.8125, giving 32
// points with the last at about 31.79. A hit at 0.5 gives none.
TEST_F(LightningTrailTest, StraightBeamsStopShortOfTheirEndWithOnePointPerUnit) {
    struct Case {
        float hitDistance;
        int points;
        float lastX;
    };
    // A hit beyond the three control points (32.8125 units) aims at the last control point instead.
    for (const Case c :
         {Case{10.0f, 10, 9.0f}, Case{40.0f, 32, 32.8125f * 31.0f / 32.0f}, Case{0.5f, 0, 0.0f}}) {
        SCOPED_TRACE(c.hitDistance);
        raycaster->hit = TrailRayHit{{c.hitDistance, 0.0f}, c.hitDistance};
        Fire({0.0f, 0.0f});
        ASSERT_EQ(line->GetPositionCount(), c.points) << "n points, the end itself not among them";
        // With no points there is no first or last one to read, and the index would be -1.
        if (c.points == 0) continue;
        EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0, 0}));
        EXPECT_NEAR(line->GetPosition(c.points - 1).x, c.lastX, 1e-4f);
        EXPECT_NEAR(line->GetPosition(c.points - 1).y, 0.0f, 1e-5f);
    }
    EXPECT_EQ(raycaster->distance, 10000.0f);
    EXPECT_EQ(raycaster->layerMask, 2816);
    EXPECT_NEAR(raycaster->direction.x, 1.0f, 1e-5f);
    // The last shot hit at 0.5, yet the destination is still the last control point: it does not
    // follow the hit.
    EXPECT_NEAR(trail->DestinationPoint().x, 32.8125f, 1e-4f);
}

TEST_F(LightningTrailTest, AMissCurvesAndSwaysAboutTheBeamsStartWhereverItIs) {
    raycaster->hit.reset();
    // Far from the origin, so a control point left in local coordinates would put the curve well
    // outside the limits below.
    const Vector2 start{900.0f, -400.0f};
    // Started at opposite extremes so that the first shot replaces both.
    float lowest = 90.0f, highest = -90.0f;
    for (int shot = 0; shot < 50; ++shot) {
        Fire(start);
        ASSERT_EQ(line->GetPositionCount(), 32);
        EXPECT_EQ(line->GetPosition(0), (Vector3{start.x, start.y, 0.0f}));
        const Vector3 second = line->GetPosition(1);
        // The direction of the first segment in degrees, measured from the beam's start, with 0
        // along the unswayed beam.
        const float angle = std::atan2(second.y - start.y, second.x - start.x) * 180.0f / 3.14159265f;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        for (int i = 0; i < 32; ++i) {
            const Vector3 p = line->GetPosition(i);
            // Just above the beam's full length of 32.8125, which leaves room for rounding.
            ASSERT_LT(std::hypot(p.x - start.x, p.y - start.y), 32.9f) << "point " << i << " left the beam";
        }
    }
    // The curve leaves the muzzle within the sway; the sway differs from shot to shot.
    EXPECT_GT(lowest, -30.0f);
    EXPECT_LT(highest, 30.0f);
    // These two need shots on both sides of the axis. A sway that was constant or went one way
    // would pass the limits above but fail here.
    EXPECT_LT(lowest, -3.0f);
    EXPECT_GT(highest, 3.0f);
    EXPECT_EQ(trail->GetTransform().GetPosition(), (Vector3{start.x, start.y, 0.0f}));
}

TEST_F(LightningTrailTest, ClearingFadesTheFiringBeamOnceOverPointFourSeconds) {
    trail->ClearTrail();
    EXPECT_FALSE(trail->Fading()) << "clearing a beam that is not firing does nothing";

    raycaster->hit = TrailRayHit{{10.0f, 0.0f}, 10.0f};
    Fire({0.0f, 0.0f});
    trail->ClearTrail();
    fixture.Frame(0.2f);
    // Half of the 0.4 seconds has passed, so half of the opacity is left.
    EXPECT_NEAR(line->startColor.a, 0.5f, 1e-4f);
    EXPECT_EQ(line->endColor.a, line->startColor.a);
    // Called half way on purpose: a restarted fade would still be running after the next 0.2
    // seconds.
    trail->ClearTrail();  // no second fade
    fixture.Frame(0.2f);
    EXPECT_FALSE(trail->Fading());
    EXPECT_FALSE(trail->Firing());
    EXPECT_FALSE(line->IsEnabled());
    EXPECT_EQ(line->GetPositionCount(), 0);
    // The colour is put back once the line is hidden, so the next shot does not start transparent.
    EXPECT_EQ(line->startColor, Color::White());
}

TEST_F(LightningTrailTest, TheBeamDrawsTheTextureOfTheCurrentFrame) {
    trail->_trailTextures = {std::make_shared<engine::Texture2D>(4, 4),
                             std::make_shared<engine::Texture2D>(4, 4)};
    raycaster->hit = TrailRayHit{{10.0f, 0.0f}, 10.0f};
    fixture.Frame(1.0f);  // the next update advances the animation by a second: frame 1
    Fire({0.0f, 0.0f});
    // The frame after the shot returns what was drawn, and the beam's item is picked out by its
    // game object.
    const engine::DrawItem* item = TrailFixture::ItemOf(fixture.Frame(), trail->GetGameObject());
    ASSERT_NE(item, nullptr);
    // Both textures have the same size, so they are told apart by address.
    EXPECT_EQ(item->texture, trail->_trailTextures[1].get());
}

TEST(BulletTracerTrailTest, TravelStretchesUpToOneAndAHalfAndSetsTheFade) {
    struct Case {
        float distance;
        float ratio;
        float fadeTime;
    };
    // A distance of 4 gives a stretch of 0.5. At that rate 20 would give 2.5, but the stretch is
    // held at 1.5. The fade grows with the distance too, though not in proportion to the stretch.
    for (const Case c : {Case{4.0f, 0.5f, 0.3f}, Case{20.0f, 1.5f, 0.75f}}) {
        SCOPED_TRACE(c.distance);
        TrailFixture fixture;
        GameObject& object = GameObject::Create("Tracer");
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        auto& tracer = object.AddComponent<BulletTracerTrail>();
        EXPECT_FALSE(sprite.IsEnabled()) << "created switched off";
        tracer.SetTrailState(true);
        // Switched on, the tracer has no length until Travel gives it one.
        EXPECT_EQ(object.GetTransform().GetLocalScale(), (Vector3{1, 0, 0}));
        tracer.Travel(c.distance, nullptr, {});
        EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().y, c.ratio);
        sprite.color = {1.0f, 0.8f, 0.2f, 1.0f};
        tracer.ClearTrail();
        fixture.Frame(c.fadeTime / 2.0f);
        EXPECT_NEAR(sprite.color.a, 0.5f, 1e-4f);
        // Fading touches the alpha alone; the tint set above is kept until the end.
        EXPECT_EQ(sprite.color.g, 0.8f);
        tracer.SetTrailState(false);  // ignored while fading
        EXPECT_TRUE(sprite.IsEnabled());
        fixture.Frame(c.fadeTime / 2.0f);
        EXPECT_FALSE(tracer.Fading());
        EXPECT_FALSE(sprite.IsEnabled());
        // The end of the fade restores colour and scale, so a reused tracer does not inherit the
        // last shot's look.
        EXPECT_EQ(sprite.color, Color::White());
        EXPECT_EQ(object.GetTransform().GetLocalScale(), (Vector3{1, 0, 0}));
    }
}

TEST(BulletTracerTrailTest, FramesRoundHalfToEvenModuloTheSpriteCount) {
    TrailFixture fixture;
    GameObject& object = GameObject::Create("Tracer");
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    auto& tracer = object.AddComponent<BulletTracerTrail>();
    for (int i = 0; i < 3; ++i) tracer._tracerSprites.push_back(std::make_shared<engine::Sprite>());
    tracer.SetTrailState(true);
    // Sets the frame time once. The loop below then calls UpdateTrail directly, and each call adds
    // the same 0.5 seconds.
    fixture.Frame(0.5f);  // each update advances by the frame time
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        tracer.UpdateTrail();
        frames.push_back(tracer.CurrentFrame());
        EXPECT_EQ(sprite.GetSprite(), tracer._tracerSprites[static_cast<std::size_t>(tracer.CurrentFrame())]);
    }
    // Times 0.5, 1, 1.5, 2, 2.5, 3.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 2, 2, 0}));
}

TEST(FragmentTrailTest, ClearFadesTheStartColourAndOnRestoresIt) {
    TrailFixture fixture;
    GameObject& object = GameObject::Create("Shrapnel");
    auto& renderer = object.AddComponent<engine::TrailRenderer>();
    renderer.startColor = {1.0f, 0.5f, 0.0f, 0.8f};
    renderer.endColor = {1.0f, 0.0f, 0.0f, 0.2f};
    auto& fragment = object.AddComponent<FragmentTrail>();
    fragment.ClearTrail();
    EXPECT_TRUE(fragment.Cleared());
    fixture.Frame(0.15f);
    // The fade scales the designer's own alpha: half way through, 0.8 has become 0.4.
    EXPECT_NEAR(renderer.startColor.a, 0.4f, 1e-4f);
    EXPECT_EQ(renderer.endColor.a, 0.2f) << "the end colour is unchanged";
    fragment.SetTrailState(true);  // ignored while fading
    EXPECT_NEAR(renderer.startColor.a, 0.4f, 1e-4f);
    fixture.Frame(0.15f);
    EXPECT_FALSE(fragment.Fading());
    EXPECT_FALSE(renderer.IsEnabled());
    fragment.SetTrailState(true);
    EXPECT_FALSE(fragment.Cleared());
    EXPECT_TRUE(renderer.IsEnabled());
    // The start colour comes back when the trail is switched on again, with its original alpha of
    // 0.8 and not full opacity.
    EXPECT_EQ(renderer.startColor, (Color{1.0f, 0.5f, 0.0f, 0.8f}));
}

// The line of a shot starts where the weapon is now: the points a switched-off line kept (unaged, as a
// disabled renderer is not advanced) are dropped when it is switched on again.
TEST(FragmentTrailTest, SwitchedOnAgainTheLineStartsAfreshWhereTheWeaponIs) {
    TrailFixture fixture;
    GameObject& object = GameObject::Create("Shrapnel");
    auto& renderer = object.AddComponent<engine::TrailRenderer>();
    // The whole test runs for under half a second, so no point can expire by age. If the old
    // points are gone, switching on removed them.
    renderer.time = 1.0f;
    auto& fragment = object.AddComponent<FragmentTrail>();
    fragment.SetTrailState(true);
    for (float x : {0.0f, 1.0f, 2.0f}) {
        object.GetTransform().SetPosition({x, 0.0f, 0.0f});
        fixture.Frame(0.02f);
    }
    ASSERT_EQ(renderer.GetPositionCount(), 3);
    fragment.ClearTrail();
    // The margin puts the end of the fade, and with it the disabled renderer, clearly behind this
    // frame.
    fixture.Frame(FragmentTrail::FadeTime + 0.05f);
    ASSERT_FALSE(renderer.IsEnabled());
    object.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    fragment.SetTrailState(true);
    fixture.Frame(0.02f);
    EXPECT_EQ(renderer.GetPositionCount(), 1) << "no line back to where the last shot ended";
    // A line left from x = 2 to x = 20 would be far wider than this.
    EXPECT_LT(renderer.GetBounds().extents.x, 1.0f);
}

TEST(FragmentTrailTest, AMissingRendererIsLoggedAndLeavesTheOperationsInert) {
    // Must exist before the component is added, because the missing renderer is reported at that
    // moment.
    engine::test::LogCapture log;
    TrailFixture fixture;
    auto& fragment = GameObject::Create("Shrapnel").AddComponent<FragmentTrail>();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Trail renderer reference not set! GameObject: Shrapnel"));
    fragment.SetTrailState(true);
    fragment.ClearTrail();
    fixture.Frame();
    // With no renderer to fade, clearing must not leave the trail stuck in a fading state.
    EXPECT_FALSE(fragment.Fading());
}

TEST(FlameThrowerTrailTest, AFlameStreamsForItsMinimumRunTime) {
    TrailFixture fixture;
    auto& flame = test::AddParticleTrail<FlameThrowerTrail>(GameObject::Create("Flame"));
    engine::ParticleSystem& particles = *flame._particleSystem;
    flame._trailMinSeconds = 0.5f;
    fixture.Frame(0.125f);
    flame.SetTrailState(true);
    EXPECT_TRUE(particles.IsEmitting());
    // The weapon view reports off every frame after the shot.
    int reports = 0;
    // The bound of ten keeps a flame that does not stop from hanging the test.
    while (particles.IsEmitting() && reports < 10) {
        fixture.Frame(0.125f);
        flame.SetTrailState(false);
        ++reports;
    }
    // Frames are 0.125 s long, so the fourth report comes at exactly 0.5 s and still leaves the
    // flame on. The fifth, at 0.625 s, is the first one past the minimum.
    EXPECT_EQ(reports, 5) << "the first off-report after 0.5 s stops it";
    EXPECT_FALSE(flame.Shooting());
    flame.SetTrailState(false);
    EXPECT_FALSE(particles.IsEmitting());

    flame.SetIsFriendly(true);
    // Friendliness reaches the shader as a float, 1 for friendly and 0 otherwise.
    EXPECT_EQ(particles.GetMaterial().GetFloat("_Friendly"), 1.0f);
    flame.SetIsFriendly(false);
    EXPECT_EQ(particles.GetMaterial().GetFloat("_Friendly"), 0.0f);
}

// Each object starts under the weapon. With neither flag set it must end up with no parent, so a
// trail that merely stayed where it was would fail the third case.
TEST(BaseProjectileTrailTest, AttachFollowsTheDesignerFlags) {
    TrailFixture fixture;
    GameObject& weapon = GameObject::Create("Weapon");
    GameObject& projectile = GameObject::Create("Projectile");
    struct Case {
        bool toProjectile;
        bool toWeapon;
        const engine::Transform* parent;
    };
    for (const Case c : {Case{true, false, &projectile.GetTransform()},
                         Case{false, true, &weapon.GetTransform()}, Case{false, false, nullptr}}) {
        GameObject& object = GameObject::Create("Sparks");
        object.GetTransform().SetParent(&weapon.GetTransform());
        object.AddComponent<engine::ParticleSystem>();
        auto& trail = object.AddComponent<GeneratorTrail>();
        trail._attachToProjectile = c.toProjectile;
        trail._attachToWeapon = c.toWeapon;
        trail.AttachTrailToProjectile(&projectile.GetTransform());
        EXPECT_EQ(object.GetTransform().GetParent(), c.parent);
        trail.SetTrailRotation({30.0f, 40.0f, 50.0f});
        EXPECT_NEAR(object.GetTransform().GetLocalEulerAngles().z, 50.0f, 1e-3f);
        // Of the rotation given, the turn about z is applied, while the 30 degrees about x are
        // dropped.
        EXPECT_NEAR(object.GetTransform().GetLocalEulerAngles().x, 0.0f, 1e-3f);
    }
}

// A bare poolable, enough to check the release by itself without a full projectile facade.
class PooledProjectile final : public zarvo::MonoPoolable {};

TEST(ProjectileTrailOffTest, ReleasedTrailsLingerFrozenAndThinnedBeforeTheProjectileIsFree) {
    TrailFixture fixture;
    GameObject& object = GameObject::Create("Rocket");
    auto& facade = object.AddComponent<PooledProjectile>();
    auto& animator = object.AddComponent<engine::Animator>();
    GameObject& smoke = GameObject::Create("Smoke");
    smoke.GetTransform().SetParent(&object.GetTransform());
    auto& trail = smoke.AddComponent<engine::TrailRenderer>();
    trail.startWidth = 0.3f;
    facade.Create();
    object.GetTransform().SetLocalPosition({4.0f, 5.0f, 0.0f});
    const std::vector<engine::TrailRenderer*> trails{&trail};
    // The callbacks capture this by reference and one of them runs frames later, so it has to
    // outlive the release.
    int cleared = 0;
    // The arguments are the animator, whether the object is active, the trails, the linger time in
    // seconds and a callback for the end of the wait. The call returns at once, with the animator
    // stopped and the trails thinned, and the rest happens over later frames.
    ReleaseTrails(facade, {&animator, true, trails, 0.5f, [&cleared] { ++cleared; }});
    EXPECT_EQ(animator.Speed(), 0.0f);
    EXPECT_EQ(trail.startWidth, TrailOffParts::DespawnTrailWidth);
    EXPECT_EQ(trail.endWidth, TrailOffParts::DespawnTrailWidth);
    // Four frames add up to exactly 0.5 s, and the projectile is still held. The fifth frame frees
    // it.
    for (int frame = 1; frame <= 4; ++frame) {
        fixture.Frame(0.125f);
        ASSERT_TRUE(facade.Active()) << "frame " << frame;
        ASSERT_TRUE(object.ActiveSelf());
    }
    fixture.Frame(0.125f);
    EXPECT_FALSE(facade.Active());
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(cleared, 1);
    // The position is reset as well, so the next user does not start at the old spot of 4, 5.
    EXPECT_EQ(object.GetTransform().GetLocalPosition(), Vector3::Zero());

    // A projectile whose object is not active is put away at once.
    facade.SetActive(true);
    ReleaseTrails(facade, {nullptr, false, {}, 0.5f, [&cleared] { ++cleared; }});
    EXPECT_FALSE(facade.Active());
    // Still one: the immediate path skips the callback.
    EXPECT_EQ(cleared, 1);
}

// The scene's trail is bound as the contract and shared; the container neither owns nor destroys it, and a
// scene without one binds nothing.
TEST(ProjectileTrailInstallerTest, BindsTheDesignerTrailAsOneSharedUnownedInstance) {
    TrailFixture fixture;
    GameObject& object = GameObject::Create("Trajectory");
    auto& trail = test::AddParticleTrail<GeneratorTrail>(object);
    engine::ParticleSystem& particles = *trail._particleSystem;
    auto& installer = object.AddComponent<ProjectileTrailInstaller>();
    installer._projectileTrail = &trail;
    {
        zarvo::Container container;
        installer.InstallBindings(container);
        const std::shared_ptr<IProjectileTrail> bound = container.Get<IProjectileTrail>();
        ASSERT_NE(bound, nullptr);
        // The cast makes both sides pointers to the interface, so the comparison is about the same
        // object.
        EXPECT_EQ(bound.get(), static_cast<IProjectileTrail*>(&trail));
        // A second request returns the same instance, not another wrapper or a new trail.
        EXPECT_EQ(container.Get<IProjectileTrail>(), bound);
        bound->SetTrailState(true);
        // The call through the interface reaches the scene's own particle system.
        EXPECT_TRUE(particles.IsEmitting());
        container.Dispose();
    }
    // Destruction may be put off to the end of a frame, so one has to pass before the trail's
    // survival means anything.
    fixture.Frame();
    EXPECT_TRUE(engine::IsAlive(&trail));

    installer._projectileTrail = nullptr;
    // A fresh container, so that a binding from the first part cannot answer the request.
    zarvo::Container empty;
    installer.InstallBindings(empty);
    EXPECT_EQ(empty.Get<IProjectileTrail>(), nullptr);
}

}  // namespace
}  // namespace skyrend::presentation
