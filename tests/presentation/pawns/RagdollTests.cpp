/*
 * Checks the pilot ragdoll from the death of a pawn to its cleanup, by stepping a headless engine
 * frame by frame over a flat floor edge. RagdollTest::Make builds a small pilot by hand and hooks
 * the ragdoll's events to counters; a test then starts a death, runs a number of frames and reads
 * bodies, drawings, gibs, sprays and counters. Time is counted in frames of 1/16 s, so the frame
 * numbers in the tests are exact deadlines. RagdollDissolveTest adds the burning animation on top
 * of the same pilot. The first two tests need no scene and check the launch speed and the choice
 * of severed parts as plain functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Weapon.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/PhysicsSlot.h"
#include "engine/physics/PhysicsWorld.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PawnViewRig.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/pawns/PublishedPilots.h"
#include "presentation/pawns/Ragdoll.h"
#include "presentation/pawns/RagdollBlood.h"
#include "presentation/world/ArenaEdgeColliders.h"
#include "support/EngineTestSupport.h"

namespace skyrend::presentation {
namespace {

using effects::RagdollPartID;
using Part = RagdollPartID;

// Sets just the two fields that the severing tests vary; a test that needs more, such as the
// incendiary flag, sets it on the returned weapon.
std::shared_ptr<data::Weapon> MakeWeapon(bool exploding, int damage) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->IsExploding = exploding;
    weapon->Damage = damage;
    return weapon;
}

// Called with an empty list it gives a SeveredParts that nothing was added to, which is the
// expected value for every death that severs nothing.
SeveredParts PartsOf(std::initializer_list<Part> parts) {
    SeveredParts list;
    for (const Part part : parts) list.Add(part);
    return list;
}

// The sideways speed is raised to 12 in its own direction and a standstill stays at 0, so -5
// becomes -12 but 0 does not move. A weak vertical speed becomes 3 upward even when it pointed
// down: (5, -2) launches at (12, 3), while (13, -4) passes unchanged.
TEST(RagdollLaunch, SlowDeathsAreRaisedToTheMinimumLaunchSpeeds) {
    struct Case {
        game::Vector2D velocity, launch;
    };
    // The last two cases sit on both sides of the limit: (-12, 3) is already fast enough and is
    // kept, (11.9, 2.9) is just short of it and is raised on both axes.
    for (const Case c : {Case{{0.0f, 0.0f}, {0.0f, 3.0f}}, Case{{5.0f, -2.0f}, {12.0f, 3.0f}},
                         Case{{-5.0f, 1.0f}, {-12.0f, 3.0f}}, Case{{13.0f, -4.0f}, {13.0f, -4.0f}},
                         Case{{-12.0f, 3.0f}, {-12.0f, 3.0f}}, Case{{11.9f, 2.9f}, {12.0f, 3.0f}}}) {
        SCOPED_TRACE(std::to_string(c.velocity.X) + ", " + std::to_string(c.velocity.Y));
        const game::Vector2D launch = Ragdoll::LaunchVelocity(c.velocity);
        EXPECT_FLOAT_EQ(launch.X, c.launch.X);
        EXPECT_FLOAT_EQ(launch.Y, c.launch.Y);
    }
}

// The sign of the height picks arms or legs, and the roll picks which of them. An exploding weapon
// takes the left one on 1, the right one on 2, both on 3 and none on 4, whatever its damage.
// Another weapon needs a damage of 10, takes one limb on 1 or 2 and none on 3, and above a height
// of 0.5 takes the head on any roll tried here.
TEST(RagdollDeathStyle, TheHitsHeightTheWeaponAndTheRollPickTheSeveredParts) {
    const auto exploding = MakeWeapon(true, 1);
    const auto hard = MakeWeapon(false, 10);
    const auto soft = MakeWeapon(false, 9);
    struct Case {
        float height;
        // Borrowed from the shared pointers above, which have to stay alive while the cases run.
        // Null stands for a kill without a weapon and severs nothing.
        const data::Weapon* weapon;
        int roll;
        SeveredParts parts;
    };
    // The edges matter most: a height of exactly 0.0 still counts as arms, exactly 0.5 with the
    // hard weapon is still an arm and not the head, and the exploding weapon takes arms even at
    // 0.9. The soft weapon, one point of damage below the hard one, severs nothing at either
    // height.
    const Case cases[] = {
        {0.2f, exploding.get(), 1, PartsOf({Part::LeftArm})},
        {0.2f, exploding.get(), 2, PartsOf({Part::RightArm})},
        {0.2f, exploding.get(), 3, PartsOf({Part::LeftArm, Part::RightArm})},
        {0.2f, exploding.get(), 4, PartsOf({})},
        {0.0f, exploding.get(), 2, PartsOf({Part::RightArm})},
        {0.9f, exploding.get(), 3, PartsOf({Part::LeftArm, Part::RightArm})},
        {-0.1f, exploding.get(), 1, PartsOf({Part::LeftLeg})},
        {-0.1f, exploding.get(), 3, PartsOf({Part::LeftLeg, Part::RightLeg})},
        {0.6f, hard.get(), 1, PartsOf({Part::Head})},
        {0.6f, hard.get(), 4, PartsOf({Part::Head})},
        {0.5f, hard.get(), 1, PartsOf({Part::LeftArm})},
        {0.3f, hard.get(), 2, PartsOf({Part::RightArm})},
        {0.3f, hard.get(), 3, PartsOf({})},
        {-0.3f, hard.get(), 2, PartsOf({Part::RightLeg})},
        {-0.3f, hard.get(), 3, PartsOf({})},
        {0.6f, soft.get(), 1, PartsOf({})},
        {-0.3f, soft.get(), 2, PartsOf({})},
        {0.6f, nullptr, 1, PartsOf({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " roll " + std::to_string(c.roll));
        EXPECT_TRUE(Ragdoll::DeathStyleParts(c.height, c.weapon, c.roll) == c.parts);
    }
}

// A pilot's ragdoll over a floor edge at y = 0: a model with the six bones, one drawing per body-part slot.
// The engine steps the world once per 1/16 s frame, so frames and fixed steps line up exactly.
class RagdollTest : public ::testing::Test {
protected:
    // A power of two, so adding it up has no rounding error: 16 frames are exactly 1 s and 40 are
    // exactly 2.5 s. Another frame time would shift the frame counts in the tests below.
    static constexpr float Frame = 0.0625f;
    // Declared before the engine so that it is destroyed after it, because the engine's physics
    // slot is built on this world.
    engine::PhysicsWorld world;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<test::FakeMatch> match = std::make_shared<test::FakeMatch>();
    std::shared_ptr<PawnDisplaySettings> settings = std::make_shared<PawnDisplaySettings>();
    // Points, like model and slots, into the pilot that Make built last. The scene owns these
    // objects, so after DestroyImmediate the pointers must not be used until Make runs again.
    Ragdoll* ragdoll = nullptr;
    engine::Transform* model = nullptr;
    std::array<engine::SpriteRenderer*, Ragdoll::MaxBodyPartCount> slots{};
    // Raised by the handlers that Make adds to each pilot, so they add up over all pilots of one
    // test. A test that loops over cases either sets them back to 0 or counts on the sum.
    int begins = 0, completes = 0, hardContacts = 0;
    std::shared_ptr<RagdollBloodFactory> blood;
    // Stays null unless a test loads settings, and has to be set before Make, which hands it to
    // the ragdoll ahead of Initialize.
    std::shared_ptr<const effects::GibSettings> gibs;
    // A torso on the root body and five hinged limbs, at the rig's bones.
    bool limbs = false;
    // The swing limit in degrees that Make gives each limb; the limb test measures the bones
    // against the same number.
    static constexpr float Swing = 30.0f;
    // Indexed by the part's number, as the ragdoll's bones are, with the torso first. The
    // positions are local to the model.
    static constexpr engine::Vector3 RigBones[] = {{0.0f, 0.32f, 0.0f},   {0.02f, 0.66f, 0.0f},
                                                   {-0.06f, 0.48f, 0.0f}, {-0.08f, -0.08f, 0.0f},
                                                   {0.08f, -0.08f, 0.0f}, {0.06f, 0.48f, 0.0f}};
    // The centre of a limb's body in the space of its bone. Arms and legs hang 0.22 below the
    // bone, which equals the half height given in Make, so the top of the box lies at the hinge;
    // the head's body sits slightly above its bone instead. The limb test uses the same point to
    // compare the drawing with the body.
    static engine::Vector3 LimbCenter(Part part) {
        return part == Part::Head ? engine::Vector3{0.0f, 0.06f, 0.0f} : engine::Vector3{0.0f, -0.22f, 0.0f};
    }
    engine::Vector3 contactNormal;

    // The backend and the physics slot must be in the config before the engine is made, since the
    // config is moved into it. The floor reaches 50 units to each side, far enough for the fastest
    // launch here: 20 units/s for 30 frames is 37.5 units at most.
    void SetUp() override {
        engine::EngineConfig config(Frame, 8);
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        config.physics = std::make_unique<engine::PhysicsWorldSlot>(world);
        engine = std::make_unique<engine::Engine>(std::move(config));
        const engine::EdgeSegment floor[] = {{{-50.0f, 0.0f}, {50.0f, 0.0f}}};
        world.AddStaticEdges(floor, 4.0f, 0.1f);
    }
    // Builds a pilot object with a model below it, and six bones and the slot drawings below the
    // model. The fields and services are set before Initialize and the event handlers are added
    // after it. A second call replaces the fixture's pointers but leaves the earlier pilot in the
    // scene, so a test that wants one body at a time destroys the old one first.
    void Make(engine::Vector3 at, std::uint32_t seed = 7) {
        engine::GameObject& root = engine::GameObject::Create("Pilot");
        root.GetTransform().SetPosition(at);
        engine::GameObject& modelObject = engine::GameObject::Create("Model");
        modelObject.GetTransform().SetParent(&root.GetTransform(), false);
        model = &modelObject.GetTransform();
        Ragdoll& r = root.AddComponent<Ragdoll>();
        r._ragDollRoot = model;
        for (std::size_t p = 0; p < r._ragDollTransforms.size(); ++p) {
            engine::GameObject& bone = engine::GameObject::Create("Bone" + std::to_string(p));
            bone.GetTransform().SetParent(model, false);
            bone.GetTransform().SetLocalPosition(
                limbs ? RigBones[p] : engine::Vector3{0.0f, 0.1f * static_cast<float>(p), 0.0f});
            r._ragDollTransforms[p] = &bone.GetTransform();
            // Part 0 is the torso, which is carried by the root body and gets no limb of its own.
            // Without the limbs flag no part gets one, and the bones just stand 0.1 apart in a
            // column.
            if (!limbs || p == 0) continue;
            RagdollLimb limb;
            limb.Body.halfExtents = {0.05f, 0.22f, 0.05f};
            limb.Body.mass = 0.15f;
            limb.Center = LimbCenter(static_cast<Part>(p));
            limb.SwingDegrees = Swing;
            r._limbs[p] = limb;
        }
        if (limbs) r._rootBodyCenter = {0.0f, 0.22f, 0.0f};
        for (std::size_t s = 0; s < slots.size(); ++s) {
            engine::GameObject& part = engine::GameObject::Create("Slot" + std::to_string(s));
            part.GetTransform().SetParent(model, false);
            slots[s] = &part.AddComponent<engine::SpriteRenderer>();
            r._bodyPartSlots[s].push_back(slots[s]);
        }
        r._rootBodyDesc.halfExtents = {0.25f, 0.6f, 0.2f};
        r._gibBodyDesc.halfExtents = {0.1f, 0.1f, 0.1f};
        r.Gibs = gibs;
        r.Physics = &world;
        // Each pilot gets a new pool, which the fixture keeps as well so that Bleeding can look
        // into it. The test with two bodies puts the first pool back after Make.
        blood = std::make_shared<RagdollBloodFactory>(&RagdollBloodTemplate(), 3);
        blood->Initialize();
        r.BloodFactory = blood;
        r.Match = match->Service;
        r.UserSettings = settings;
        r.Seed = seed;
        r.Initialize();
        r.RagdollDespawnBegin().Add([this](IRagdoll&) { ++begins; });
        r.RagdollDespawnComplete().Add([this](IRagdoll&) { ++completes; });
        r.RagdollCollision().Add([this](engine::Vector3, engine::Vector3 normal) {
            ++hardContacts;
            contactNormal = normal;
        });
        ragdoll = &r;
    }
    // Runs whole frames one after another, so everything that waits for a fixed step or an end of
    // frame happens in between, not only after the last one.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(Frame);
    }
    // Lists the sprays in use in the current pool. They come in the pool's order and not in the
    // order in which they started, and an empty place in the pool is skipped.
    std::vector<RagdollBlood*> Bleeding() const {
        std::vector<RagdollBlood*> active;
        for (RagdollBlood* spray : blood->Objects())
            if (spray != nullptr && spray->Active()) active.push_back(spray);
        return active;
    }
    // Counts the gibs whose own object is active. Gibs are made ahead of time and kept hidden, so
    // having a gib does not mean that it was thrown.
    int GibsShown() const {
        int shown = 0;
        for (int p = 0; p < effects::GibCount; ++p) {
            const effects::Gib3d* gib = ragdoll->Gib(static_cast<Part>(p));
            if (gib != nullptr && gib->GetGameObject().ActiveSelf()) ++shown;
        }
        return shown;
    }
    bool GibShown(Part part) const {
        const effects::Gib3d* gib = ragdoll->Gib(part);
        return gib != nullptr && gib->GetGameObject().ActiveSelf();
    }
    // The height goes into the Y of the kill's offset. Most tests pass 0.6, just over the 0.5
    // above which a weapon of damage 10 takes the head; the weapon may be null.
    static online::KillInfo Kill(std::shared_ptr<data::Weapon> weapon, float height) {
        online::KillInfo kill;
        kill.Weapon = std::move(weapon);
        kill.Offset = {0.0f, height};
        return kill;
    }
};

// The start is spread over frames: the body counts as shown at once, collides and has gravity
// after frame 1, still has no sideways speed after frame 2 and moves at 12 units/s after frame 3.
TEST_F(RagdollTest, PhysicsStartsTwoEndsOfFrameLaterAndTheLaunchLandsOnTheNextFixedStep) {
    Make({0.0f, 10.0f, 0.0f});
    engine::RigidBody* body = ragdoll->RootRigidBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(GibsShown(), 0);  // made and hidden
    EXPECT_FALSE(body->ColliderEnabled());

    ragdoll->StartRagdoll({5.0f, -2.0f}, false);
    EXPECT_TRUE(ragdoll->IsShowing());
    EXPECT_FALSE(body->ColliderEnabled());
    Frames(1);
    // Colliding and falling now, not launched yet.
    EXPECT_TRUE(body->ColliderEnabled());
    EXPECT_TRUE(body->UseGravity());
    Frames(1);
    EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f);
    Frames(1);
    // The raised launch (12, 3), times the multiplier 1 without settings.
    EXPECT_NEAR(body->Velocity().x, 12.0f, 1e-3f);
    EXPECT_GT(body->Velocity().y, 0.0f);
    // The model follows the body.
    EXPECT_NEAR(model->GetPosition().x, body->Position().x, 1e-4f);
    // One step at 12 units/s covers 12 * 0.0625 = 0.75 units, so the model must have passed 0.5
    // already in the frame of the launch.
    EXPECT_GT(model->GetPosition().x, 0.5f);
}

// A body whose pilot leaves the scene between the switch and the launch drops the steps left: shown again,
// it is neither placed nor launched.
TEST_F(RagdollTest, ABodyTakenOutOfTheSceneBeforeItsLaunchIsNotLaunchedWhenShownAgain) {
    Make({0.0f, 10.0f, 0.0f});
    engine::RigidBody* body = ragdoll->RootRigidBody();
    ASSERT_NE(body, nullptr);
    ragdoll->StartRagdoll({5.0f, -2.0f}, false);
    // Hidden right after the start, while the switch to physics and the launch are still waiting.
    // The two frames that follow pass with the pilot out of the scene.
    ragdoll->GetGameObject().SetActive(false);
    Frames(2);
    ragdoll->GetGameObject().SetActive(true);
    // As many frames as a full start needs, so a step that had only been delayed by the hiding
    // would show up here.
    Frames(3);
    EXPECT_FALSE(body->ColliderEnabled());
    EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f);
}

// Each limb is drawn where its body is (also on a mirrored model), turns against the hips within its swing,
// and comes back to its pose when the pawn respawns.
TEST_F(RagdollTest, ALaunchedRagdollsLimbsSwingAboutTheHipsWithinTheirLimits) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "facing right");
        limbs = true;
        Make({0.0f, 3.0f, 0.0f});
        // The scale is flipped after Make, so bones and limbs were set up facing right and only
        // the model above them is mirrored.
        if (mirrored) model->SetLocalScale({-1.0f, 1.0f, 1.0f});
        constexpr Part limbParts[] = {Part::Head, Part::LeftArm, Part::LeftLeg, Part::RightLeg,
                                      Part::RightArm};
        for (const Part part : limbParts) ASSERT_NE(ragdoll->LimbBody(part), nullptr);
        EXPECT_EQ(ragdoll->LimbBody(Part::Torso), nullptr);  // it rides the root body
        ragdoll->StartRagdoll({20.0f, 6.0f}, false);
        std::array<float, effects::GibCount> widest{};
        // The largest distance seen between a limb's centre as its bone draws it and the centre of
        // its body. TransformPoint goes through the model's scale, so the mirrored run checks the
        // same thing.
        float drift = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            if (frame < 2) continue;  // physics takes over two ends of frame later
            for (const Part part : limbParts) {
                const auto p = static_cast<std::size_t>(part);
                const engine::Transform& bone = *ragdoll->_ragDollTransforms[p];
                // The bones are made without rotation, so the angle to the identity is the angle
                // by which the limb has turned away from its pose against the hips. The largest
                // one of the whole flight is kept.
                widest[p] = std::max(widest[p], engine::Quaternion::Angle(engine::Quaternion::Identity(),
                                                                          bone.GetLocalRotation()));
                drift = std::max(drift, engine::Vector3::Distance(bone.TransformPoint(LimbCenter(part)),
                                                                  ragdoll->LimbBody(part)->Position()));
            }
        }
        EXPECT_LT(drift, 0.05f);
        // The head is left out here: it only has to stay within the limit below, while each arm
        // and leg must turn by more than 3 degrees to show that it swings at all.
        for (const Part part : {Part::LeftArm, Part::LeftLeg, Part::RightLeg, Part::RightArm}) {
            SCOPED_TRACE(static_cast<int>(part));
            EXPECT_GT(widest[static_cast<std::size_t>(part)], 3.0f);
        }
        // The landing presses a limb a few degrees past its limit for a step.
        for (const float degrees : widest) EXPECT_LT(degrees, Swing + 10.0f);

        // Turning the ragdoll off is what a respawn does. Two frames later the limb bodies must no
        // longer collide and the bones must be back at their unrotated pose.
        ragdoll->ToggleRagdoll(false, {}, false);
        Frames(2);
        for (const Part part : limbParts) {
            EXPECT_FALSE(ragdoll->LimbBody(part)->ColliderEnabled());
            EXPECT_LT(engine::Quaternion::Angle(
                          engine::Quaternion::Identity(),
                          ragdoll->_ragDollTransforms[static_cast<std::size_t>(part)]->GetLocalRotation()),
                      0.01f);
        }
        // Removes this pilot before the next round builds another one at the same place, since
        // both would otherwise share the world and the fixture's counters.
        engine::Object::DestroyImmediate(ragdoll->GetGameObject());
    }
}

// 20 frames are 1.25 s, enough for the fall from a height of 3 and some time on the floor. The
// count has to stay at 1, so the weaker touches of a body at rest must not be reported as hard
// contacts.
TEST_F(RagdollTest, ABodyThatHitsTheFloorHardReportsTheContact) {
    Make({0.0f, 3.0f, 0.0f});
    ragdoll->StartRagdoll({0.0f, -20.0f}, false);
    Frames(20);
    EXPECT_EQ(hardContacts, 1);
    EXPECT_NEAR(contactNormal.y, 1.0f, 1e-2f);
}

// With a match that is not survival the body lies for 40 frames, fades for 8 and is done at frame
// 48; in survival it lies for 32 and is done at frame 40.
TEST_F(RagdollTest, TheBodyLiesFadesAndResetsOnTime) {
    struct Case {
        bool survival;
        int lyingFrames;  // 2.5 s or 2.0 s of 1/16 s frames
    };
    for (const Case c : {Case{false, 40}, Case{true, 32}}) {
        SCOPED_TRACE(c.survival);
        // Set before the pilot is made, so the match already tells its mode when the ragdoll
        // starts.
        match->Info().IsSurvival = c.survival;
        begins = completes = 0;
        // The root box has a half height of 0.6, so the body begins right on the floor.
        Make({0.0f, 0.6f, 0.0f});
        ragdoll->StartRagdoll({0.0f, 0.0f}, false);
        // Stops one frame short of the deadline, so the checks around the next frame pin the start
        // of the fade to that exact frame.
        Frames(c.lyingFrames - 1);
        EXPECT_EQ(begins, 0);
        Frames(1);
        EXPECT_EQ(begins, 1);
        EXPECT_TRUE(ragdoll->IsDespawning());
        Frames(4);
        // Four frames are 0.25 s of a fade of 0.5 s, so both the fade and the alpha of a drawing
        // are at exactly one half.
        EXPECT_FLOAT_EQ(ragdoll->FadePercent(), 0.5f);
        EXPECT_FLOAT_EQ(slots[3]->color.a, 0.5f);
        Frames(3);
        EXPECT_EQ(completes, 0);
        Frames(1);  // 0.5 s of fade
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(ragdoll->IsShowing());
        EXPECT_FALSE(ragdoll->IsDespawning());
        // The alpha returns to 1 in the same frame that reports the end, so the hidden drawings
        // are ready for the next life.
        EXPECT_FLOAT_EQ(slots[3]->color.a, 1.0f);
        Frames(3);
        // Idle again, back in the view's pose.
        EXPECT_FALSE(ragdoll->RootRigidBody()->ColliderEnabled());
        EXPECT_NEAR(model->GetLocalPosition().x, 0.0f, 1e-5f);
        EXPECT_NEAR(model->GetLocalPosition().y, 0.0f, 1e-5f);
        // 60 frames are longer than a whole cycle of 48, so a timer left running would report a
        // second fade or a second end.
        Frames(60);
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(completes, 1);
        engine::Object::DestroyImmediate(ragdoll->GetGameObject());
    }
}

// A kill and the death it belongs to can arrive in either order. One that comes first is kept and
// used when the ragdoll starts, so both orders must give the same result, for a damage of 10 that
// severs the head and for 9 that does not.
TEST_F(RagdollTest, AHeadShotSeversTheHeadWhetherItsKillArrivesBeforeOrAfterTheDeath) {
    struct Case {
        int damage;
        bool killFirst;
        bool head;
    };
    for (const Case c :
         {Case{10, false, true}, Case{10, true, true}, Case{9, false, false}, Case{9, true, false}}) {
        SCOPED_TRACE(std::to_string(c.damage) + (c.killFirst ? " kill first" : " death first"));
        Make({0.0f, 2.0f, 0.0f});
        const online::KillInfo kill = Kill(MakeWeapon(false, c.damage), 0.6f);
        if (c.killFirst) ragdoll->TriggerDeathStyle(kill);
        ragdoll->StartRagdoll({5.0f, 0.0f}, false);
        if (!c.killFirst) ragdoll->TriggerDeathStyle(kill);
        EXPECT_EQ(GibShown(Part::Head), c.head);
        EXPECT_EQ(GibsShown(), c.head ? 1 : 0);
        // The severed head's drawing is hidden through its alpha and its renderer is kept. Slots
        // are not numbered like the parts: slot 0 draws the head, while part 0 is the torso.
        EXPECT_FLOAT_EQ(slots[0]->color.a, c.head ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(slots[1]->color.a, 1.0f);
        if (c.head) {
            Frames(2);
            // Thrown upward from the head bone.
            EXPECT_GT(ragdoll->Gib(Part::Head)->Body()->Velocity().y, 0.0f);
        }
        engine::Object::DestroyImmediate(ragdoll->GetGameObject());
    }
}

// Follows one spray through the life of the body: it emits until the fade at frame 40, stays
// active without emitting during the fade, and is given back to the pool when the body is done at
// frame 48.
TEST_F(RagdollTest, ASeveredPartBleedsFromItsBoneOnTheBodyUntilTheBodyIsCleanedUp) {
    Make({0.0f, 2.0f, 0.0f});
    ragdoll->StartRagdoll({5.0f, 0.0f}, false);
    ragdoll->TriggerDeathStyle(Kill(MakeWeapon(false, 10), 0.6f));
    ASSERT_EQ(Bleeding().size(), 1u);
    // The list returned by Bleeding is gone after this line, but the spray itself belongs to the
    // pool, so the reference stays good for the rest of the test.
    RagdollBlood& spray = *Bleeding().front();
    const engine::Transform& head = *ragdoll->_ragDollTransforms[static_cast<std::size_t>(Part::Head)];
    // The spray hangs on the model and not on the head bone, yet it has to keep the bone's
    // position while the body falls, which the distance check after six frames shows.
    EXPECT_EQ(spray.GetTransform().GetParent(), model);
    Frames(6);
    // It rides the falling body at the head's stump, spraying.
    EXPECT_GT(model->GetPosition().x, 0.5f);
    EXPECT_LT(engine::Vector3::Distance(spray.GetTransform().GetPosition(), head.GetPosition()), 1e-4f);
    EXPECT_TRUE(spray.IsEmitting());
    Frames(34);  // 2.5 s: the fade begins and the spray stops
    ASSERT_EQ(begins, 1);
    EXPECT_TRUE(spray.Active());
    EXPECT_FALSE(spray.IsEmitting());
    Frames(8);
    ASSERT_EQ(completes, 1);
    EXPECT_TRUE(Bleeding().empty());
    engine::Object::DestroyImmediate(ragdoll->GetGameObject());

    // An exploded body and a body shown without gore do not bleed.
    for (const bool gore : {true, false}) {
        // One flag makes both cases: true shows gore but starts the body as exploded, false starts
        // a normal body with gore turned off.
        settings->ShowGore = gore;
        Make({0.0f, 2.0f, 0.0f});
        ragdoll->StartRagdoll({5.0f, 0.0f}, gore);
        ragdoll->TriggerDeathStyle(Kill(MakeWeapon(false, 10), 0.6f));
        EXPECT_TRUE(Bleeding().empty());
        engine::Object::DestroyImmediate(ragdoll->GetGameObject());
    }
}

// Bodies sharing one spray pool (the menus' avatars do) each stop and give back only their own sprays.
TEST_F(RagdollTest, ABodyCleanedUpLeavesTheSpraysOfAnotherBodyOfItsPoolAlone) {
    // The second body starts 16 frames after the first. The first therefore fades at frame 40 and
    // is done at 48, the second fades at 56 and is done at 64, and each check falls between two of
    // these moments.
    Make({0.0f, 2.0f, 0.0f});
    Ragdoll& first = *ragdoll;
    // Held here because the next Make puts a new pool into the fixture's field.
    const std::shared_ptr<RagdollBloodFactory> shared = blood;
    first.StartRagdoll({5.0f, 0.0f}, false);
    first.TriggerDeathStyle(Kill(MakeWeapon(false, 10), 0.6f));
    ASSERT_EQ(Bleeding().size(), 1u);
    RagdollBlood& firstSpray = *Bleeding().front();
    Frames(16);  // 1 s

    Make({10.0f, 2.0f, 0.0f});
    // The swap comes after Make but before the ragdoll starts, so the second body takes its spray
    // from the shared pool. The fixture's field is set too, or Bleeding would look into the unused
    // new pool.
    ragdoll->BloodFactory = blood = shared;
    ragdoll->StartRagdoll({5.0f, 0.0f}, false);
    ragdoll->TriggerDeathStyle(Kill(MakeWeapon(false, 10), 0.6f));
    ASSERT_EQ(Bleeding().size(), 2u);
    // The pool's order does not tell which spray is newer, so the second one is found by ruling
    // out the first.
    RagdollBlood* secondSpray = Bleeding()[0] == &firstSpray ? Bleeding()[1] : Bleeding()[0];
    Frames(24);  // 2.5 s: the first body fades and its spray stops
    ASSERT_EQ(begins, 1);
    EXPECT_FALSE(firstSpray.IsEmitting());
    EXPECT_TRUE(secondSpray->IsEmitting());
    Frames(8);  // the first body is cleaned up
    ASSERT_EQ(completes, 1);
    EXPECT_FALSE(firstSpray.Active());
    EXPECT_TRUE(secondSpray->Active());
    EXPECT_TRUE(secondSpray->IsEmitting());
    Frames(8);  // the second body fades
    // The counters hold the events of both bodies, so 2 means that the first body did not fade a
    // second time.
    EXPECT_EQ(begins, 2);
    EXPECT_FALSE(secondSpray->IsEmitting());
    Frames(8);
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(Bleeding().empty());
}

TEST_F(RagdollTest, APawnThatRespawnsBeforeItsBodyIsCleanedUpComesBackWholeAndInPlace) {
    Make({0.0f, 2.0f, 0.0f});
    ragdoll->StartRagdoll({5.0f, 0.0f}, false);
    ragdoll->TriggerDeathStyle(Kill(MakeWeapon(false, 10), 0.6f));
    Frames(6);
    // Makes sure there is something to undo: the head is hidden and the body has carried the model
    // away. Without this the checks after the respawn would prove nothing.
    ASSERT_FLOAT_EQ(slots[0]->color.a, 0.0f);
    ASSERT_GT(model->GetPosition().x, 0.5f);
    ragdoll->ToggleRagdoll(false, {}, false);
    Frames(2);
    EXPECT_FALSE(ragdoll->IsShowing());
    EXPECT_FALSE(ragdoll->RootRigidBody()->ColliderEnabled());
    EXPECT_FLOAT_EQ(slots[0]->color.a, 1.0f);
    EXPECT_NEAR(model->GetLocalPosition().x, 0.0f, 1e-5f);
    // The body no longer moves the model.
    Frames(4);
    EXPECT_NEAR(model->GetLocalPosition().x, 0.0f, 1e-5f);
}

// The body stands elsewhere than where its idle body was left: the jetpack death takes it from the pose at
// once, for the projectile's joint to keep as it finds it.
TEST_F(RagdollTest, AJetpackDeathHangsTheBodyWhereThePilotStandsAndItsEndThrowsEveryGib) {
    // The pilot is made at (0, 10) and then moved to (2, 5), so the idle body is still at the old
    // place when the death begins.
    Make({0.0f, 10.0f, 0.0f});
    ragdoll->GetTransform().SetPosition({2.0f, 5.0f, 0.0f});
    engine::RigidBody* body = ragdoll->RootRigidBody();
    ASSERT_NE(body, nullptr);
    ragdoll->StartJetpackDeath();
    // Checked before any frame has run: unlike a normal start, this death may not wait for an end
    // of frame to place the body.
    EXPECT_NEAR(body->Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->Position().y, 5.0f, 1e-4f);
    Frames(10);
    // Neither falling nor colliding while it hangs.
    EXPECT_FALSE(body->ColliderEnabled());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_NEAR(body->Position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(model->GetPosition().y, 5.0f, 1e-3f);
    EXPECT_EQ(GibsShown(), 0);
    // Nothing was thrown while the body hung, so all the gibs that are now shown come from this
    // call.
    ragdoll->EndJetpackDeath({3.0f, 6.0f, 0.0f});
    EXPECT_EQ(GibsShown(), effects::GibCount);
}

// A burning kill dissolves every drawing of the body over one second through its property block (no
// material is copied); the cleanup undoes it, and so does a respawn while it still runs.
class RagdollDissolveTest : public RagdollTest {
protected:
    effects::BurningDeath* burning = nullptr;
    // Make has already initialized the ragdoll when the burning component is added, given the
    // slots' renderers and handed to the ragdoll. This must happen before a kill is reported,
    // since TriggerDeathStyle is what starts the dissolve.
    void MakeBurning() {
        Make({0.0f, 0.6f, 0.0f});
        burning = &ragdoll->GetGameObject().AddComponent<effects::BurningDeath>();
        for (engine::SpriteRenderer* slot : slots) burning->_renderers.emplace_back(slot);
        ragdoll->_burningDeathAnimation = burning;
    }
    // The amount every drawing shows; -1 when none has one, NaN when they differ.
    float Dissolve() const {
        std::optional<float> amount;
        for (const engine::SpriteRenderer* slot : slots) {
            const engine::MaterialPropertyBlock* block = slot->PropertyBlock();
            const engine::PropertyValue* value =
                block != nullptr ? block->Sheet().Find(effects::BurningDeath::DissolveAmount) : nullptr;
            const float own = value != nullptr ? std::get<float>(*value) : -1.0f;
            // A drawing without the amount counts as -1, so a mix of drawings with and without it
            // also ends here. NaN is equal to nothing and near nothing, so each check on the
            // result then fails.
            if (amount && *amount != own) return std::nanf("");
            amount = own;
        }
        return amount.value_or(-1.0f);
    }
    // Gives three kinds of kill: (true, false) burns through its weapon, (false, true) is ignited
    // and has no weapon at all, and (false, false) is a plain weapon that must not burn.
    static online::KillInfo Burning(bool incendiaryWeapon, bool ignited) {
        online::KillInfo kill;
        if (incendiaryWeapon || !ignited) {
            auto weapon = MakeWeapon(false, 5);
            weapon->IsIncendiary = incendiaryWeapon;
            kill.Weapon = std::move(weapon);
        }
        kill.IsIgnited = ignited;
        return kill;
    }
};

TEST_F(RagdollDissolveTest, ABurningKillDissolvesTheBodyOverOneSecond) {
    MakeBurning();
    // Remembers which material each drawing uses before the kill, to show afterwards that the
    // dissolve did not give any of them a copy.
    std::array<const engine::Material*, Ragdoll::MaxBodyPartCount> materials{};
    for (std::size_t i = 0; i < slots.size(); ++i) materials[i] = slots[i]->GetSharedMaterial().get();
    ragdoll->StartRagdoll({0.0f, 0.0f}, false);
    ragdoll->TriggerDeathStyle(Burning(true, false));
    // (frames after the kill, amount): it is written before the frame's time is added.
    const std::pair<int, float> ramp[] = {{1, 0.0f},   {5, 0.25f}, {9, 0.5f},
                                          {13, 0.75f}, {17, 1.0f}, {30, 1.0f}};
    int frames = 0;
    for (const auto& [at, amount] : ramp) {
        SCOPED_TRACE(at);
        // The table holds frame numbers counted from the kill, so only the difference to the last
        // entry is run. The amount at frame n is (n - 1) / 16, for example 4 / 16 = 0.25 at frame
        // 5, and it stays at 1 from frame 17 on.
        Frames(at - frames);
        frames = at;
        EXPECT_NEAR(Dissolve(), amount, 1e-5f);
    }
    EXPECT_FALSE(burning->Burning());
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i]->GetSharedMaterial().get(), materials[i]);
    // Lies until 2.5 s, fades for 0.5 s, and is drawn whole again.
    Frames(20);
    ASSERT_EQ(completes, 1);
    // 0 and not -1: the cleanup writes the amount back to none and leaves the property on the
    // drawing.
    EXPECT_FLOAT_EQ(Dissolve(), 0.0f);
}

TEST_F(RagdollDissolveTest, ARespawnDuringTheDissolveStopsItAndDrawsTheBodyWhole) {
    MakeBurning();
    ragdoll->StartRagdoll({0.0f, 0.0f}, false);
    ragdoll->TriggerDeathStyle(Burning(false, true));
    Frames(9);
    ASSERT_NEAR(Dissolve(), 0.5f, 1e-5f);
    ragdoll->ToggleRagdoll(false, {}, false);
    Frames(1);
    EXPECT_FLOAT_EQ(Dissolve(), 0.0f);
    // The dissolve would have been complete at frame 17. Twenty more frames show that it was
    // stopped and does not pick up again after the respawn.
    Frames(20);
    EXPECT_FALSE(burning->Burning());
    EXPECT_FLOAT_EQ(Dissolve(), 0.0f);
}

TEST_F(RagdollDissolveTest, OnlyABurningKillDissolvesTheBody) {
    MakeBurning();
    ragdoll->StartRagdoll({0.0f, 0.0f}, false);
    ragdoll->TriggerDeathStyle(Burning(false, false));
    Frames(9);
    EXPECT_FALSE(burning->Burning());
    // -1 means that the amount was never written to any drawing, which is stricter than an amount
    // of 0.
    EXPECT_FLOAT_EQ(Dissolve(), -1.0f);
}

// The kill comes before the death, the order in which a kill with a weapon is kept for the start.
// One without a weapon must leave nothing behind that the start would use.
TEST_F(RagdollTest, AKillWithoutAWeaponIsNotReplayedWhenTheBodyFalls) {
    Make({0.0f, 2.0f, 0.0f});
    ragdoll->TriggerDeathStyle(Kill(nullptr, 0.6f));
    ragdoll->StartRagdoll({5.0f, 0.0f}, false);
    EXPECT_EQ(GibsShown(), 0);
}

// With gore the body is replaced by its six gibs, so the end is reported at once and the root body
// never collides. Without gore the same death falls back to a normal ragdoll that lies and fades
// as usual.
TEST_F(RagdollTest, AGibbingKillThrowsAllSixGibsWithGoreAndARagdollWithout) {
    struct Case {
        bool gore;
        int gibs;
        int completesAtOnce;
    };
    for (const Case c : {Case{true, 6, 1}, Case{false, 0, 0}}) {
        SCOPED_TRACE(c.gore);
        settings->ShowGore = c.gore;
        completes = 0;
        Make({0.0f, 2.0f, 0.0f});
        ragdoll->StartRagdoll({5.0f, 0.0f}, true);
        EXPECT_EQ(GibsShown(), c.gibs);
        EXPECT_EQ(completes, c.completesAtOnce);
        EXPECT_EQ(ragdoll->ShowsRagdoll(), !c.gore);
        // Without gore even a head shot severs nothing.
        ragdoll->TriggerDeathStyle(Kill(MakeWeapon(false, 10), 0.6f));
        EXPECT_EQ(GibsShown(), c.gibs);
        Frames(2);
        EXPECT_EQ(ragdoll->RootRigidBody()->ColliderEnabled(), !c.gore);
        engine::Object::DestroyImmediate(ragdoll->GetGameObject());
    }
}

// Uses a world of its own that the engine does not step, so the test moves it forward by hand.
// Only the arena component runs on the engine's frames.
TEST_F(RagdollTest, TheArenasOutlinesBecomeEdgesTheBodyLandsOn) {
    engine::PhysicsWorld arenaWorld;
    engine::GameObject& arena = engine::GameObject::Create("Arena");
    auto& edges = arena.AddComponent<ArenaEdgeColliders>();
    edges.Physics = &arenaWorld;
    // An outline of four points is closed into four edges, one of two points gives a single edge
    // and one of a single point gives none: 4 + 1 + 0 = 5.
    const engine::Vector2 ledge[] = {{-3.0f, -1.0f}, {3.0f, -1.0f}, {3.0f, -2.0f}, {-3.0f, -2.0f}};
    const engine::Vector2 bar[] = {{5.0f, 0.0f}, {6.0f, 0.0f}};
    const engine::Vector2 dot[] = {{7.0f, 0.0f}};
    edges.AddOutline(ledge);
    edges.AddOutline(bar);
    edges.AddOutline(dot);
    EXPECT_EQ(edges.Edges().size(), 5u);  // the closed ledge and the bar
    // The outlines only become colliders in the physics world when a frame runs, not when they are
    // added.
    Frames(1);
    EXPECT_EQ(edges.CollidersAdded(), 5u);
    // A box dropped on the ledge rests on its top edge.
    engine::RigidBodyDesc desc;
    desc.position = {0.0f, 1.0f, 0.0f};
    desc.halfExtents = {0.2f, 0.2f, 0.2f};
    engine::RigidBody& box = arenaWorld.CreateBody(desc);
    for (int i = 0; i < 120; ++i) arenaWorld.Step(Frame);
    EXPECT_NEAR(box.Position().y, -1.0f + 0.05f + 0.2f, 0.05f);
    // Destroying the arena has to take its edges out of the world. The box, put back above the
    // ledge, then falls past the ledge's lower side at -2 instead of landing at about -0.75 again.
    engine::Object::DestroyImmediate(arena);
    box.SetPosition({0.0f, 1.0f, 0.0f});
    for (int i = 0; i < 30; ++i) arenaWorld.Step(Frame);
    EXPECT_LT(box.Position().y, -2.0f);
}

// Goes the way of a real pilot, from the rigs as JSON through the reader and the recipe to an
// instantiated object, where the other tests fill the ragdoll's fields by hand.
TEST_F(RagdollTest, APilotMadeFromAPublishedRigFallsAsItsRagdoll) {
    const nlohmann::json rigs = test::PublishedRigs();
    const std::optional<std::vector<PilotRig>> read = ReadPilotRigs(nlohmann::json{{"Rigs", rigs}}.dump());
    ASSERT_TRUE(read && !read->empty());
    PilotParts parts;
    // Points into the list read above, so that list has to live until the pilot has been
    // instantiated.
    parts.Rig = &read->front();
    engine::GameObject& pilot = engine::Object::Instantiate(PilotViewRecipe(parts));
    auto* view = pilot.GetComponent<PawnView>();
    auto* doll = pilot.GetComponent<Ragdoll>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(doll, nullptr);
    // The view's death handling must use the very ragdoll that sits on the pilot.
    EXPECT_EQ(view->Death._ragdoll, doll);
    EXPECT_EQ(doll->RagdollRoot(), test::FindNamed(pilot.GetTransform(), "Model"));
    for (std::size_t p = 0; p < doll->_ragDollTransforms.size(); ++p)
        EXPECT_NE(doll->_ragDollTransforms[p], nullptr);
    for (const auto& slot : doll->_bodyPartSlots) EXPECT_EQ(slot.size(), 1u);
}

TEST_F(RagdollTest, TheShippedGibSettingsGiveEachPartsGibTheBodyOfItsTemplate) {
    {
        // The variable is set only inside these braces, so the loading sees the published folder
        // and the rest of the test runs with the former environment.
        const engine::test::ScopedEnv content{"SKYREND_CONTENT_DIR",
                                              skyrend::test::PublishedFolder().string()};
        gibs = effects::GibSettings::Load();
    }
    ASSERT_NE(gibs, nullptr);
    Make({0.0f, 3.0f, 0.0f});
    for (int p = 0; p < effects::GibCount; ++p) {
        const effects::Gib3d* gib = ragdoll->Gib(static_cast<Part>(p));
        ASSERT_TRUE(gib != nullptr && gib->Body() != nullptr) << p;
        // Compares part by part, since the templates are matched to the gibs by the part's number.
        EXPECT_FLOAT_EQ(gib->Body()->Mass(), gibs->Bodies[static_cast<std::size_t>(p)].mass) << p;
    }
    // The parts differ, so a template landing on another part's gib shows.
    EXPECT_NE(ragdoll->Gib(Part::Torso)->Body()->Mass(), ragdoll->Gib(Part::Head)->Body()->Mass());
    EXPECT_NE(ragdoll->Gib(Part::Head)->Body()->Mass(), ragdoll->Gib(Part::LeftLeg)->Body()->Mass());
    EXPECT_EQ(gibs->Bodies[static_cast<std::size_t>(Part::Head)].shape, engine::ColliderShape::Sphere);
}

}  // namespace
}  // namespace skyrend::presentation
