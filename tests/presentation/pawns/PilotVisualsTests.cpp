// The pilot's view built from the published rigs and atlases through the real content chain: its bones,
// body parts and weapon hand, the bundle references each view holds and gives back, and the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/AudioEvent.h"
#include "app/audio/AudioEventLibrary.h"
#include "app/content/GameSettings.h"
#include "app/content/GibSettings.h"
#include "app/content/ResourceCache.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "effects/AE_BurstParticles.h"
#include "effects/BezierRibbon.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/animation/Animator.h"
#include "engine/headless/HeadlessBackend.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/util/CustomColors.h"
#include "presentation/pawns/PawnAnimator.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/pawns/PilotVisuals.h"
#include "presentation/pawns/PublishedPilots.h"
#include "presentation/pawns/Ragdoll.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/projectiles/WeaponEffectTemplates.h"
#include "presentation/robots/RobotTestSupport.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/ShippedMatchSounds.h"
#include "presentation/world/WorldTestSupport.h"
#include "rendering/Lights.h"

namespace skyrend::presentation::test {
namespace {

using nlohmann::json;
using skyrend::test::PublishedBytes;
using skyrend::test::PublishedContent;

// Loads pilots from the published content into a headless engine and inspects the objects,
// sprites, animators, sounds and bundle references that result. The base fixture boots the content
// and pumps frames until a load answers; attaching the view to a pawn object then injects it from
// the scene container, so bindings have to be in place by then. The weapon fixture goes on to arm
// the primary slot and moves a hand-stepped clock, read at LateTick. Engine frames, the animation
// system and that clock advance separately, and a test has to move the one its check depends on.
engine::SpriteRenderer* RendererOf(engine::Transform& bone, const std::string& sprite) {
    for (std::size_t i = 0; i < bone.ChildCount(); ++i) {
        auto* renderer = bone.GetChild(i).GetGameObject().GetComponent<engine::SpriteRenderer>();
        if (renderer != nullptr && renderer->GetSprite() && renderer->GetSprite()->name == sprite)
            return renderer;
    }
    return nullptr;
}

// What a load's callback has reported so far. Called is separate from View because an avatar
// without a rig is answered too, with a null view.
struct Arrival {
    bool Called = false;
    IPawnView* View = nullptr;
    bool FullyLoaded = false;
};

class PilotVisualsTest : public ::testing::Test {
protected:
    // The scene container is made known before the content boots and before PilotVisuals exists,
    // so that the pilots' contexts find it as their parent. PilotVisuals comes last because it
    // takes the booted content's resources, routines and log.
    PilotVisualsTest() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        // As in the game: the pilots' animators join the frame loop's animation system.
        config.animation = std::make_unique<engine::AnimationSystemSlot>(animation);
        _engine = std::make_unique<engine::Engine>(std::move(config));
        _scene = std::make_unique<zarvo::Container>();
        zarvo::ProjectContext::SetSceneContainer(_scene.get());
        content = std::make_unique<PublishedContent>();
        // Boot needs frames to finish and gets the fixture's own pump for that. The outcome is
        // kept in booted rather than asserted here, because a fatal googletest assertion cannot be
        // used in a constructor; the tests assert it as their first step.
        booted = content->Boot([this] { Frame(); });
        visuals =
            std::make_unique<PilotVisuals>(content->Resources, nullptr, content->Routines, content->Log);
    }

    // The scene container is registered globally as a raw pointer. A destructor's body runs before
    // the members are destroyed, so the registration ends while _scene still exists.
    ~PilotVisualsTest() override { zarvo::ProjectContext::SetSceneContainer(nullptr); }

    // One engine step of 16 ms. Loads, destruction and particles move on through it; the stepped
    // clock does not.
    void Frame() { _engine->Step(0.016f); }

    // Starts a load without waiting for it. The callback shares ownership of the arrival, so an
    // answer that comes after the caller has dropped it still has somewhere to write. The started
    // flag receives the immediate verdict, which is not the answer: a load can be started and
    // still end with no view.
    std::shared_ptr<Arrival> Start(int avatarID, bool* started = nullptr) {
        auto arrival = std::make_shared<Arrival>();
        const bool ok = visuals->LoadInGameAvatar(avatarID, [arrival](IPawnView* view, bool fullyLoaded) {
            EXPECT_FALSE(arrival->Called) << "a load answers once";
            *arrival = {true, view, fullyLoaded};
        });
        if (started != nullptr) *started = ok;
        return arrival;
    }

    bool Await(const Arrival& arrival) {
        // Gives up after 600 frames, 9.6 s of engine time, so a load that never answers fails the
        // test instead of hanging it.
        for (int i = 0; i < 600 && !arrival.Called; ++i) Frame();
        return arrival.Called;
    }

    // Loads and waits. Null means that no answer came in time or that the answer held no PawnView,
    // so callers assert on the result. The expectation that the avatar is fully loaded makes this
    // unfit for ids that are meant to be refused; those tests use Start and Await.
    PawnView* Load(int avatarID) {
        const auto arrival = Start(avatarID);
        if (!Await(*arrival)) return nullptr;
        EXPECT_TRUE(arrival->FullyLoaded);
        return dynamic_cast<PawnView*>(arrival->View);
    }

    // Declared ahead of the engine, which holds a slot on it, so that it is destroyed after the
    // engine. Tests also call its Update directly to advance animators without running a frame.
    engine::AnimationSystem animation;
    std::unique_ptr<engine::Engine> _engine;
    // The pilots' object contexts hang below this stand-in for the gameplay scene's container.
    std::unique_ptr<zarvo::Container> _scene;
    std::unique_ptr<PublishedContent> content;
    bool booted = false;
    std::unique_ptr<PilotVisuals> visuals;
    // The published rigs as plain JSON. Expected names and positions are taken from here, so the
    // checks follow the content instead of repeating its numbers.
    const json rigs = PublishedRigs();
};

TEST_F(PilotVisualsTest, APilotStandsOnBonesNamedAsItsRigsWithOneSpritePerSlotAndAWeaponHand) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content->Log->Lines());
    const json& rig = rigs.at(0);
    PawnView* view = Load(rig.at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(content->Log->Lines());
    engine::Transform& root = view->GetTransform();

    for (const json& bone : rig.at("Bones")) {
        const std::string name = bone.at("Name").get<std::string>();
        engine::Transform* found = FindNamed(root, name);
        ASSERT_NE(found, nullptr) << name;
        const std::string parent = bone.at("Parent").get<std::string>();
        EXPECT_EQ(found->GetParent()->GetGameObject().GetName(), parent.empty() ? "Model" : parent) << name;
        // Only the root bone, the one with an empty parent, carries PilotHipsOffset on top of its
        // published position. The others are placed relative to their parent bone.
        const engine::Vector3 base = parent.empty() ? PilotHipsOffset : engine::Vector3{};
        EXPECT_NEAR(found->GetLocalPosition().x, base.x + bone.at("Position")[0].get<float>(), 1e-5f) << name;
        EXPECT_NEAR(found->GetLocalPosition().y, base.y + bone.at("Position")[1].get<float>(), 1e-5f) << name;
    }
    ASSERT_EQ(rig.at("BodyParts").size(), 12u);
    for (const json& part : rig.at("BodyParts")) {
        engine::Transform* bone = FindNamed(root, part.at("Bone").get<std::string>());
        ASSERT_NE(bone, nullptr);
        // The renderer is looked up by its sprite's name among the bone's direct children, so a
        // part hung on the wrong bone gives null here.
        engine::SpriteRenderer* renderer = RendererOf(*bone, part.at("Sprite").get<std::string>());
        ASSERT_NE(renderer, nullptr) << part.dump();
        EXPECT_EQ(renderer->GetSortingOrder(), PilotSortingOrderBase + part.at("Order").get<int>());
        EXPECT_NEAR(renderer->GetTransform().GetLocalPosition().x, part.at("Offset")[0].get<float>(), 1e-5f);
        EXPECT_NEAR(renderer->GetTransform().GetLocalPosition().y, part.at("Offset")[1].get<float>(), 1e-5f);
    }
    ASSERT_NE(view->Renderer, nullptr);
    EXPECT_EQ(view->Renderer->GetGameObject().GetName(), "Chest");

    const auto* bones = view->GetGameObject().GetComponent<PawnBones>();
    ASSERT_NE(bones, nullptr);
    // Each anchor has to be the bone of the same name, which would show two of them being swapped.
    for (const auto& [anchor, name] : {std::pair{bones->Hips(), "Hips"},
                                       {bones->Prop1(), "Prop1"},
                                       {bones->Prop2(), "Prop2"},
                                       {bones->Backpack(), "Backpack"},
                                       {bones->Spine(), "Spine"}}) {
        ASSERT_NE(anchor, nullptr) << name;
        EXPECT_EQ(anchor->GetGameObject().GetName(), name);
    }
    EXPECT_NE(FindNamed(*bones->Prop1(), "Weapon"), nullptr) << "the weapon hangs in the primary hand";

    // The rigs and the weapon index were read and given back; the view holds one reference on each atlas.
    EXPECT_EQ(content->References("avatars_shared"), 1);
    EXPECT_EQ(content->References("weapons_shared"), 1);
    EXPECT_EQ(visuals->ViewsOut(), 1u);

    // A weak handle is needed because the release destroys the view's object, and the view must
    // not be touched afterwards. The handle is read after a frame, by which time the destruction
    // has been carried out.
    const engine::ObjectRef<engine::GameObject> object(&view->GetGameObject());
    visuals->ReleaseInGameAvatar(rig.at("AvatarID").get<int>(), *view);
    Frame();
    EXPECT_FALSE(object);
    EXPECT_EQ(visuals->ViewsOut(), 0u);
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);
}

TEST_F(PilotVisualsTest, ThePoseHoldsTheWeaponTypesDrawingAndFacesAndAimsTheArmsWhereTheAimPoints) {
    ASSERT_TRUE(booted);
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr);
    auto* pose = view->GetGameObject().GetComponent<PilotPose>();
    ASSERT_NE(pose, nullptr);
    const json index = json::parse(
        PublishedBytes(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Data" / "WeaponSprites.json"));
    const json& type = index.at("WeaponTypes").at(0);
    auto weapon = std::make_shared<data::Weapon>();
    weapon->WeaponTypeID = type.at("WeaponTypeID").get<int>();
    // Hold looks the drawing up by WeaponTypeID. The first id comes from the published index, and
    // -5 is one without an entry, so the second call also has to clear the drawing the first one
    // put in the hand.
    pose->Hold(weapon);
    ASSERT_TRUE(pose->_weapon->GetSprite());
    EXPECT_EQ(pose->_weapon->GetSprite()->name, type.at("Sprite").get<std::string>());
    weapon->WeaponTypeID = -5;
    pose->Hold(weapon);
    EXPECT_FALSE(pose->_weapon->GetSprite()) << "a type without a drawing shows nothing in the hand";

    // Aiming left mirrors the model; the hand then points along the aim in the world.
    engine::Transform* hand = FindNamed(view->GetTransform(), "Prop1");
    engine::Transform* shoulder = FindNamed(view->GetTransform(), "RightArm");
    for (const float aim : {90.0f, 45.0f, 135.0f, 270.0f, 300.0f, 225.0f}) {
        pose->Aim(aim);
        EXPECT_EQ(pose->FacingRight(), aim < 180.0f) << aim;
        // Mirroring is done through the sign of the model's x scale: positive for the three aims
        // to the right, not positive for the three to the left.
        EXPECT_EQ(pose->_model->GetLocalScale().x > 0.0f, aim < 180.0f) << aim;
        const engine::Vector3 a = shoulder->GetPosition(), b = hand->GetPosition();
        // Turns degrees into radians. The aim counts clockwise from up, so its direction is (sin,
        // cos): 90 gives (1, 0), 270 gives (-1, 0) and 45 about (0.707, 0.707). Dividing by the
        // distance from shoulder to hand leaves a direction that can be compared with it.
        const float radians = aim / 57.29577951308232f;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        EXPECT_NEAR((b.x - a.x) / length, std::sin(radians), 1e-3f) << aim;
        EXPECT_NEAR((b.y - a.y) / length, std::cos(radians), 1e-3f) << aim;
    }
}

// Thrown secondaries (grenades, mines, blades: stance 2) are held in the primary hand, the others in the
// second one; a weapon change moves the drawing between them.
TEST_F(PilotVisualsTest, ASecondaryHangsInTheHandItsWeaponTypesStanceHoldsItIn) {
    ASSERT_TRUE(booted);
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr);
    auto* pose = view->GetGameObject().GetComponent<PilotPose>();
    const auto* bones = view->GetGameObject().GetComponent<PawnBones>();
    ASSERT_TRUE(pose != nullptr && bones != nullptr);
    // Attaches the WeaponType record itself rather than an id, because the hand is chosen from
    // that record's stance.
    const auto weaponOf = [](bool primary, int stance) {
        auto type = std::make_shared<data::WeaponType>();
        type->IsPrimary = primary;
        type->StanceID = stance;
        auto weapon = std::make_shared<data::Weapon>();
        weapon->WeaponType = type;
        return weapon;
    };
    struct Case {
        const char* name;
        bool primarySlot, primaryType;
        int stance;
        engine::Transform* hand;
    };
    // The rows run on one pilot in this order. The secondary slot goes Prop1, Prop2, Prop1, Prop2,
    // so its drawing has to move in both directions; sorting the rows by hand would lose that.
    const Case cases[] = {
        {"a grenade", false, false, 2, bones->Prop1()},
        {"a pistol", false, false, 1, bones->Prop2()},
        {"a blade after the pistol", false, false, 2, bones->Prop1()},
        {"a secondary of no stance", false, false, 0, bones->Prop2()},
        {"a primary rifle", true, true, 0, bones->Prop1()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PilotWeapon& slot = c.primarySlot ? *pose->_primary : *pose->_secondary;
        slot.ConfigureWeapon(weaponOf(c.primaryType, c.stance), nullptr, game::GameTeam::Team1);
        slot.LoadWeapon();
        ASSERT_NE(slot.Parts().Drawing, nullptr);
        EXPECT_EQ(slot.Parts().Drawing->GetTransform().GetParent(), c.hand);
    }
}

// Time stands still until a test adds to Now, which makes durations exact. Both readings are the
// same, so tests on this clock cannot tell scaled from unscaled time.
class SteppedClock final : public IPresentationClock {
public:
    double Now = 5.0;
    double ScaledTime() const override { return Now; }
    double UnscaledTime() const override { return Now; }
};

// The pawn's signals and clock as a facade's context would hold them, in the scene container the pilot's
// own context falls back on when it is attached to an object without one.
struct PawnSignalsInScene {
    // Has to be constructed before the pilot is attached, because the view takes its signals and
    // clock from the container at that point. The tests then drive the pawn by firing these
    // members and stepping the clock.
    explicit PawnSignalsInScene(zarvo::IContainer& scene) {
        // Object contexts install once the project context is ready; this run's is empty.
        engine::Resources::RegisterPrefab(zarvo::ProjectContext::ProjectContextPath,
                                          engine::Prefab("ProjectContext", [](engine::GameObject& object) {
                                              object.AddComponent<zarvo::ProjectContext>();
                                          }));
        // Asking for the container creates the project context now, from the prefab registered
        // just above, so the registration has to come first.
        zarvo::ProjectContext::ProjectContainer();
        scene.Bind<PawnFlagChangedSignal>().AsSingle(flags);
        scene.Bind<ActorSpawnedSignal>().AsSingle(spawned);
        scene.Bind<ActorDiedSignal>().AsSingle(died);
        scene.Bind<ActorCurrentVelocitySignal>().AsSingle(velocity);
        scene.Bind<IPresentationClock>().AsSingle(std::shared_ptr<IPresentationClock>(clock));
        // The settings are the built-in ones except for the fall height, which is set to 20 so
        // that what rests on it does not vary with the shipped value. The JSON is copied before
        // the change, which leaves the loaded resource as it was.
        nlohmann::json settings = *engine::Resources::LoadJson(app::GameSettings::ResourcePath);
        settings["_animationSettings"]["_maxFallHeight"] = 20.0f;
        scene.Bind<app::GameSettings>().AsSingle(
            std::make_shared<app::GameSettings>(app::ReadGameSettings(settings)));
    }
    // Default member initialisers run before the constructor's body even though they stand below
    // it, so the binds above receive live objects.
    std::shared_ptr<PawnFlagChangedSignal> flags = std::make_shared<PawnFlagChangedSignal>();
    std::shared_ptr<ActorSpawnedSignal> spawned = std::make_shared<ActorSpawnedSignal>();
    std::shared_ptr<ActorDiedSignal> died = std::make_shared<ActorDiedSignal>();
    std::shared_ptr<ActorCurrentVelocitySignal> velocity = std::make_shared<ActorCurrentVelocitySignal>();
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
};

TEST_F(PilotVisualsTest, ThePilotsBodyAnimatorPlaysThePublishedControllerInTheStateThePawnsSignalsCallFor) {
    ASSERT_TRUE(booted);
    PawnSignalsInScene pawn(*_scene);
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(content->Log->Lines());
    // Attaching injects the view from the scene's bindings; after this the signals fired below
    // reach its animator driver.
    view->AttachTo(engine::GameObject::Create("Pawn").GetTransform());
    ASSERT_NE(dynamic_cast<PawnAnimator*>(view->ActorAnimator.get()), nullptr)
        << "the view's animator driver";
    auto* pose = view->GetGameObject().GetComponent<PilotPose>();
    engine::Transform* model = FindNamed(view->GetTransform(), "Model");
    ASSERT_TRUE(pose != nullptr && model != nullptr);
    auto* body = model->GetGameObject().GetComponent<engine::Animator>();
    ASSERT_EQ(pose->_bodyAnimator, body);
    ASSERT_TRUE(body->Controller()) << ::testing::PrintToString(content->Log->Lines());
    // FindParameter gives an index, and a negative one means that the controller has no such
    // parameter.
    EXPECT_GE(body->Controller()->FindParameter(engine::Animator::StringToHash("OnFloor")), 0);
    EXPECT_FALSE(body->IsEnabled()) << "still until the first spawn";

    // The animation system advances the body; a tick is 50 ms.
    const auto run = [&](int ticks) {
        // The clock and the animation system move by the same 0.05 s, so code that reads the clock
        // and animators advanced by the system agree on the time. run(20) is one second, enough
        // for the transitions below to finish.
        for (int i = 0; i < ticks; ++i) {
            pawn.clock->Now += 0.05;
            animation.Update(0.05f, 0.05f);
        }
    };
    const auto state = [&] { return body->GetCurrentStateInfo().nameHash; };
    engine::Transform* leftLeg = FindNamed(view->GetTransform(), "LeftLeg");
    ASSERT_NE(leftLeg, nullptr);
    const engine::Quaternion before = leftLeg->GetLocalRotation();
    // Half a second passes without a spawn. An unchanged leg rotation shows that the disabled
    // animator takes no part in the updates.
    run(10);
    EXPECT_EQ(leftLeg->GetLocalRotation(), before) << "a disabled body does not move";

    pawn.spawned->Fire(true, false, true);
    EXPECT_TRUE(body->IsEnabled());
    run(20);
    EXPECT_EQ(state(), engine::Animator::StringToHash("Idle")) << "the respawn settle ends standing";

    struct Case {
        const char* Name;
        bool Grounded;
        PawnFlag Move;
        bool Jetpacking;
        const char* State;
    };
    // The rows are a sequence, not separate cases: each starts in the state the row before it
    // left. The table thereby walks Run to Idle and back, then Run to Fly, Fly to Fall and back,
    // and Fly to Run.
    const Case cases[] = {
        {"grounded, moving right", true, PawnFlag::MoveRight, false, "Run"},
        {"grounded, still", true, PawnFlag::Still, false, "Idle"},
        {"grounded, moving left", true, PawnFlag::MoveLeft, false, "Run"},
        {"airborne on the jetpack", false, PawnFlag::MoveLeft, true, "Fly"},
        {"airborne, jetpack off", false, PawnFlag::Still, false, "Fall"},
        {"airborne, jetpack on again", false, PawnFlag::MoveRight, true, "Fly"},
        {"grounded again, moving", true, PawnFlag::MoveRight, false, "Run"},
    };
    for (const Case& c : cases) {
        // The three flags are sent before any time passes, so the animator sees the finished
        // combination. In the airborne rows the jetpack flag goes with Fly and its absence with
        // Fall; on the ground the move flag picks Run or Idle.
        pawn.flags->Fire(PawnFlag::Grounded, c.Grounded);
        pawn.flags->Fire(PawnFlag::Jetpacking, c.Jetpacking);
        pawn.flags->Fire(c.Move, true);
        run(20);
        EXPECT_EQ(state(), engine::Animator::StringToHash(c.State)) << c.Name;
    }
    run(10);
    EXPECT_NE(leftLeg->GetLocalRotation(), before) << "running swings the legs";

    // A hard landing from a fall crouches first; a soft one goes straight on.
    pawn.flags->Fire(PawnFlag::Jetpacking, false);
    pawn.flags->Fire(PawnFlag::Grounded, false);
    run(20);
    pawn.flags->Fire(PawnFlag::Grounded, true);
    // The landing speed comes as a velocity signal after the Grounded flag: 15 downwards leads to
    // the crouch, 2 does not. Three ticks, 0.15 s, catch Land before it gives way, and twenty more
    // bring back Run, because MoveRight is still the last move sent.
    pawn.velocity->Fire(game::Vector2D(0.0f, -15.0f), false);
    run(3);
    EXPECT_EQ(state(), engine::Animator::StringToHash("Land"));
    run(20);
    EXPECT_EQ(state(), engine::Animator::StringToHash("Run"));
    // The pilot leaves the ground again for a full second, so that the soft landing is a landing
    // of its own and not the tail of the hard one.
    pawn.flags->Fire(PawnFlag::Grounded, false);
    run(20);
    pawn.flags->Fire(PawnFlag::Grounded, true);
    pawn.velocity->Fire(game::Vector2D(0.0f, -2.0f), false);
    run(3);
    EXPECT_NE(state(), engine::Animator::StringToHash("Land"));

    pawn.died->Fire(ActorDeathInfo{});
    EXPECT_FALSE(body->IsEnabled()) << "the ragdoll takes over";
}

TEST_F(PilotVisualsTest, ARunningPilotRaisesDustAtItsFeetOnBothFootDownsOfTheRunClipWithThePublishedThud) {
    ASSERT_TRUE(booted);
    PawnSignalsInScene pawn(*_scene);
    // The library has to be bound before the attach, because the footstep effect gets its sound by
    // injection. Two named events are enough for this test.
    _scene->Bind<app::AudioEventLibrary>().AsSingle(std::make_shared<app::AudioEventLibrary>(
        json::parse(R"({"Events": [{"_name": "Footstep"}, {"_name": "Dodge"}]})")));
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(content->Log->Lines());
    engine::GameObject& pawnObject = engine::GameObject::Create("Pawn");
    // The feet are one unit below the pawn's position: with the pawn at (4, 2), the puffs are
    // expected around (4, 1) further down.
    pawnObject.GetTransform().SetPosition({4.0f, 2.0f, 0.0f});
    view->AttachTo(pawnObject.GetTransform());
    effects::AE_BurstParticles* footstep = view->_footstepEffect.Get();
    ASSERT_NE(footstep, nullptr);
    ASSERT_TRUE(footstep->_audio) << "the published sound, given when the pilot's context was injected";
    EXPECT_EQ(footstep->_audio->Name(), "Footstep");
    ASSERT_EQ(footstep->_effectsGroups.size(), 1u);
    engine::ParticleSystem* dust = footstep->_effectsGroups[0].particleSystem.Get();
    ASSERT_NE(dust, nullptr);
    EXPECT_FALSE(footstep->IsEnabled()) << "off until the first spawn";
    auto* body = FindNamed(view->GetTransform(), "Model")->GetGameObject().GetComponent<engine::Animator>();
    ASSERT_NE(body, nullptr);

    const auto run = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            pawn.clock->Now += 0.05;
            animation.Update(0.05f, 0.05f);
        }
    };
    pawn.spawned->Fire(false, false, true);
    EXPECT_TRUE(footstep->IsEnabled());
    pawn.flags->Fire(PawnFlag::Grounded, true);
    pawn.flags->Fire(PawnFlag::MoveRight, true);
    // One second settles the animator in Run. The clip length is asserted next because the count
    // depends on it: ten ticks of 0.05 s are one clip of 0.5 s, so each foot-down falls into the
    // measured stretch once.
    run(20);
    ASSERT_EQ(body->GetCurrentStateInfo().nameHash, engine::Animator::StringToHash("Run"));
    ASSERT_FLOAT_EQ(body->GetCurrentStateInfo().length, 0.5f);
    // Nothing ages the puffs here: the engine's frame loop does not run.
    const int before = dust->ParticleCount();
    EXPECT_GT(before, 0) << "the run so far";
    run(10);
    EXPECT_EQ(dust->ParticleCount() - before, 6) << "one clip length: two foot-downs of three puffs";
    // GetParticles fills the vector it is given, so the vector is sized to the live count first.
    std::vector<engine::Particle> puffs(static_cast<std::size_t>(dust->ParticleCount()));
    dust->GetParticles(puffs);
    for (const engine::Particle& puff : puffs) {
        // A puff starts somewhere within the emitter's radius, which is why the radius is the
        // tolerance here.
        EXPECT_NEAR(puff.position.x, 4.0f, dust->radius + 1e-4f) << "at the feet";
        EXPECT_NEAR(puff.position.y, 1.0f, dust->radius + 1e-4f) << "at the feet";
    }

    pawn.died->Fire(ActorDeathInfo{});
    EXPECT_FALSE(footstep->IsEnabled());
    // Counted after the death and again half a second later, a whole clip length in which a living
    // runner would have added six puffs.
    const int dead = dust->ParticleCount();
    run(10);
    EXPECT_EQ(dust->ParticleCount(), dead) << "a dead pilot raises no dust";
}

// The view's and the ragdoll's sounds come from the shipped match sound table when the pilot's context is
// injected, and the pilot carries its perk-charge glow, off until the view switches it on.
TEST_F(PilotVisualsTest, ThePilotsSoundsComeFromTheShippedSoundTableAndItCarriesItsPerkChargeGlow) {
    ASSERT_TRUE(booted);
    const std::shared_ptr<app::AudioEventLibrary> events = ShippedMatchSounds();
    // Compared with an empty list instead of being tested for emptiness, so that a failure prints
    // the errors themselves.
    ASSERT_EQ(events->Errors(), std::vector<std::string>{});
    _scene->Bind<app::AudioEventLibrary>().AsSingle(events);
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(content->Log->Lines());
    engine::GameObject& pawnObject = engine::GameObject::Create("Pawn");
    view->AttachTo(pawnObject.GetTransform());
    auto* ragdoll = dynamic_cast<Ragdoll*>(view->Death._ragdoll);
    ASSERT_NE(ragdoll, nullptr);
    const PawnStatusSounds& status = view->Status.StatusSounds;
    // Each row ties a slot of the sound table to the field it must fill. The comparison below is
    // by pointer: a field has to hold the very event the table assigned to its slot, so two
    // swapped sounds would be noticed.
    const struct {
        const char* slot;
        const AudioEventRef& field;
    } cases[] = {
        {"Pawn.LowDamage", view->Death._lowDamageAudio},
        {"Pawn.MediumDamage", view->Death._mediumDamageAudio},
        {"Pawn.HighDamage", view->Death._highDamageAudio},
        {"Pawn.HitConfirm", view->Death._hitConfirmAudio},
        {"Pawn.MeleeHit", view->Death._meleeHitAudio},
        {"Pawn.ShieldHit", view->Death._shieldHitAudio},
        {"Pawn.JetpackDeathVO", view->Death._jetpackDeathVOAudio},
        {"Pawn.JetpackDeathSFX", view->Death._jetpackDeathSFXAudio},
        {"Pawn.Xp", view->Seekers._xpAudio},
        {"Pawn.BountySeekerCollect", view->Seekers._bountySeekerCollectAudio},
        {"Pawn.BombToss", status.BombTossAudio},
        {"Pawn.BombPickedUpFriendly", status.BombPickedUpFriendlyAudio},
        {"Pawn.BombPickedUpEnemy", status.BombPickedUpEnemyAudio},
        {"Pawn.Shield", status.ShieldAudio},
        {"Pawn.ShieldBreak", status.ShieldBreakAudio},
        {"Pawn.SuperShield", status.SuperShieldAudio},
        {"Pawn.Spawn", status.SpawnAudio},
        {"Pawn.BountyActive", status.BountyActiveAudio},
        {"Pawn.BountyActiveVO", status.BountyActiveVOAudio},
        {"Pawn.BountyAcquired", status.BountyAcquiredAudio},
        {"Pawn.BountyAcquiredVO", status.BountyAcquiredVOAudio},
        {"Pawn.BountyLost", status.BountyLostAudio},
        {"Pawn.BountyLostVO", status.BountyLostVOAudio},
        {"Pawn.BountyExpired", status.BountyExpiredAudio},
        {"Pawn.BountyExpiredVO", status.BountyExpiredVOAudio},
        {"Ragdoll.Gib", ragdoll->_gibAudioEvent},
        {"Ragdoll.Limb", ragdoll->_limbAudioEvent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Two nulls would compare equal below, so an empty field is ruled out first.
        ASSERT_NE(c.field, nullptr);
        EXPECT_EQ(c.field, events->Assigned(c.slot));
    }
    // Each flag's sound is a loop the flag's off stops.
    std::vector<PawnFlag> flags;
    for (const PawnFlagAudio& flag : view->Status._flaggedEffects) {
        SCOPED_TRACE(static_cast<int>(flag.Flag));
        flags.push_back(flag.Flag);
        ASSERT_NE(flag.EffectAudio, nullptr);
        EXPECT_TRUE(flag.EffectAudio->_loop);
    }
    // The order counts as well as the contents, since the next check takes entry 0 to be the one
    // for OnFire.
    EXPECT_EQ(flags, (std::vector<PawnFlag>{PawnFlag::OnFire, PawnFlag::IsStunned, PawnFlag::IsSelfHeal,
                                            PawnFlag::WeaponOverheating}));
    EXPECT_EQ(view->Status._flaggedEffects[0].EffectAudio, events->Assigned("Pawn.Flag.OnFire"));

    engine::ParticleSystem* glow = view->Status._killStreakEmitter;
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->GetTransform().IsChildOf(view->GetTransform()));
    EXPECT_FALSE(glow->GetGameObject().ActiveSelf()) << "off until the perk is charged";
}

TEST_F(PilotVisualsTest, TheAttachedViewTakesItsTwoSlotsAndItsBonesFromItsContext) {
    ASSERT_TRUE(booted);
    PawnSignalsInScene pawn(*_scene);
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr);
    auto* pose = view->GetGameObject().GetComponent<PilotPose>();
    ASSERT_NE(pose, nullptr);
    EXPECT_FALSE(view->Weapons.PrimaryWeapon) << "nothing before the view is injected";
    view->AttachTo(engine::GameObject::Create("Pawn").GetTransform());
    ASSERT_TRUE(pose->_primary && pose->_secondary);
    // View and pose have to share one object per slot. With a slot of its own, a weapon change
    // made through the view would never reach the drawing that the pose holds and aims.
    EXPECT_EQ(view->Weapons.PrimaryWeapon.get(), pose->_primary.get());
    EXPECT_EQ(view->Weapons.SecondaryWeapon.get(), pose->_secondary.get());
    EXPECT_NE(view->Weapons.PrimaryWeapon, view->Weapons.SecondaryWeapon);
    EXPECT_EQ(view->PlayerBones.get(), view->GetGameObject().GetComponent<PawnBones>());
}

// What Arm hands out. A null View means that the load failed and the rest is unset, so tests
// assert on it first. View, Pose and Visual are plain pointers into the pilot's objects and end
// with them; Weapon shares ownership of the slot.
struct ArmedPilot {
    PawnView* View = nullptr;
    PilotPose* Pose = nullptr;
    std::shared_ptr<PilotWeapon> Weapon;
    const VisualWeapon* Visual = nullptr;
};

class PilotWeaponTest : public PilotVisualsTest {
protected:
    PilotWeaponTest() {
        // Replaces the service the base fixture made with one that reports its sounds to trace. No
        // pilot has been loaded at this point, so the first service has no view out when it goes.
        visuals = std::make_unique<PilotVisuals>(content->Resources, nullptr, content->Routines, content->Log,
                                                 std::make_shared<RecordingSounds>(trace));
    }

    // A pilot whose primary slot holds a weapon of the first published type, with a visual record of the
    // given muzzle flash (none: no flash) and a start sound.
    ArmedPilot Arm(const char* flash, const json& more = json::object()) {
        ArmedPilot armed;
        armed.View = Load(rigs.at(0).at("AvatarID").get<int>());
        if (armed.View == nullptr) return armed;
        armed.Pose = armed.View->GetGameObject().GetComponent<PilotPose>();
        armed.Weapon = armed.Pose->_primary;
        // The slot gets the test's clock before it is configured, so that its effects are timed by
        // clock->Now and stand still between steps.
        armed.Weapon->SetClock(clock);
        const json index = json::parse(PublishedBytes(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) /
                                                      "Data" / "WeaponSprites.json"));
        auto weapon = std::make_shared<data::Weapon>();
        weapon->WeaponTypeID = index.at("WeaponTypes").at(0).at("WeaponTypeID").get<int>();
        weapon->ShootInterval = 0.2f;
        json record{{"_id", 7}, {"_audioStart", {{"_name", "Start"}}}};
        if (flash != nullptr) record["_muzzleFlash"] = {{"name", flash}, {"_effectDuration", 0.08}};
        // The extra keys are merged last, so a key given by the test wins over one set here.
        record.update(more);
        const auto visual = std::make_shared<app::WeaponVisualData>(record.get<app::WeaponVisualData>());
        // ConfigureWeapon says whether a model has to be loaded, and LoadWeapon is called only
        // then. Visual is read afterwards, because it comes from the model the slot has at that
        // point.
        if (armed.Weapon->ConfigureWeapon(weapon, visual, game::GameTeam::Team1)) armed.Weapon->LoadWeapon();
        armed.Visual = armed.Weapon->Parts().Visual;
        return armed;
    }

    Trace trace;
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
};

TEST_F(PilotWeaponTest, AShotFlashesAtTheBarrelTipForTheEffectsDurationAndPlaysTheFireSoundOnce) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm("MuzzleFlash");
    ASSERT_NE(armed.View, nullptr);
    const PilotWeapon::Model& model = armed.Weapon->Parts();
    ASSERT_TRUE(model.Drawing && model.BarrelTip && model.Flash);
    ASSERT_TRUE(model.Drawing->GetSprite());
    // The drawing's published muzzle point: ahead of the grip and on the drawing.
    const engine::Vector3 tip = model.BarrelTip->GetPosition();
    const engine::Bounds drawn = model.Drawing->GetBounds();
    EXPECT_GT(model.BarrelTip->GetLocalPosition().x, 0.1f);
    // The tip has to lie inside the drawing's box: on each axis no further from the centre than
    // the box's half-size, with a small allowance for rounding.
    EXPECT_TRUE(std::fabs(tip.x - drawn.center.x) <= drawn.extents.x + 1e-4f &&
                std::fabs(tip.y - drawn.center.y) <= drawn.extents.y + 1e-4f)
        << tip.x << "," << tip.y;
    EXPECT_FALSE(model.Flash->IsEnabled());

    // The arguments start with the aim and whether the shooter is the local player; the sound log
    // marks a local shot with the word local, as the second shot below shows by lacking it.
    armed.Weapon->FireMuzzleFlash(90.0f, true, true);
    ASSERT_TRUE(model.Flash->IsEnabled());
    ASSERT_TRUE(model.Flash->GetSprite());
    EXPECT_EQ(model.Flash->GetSprite()->name, "MuzzleFlash0");
    const engine::Vector3 flash = model.Flash->GetTransform().GetPosition();
    EXPECT_NEAR(flash.x, tip.x, 1e-5f);
    EXPECT_NEAR(flash.y, tip.y, 1e-5f);
    EXPECT_EQ(trace, (Trace{"play Start on Weapon local"}));

    // Four frames over 0.08 s, then gone.
    clock->Now += 0.03;
    // Each of the four frames lasts 0.08 / 4 = 0.02 s, so 0.03 s after the shot the second one is
    // due, the one numbered 1. The sprite changes at LateTick, not when the clock moves.
    armed.Pose->LateTick();
    ASSERT_TRUE(model.Flash->IsEnabled());
    EXPECT_EQ(model.Flash->GetSprite()->name, "MuzzleFlash1");
    // 0.03 + 0.06 = 0.09 s, just past the flash's 0.08 s.
    clock->Now += 0.06;
    armed.Pose->LateTick();
    EXPECT_FALSE(model.Flash->IsEnabled());
    EXPECT_EQ(trace.size(), 1u) << "one sound per shot";

    armed.Weapon->FireMuzzleFlash(90.0f, false, true);
    EXPECT_EQ(trace, (Trace{"play Start on Weapon local", "play Start on Weapon"}));
    // The second shot has lit the flash again and no time has passed since, so hiding the weapon
    // is the only thing that can put it out.
    armed.Weapon->ShowWeapon(false);
    armed.Pose->LateTick();
    EXPECT_FALSE(model.Flash->IsEnabled()) << "a hidden weapon takes its flash with it";
    EXPECT_FALSE(model.Drawing->IsEnabled());
}

TEST_F(PilotWeaponTest, TheMuzzleFlashRecordPicksTheLookAndAWeaponWithoutOneOnlySounds) {
    ASSERT_TRUE(booted);
    struct Case {
        const char* flash;
        const char* firstFrame;
    };
    for (const Case& c : {Case{"MuzzleFlashEnergy", "MuzzleFlashEnergy0"},
                          Case{"MuzzleFlash", "MuzzleFlash0"}, Case{nullptr, nullptr}}) {
        SCOPED_TRACE(c.flash != nullptr ? c.flash : "none");
        // The rounds share one trace, so it is emptied to hold this round's shot alone.
        trace.clear();
        const ArmedPilot armed = Arm(c.flash);
        ASSERT_NE(armed.View, nullptr);
        const PilotWeapon::Model& model = armed.Weapon->Parts();
        armed.Weapon->FireMuzzleFlash(270.0f, false, false);
        // The round with a null name has a record without a muzzle flash: the renderer must stay
        // off, while the start sound is still expected below.
        EXPECT_EQ(model.Flash->IsEnabled(), c.firstFrame != nullptr);
        if (c.firstFrame != nullptr) {
            ASSERT_TRUE(model.Flash->GetSprite());
            EXPECT_EQ(model.Flash->GetSprite()->name, c.firstFrame);
        }
        EXPECT_EQ(trace, (Trace{"play Start on Weapon"}));
    }
}

// Looks at the whole hierarchy, so a glow switched on under a hidden parent counts as not showing.
// A missing object counts as off too, which is why the glow test asserts its pointers before it
// relies on a false.
bool Active(const engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

TEST_F(PilotWeaponTest, ThePowerUpGlowsFollowTheStatesAndOnlyShowOnAShownWeapon) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_TRUE(armed.View != nullptr && armed.Visual != nullptr);
    const VisualWeapon* visual = armed.Visual;
    const engine::GameObject* normal = visual->_powerUpEffect;
    const engine::GameObject* faint = visual->_powerUpEffectInvisible;
    const engine::GameObject* rapid = visual->_rapidFireEffect;
    ASSERT_TRUE(normal && faint && rapid);
    ASSERT_TRUE(visual->IsShown());
    EXPECT_FALSE(Active(normal) || Active(faint) || Active(rapid));
    // Each glow copies the drawing.
    const auto drawn = armed.Weapon->Parts().Drawing->GetSprite();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(normal->GetComponent<engine::SpriteRenderer>()->GetSprite(), drawn);

    // The first argument is the power-up, the second whether the pilot is invisible. The two glows
    // exclude each other: the normal one shows for (true, false), the faint one for (true, true).
    armed.Weapon->SetDoubleDamageEffect(true, false);
    EXPECT_TRUE(Active(normal));
    EXPECT_FALSE(Active(faint));
    // Turning invisible swaps the glow for its faint form.
    armed.Weapon->SetDoubleDamageEffect(true, true);
    EXPECT_FALSE(Active(normal));
    EXPECT_TRUE(Active(faint));
    armed.Weapon->SetTriggerHappyEffect(true);
    EXPECT_TRUE(Active(rapid));

    armed.Weapon->ShowWeapon(false);
    EXPECT_FALSE(Active(normal) || Active(faint) || Active(rapid));
    // The double damage ends while the weapon is hidden; the rapid fire does not. Showing the
    // weapon again has to go by the states as they are now, not by the glows that were lit when it
    // was hidden.
    armed.Weapon->SetDoubleDamageEffect(false, true);
    armed.Weapon->ShowWeapon(true);
    EXPECT_FALSE(Active(normal) || Active(faint)) << "a power-up that ended stays off";
    EXPECT_TRUE(Active(rapid));
    armed.Weapon->SetTriggerHappyEffect(false);
    EXPECT_FALSE(Active(rapid));
}

TEST_F(PilotWeaponTest, TheXPFlashRunsForThreeSecondsOnAShownWeaponAndFades) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_TRUE(armed.View != nullptr && armed.Visual != nullptr && armed.Visual->_xpFlash != nullptr);
    const VisualWeapon* visual = armed.Visual;
    const auto alpha = [visual] { return visual->_xpFlash->GetComponent<engine::SpriteRenderer>()->color.a; };

    armed.Weapon->ShowWeapon(false);
    armed.Weapon->PlayXPEffect();
    EXPECT_EQ(visual->XPFlashTimeLeft(), 0.0f) << "nothing flashes on a hidden weapon";
    armed.Weapon->ShowWeapon(true);

    armed.Weapon->PlayXPEffect();
    EXPECT_TRUE(Active(visual->_xpFlash));
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // The glow's alpha is the share of the three seconds still left: 1.5 / 3 = 0.5. LateTick
    // brings the object up to date after the clock has moved.
    clock->Now += 1.5;
    armed.Pose->LateTick();
    EXPECT_NEAR(visual->XPFlashTimeLeft(), 1.5f, 1e-4f);
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    clock->Now += 1.5;
    armed.Pose->LateTick();
    EXPECT_EQ(visual->XPFlashTimeLeft(), 0.0f);
    EXPECT_FALSE(Active(visual->_xpFlash));
}

// The weapon model's animator plays the published controller: each XP flash swells the flash's glow and
// settles it back, and the animator runs only while the flash lasts.
TEST_F(PilotWeaponTest, TheXPFlashPlaysTheWeaponModelsControllerWhileTheFlashLasts) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_TRUE(armed.View != nullptr && armed.Visual != nullptr && armed.Visual->_xpFlash != nullptr);
    engine::Animator* animator = armed.Visual->_animator;
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->Controller()) << ::testing::PrintToString(content->Log->Lines());
    EXPECT_FALSE(animator->IsEnabled()) << "idle until a flash";
    const engine::Transform& glow = armed.Visual->_xpFlash->GetTransform();
    // The scale at rest is the measure for both checks of a flash: more than 1.2 times this at the
    // widest, and back to it at the end.
    const float rest = glow.GetLocalScale().x;

    // The second round shows that a flash starts again from the beginning after the animator has
    // been switched off.
    for (int flash = 0; flash < 2; ++flash) {
        SCOPED_TRACE(flash);
        armed.Weapon->PlayXPEffect();
        EXPECT_TRUE(animator->IsEnabled());
        float widest = rest;
        // Advances the animator by hand for 20 x 0.05 = 1 s and keeps the largest scale seen on
        // the way. The clock stands still meanwhile, so the flash itself is not over until the
        // step of 3 s below.
        for (int frame = 0; frame < 20; ++frame) {
            animator->Update(0.05f);
            widest = std::max(widest, glow.GetLocalScale().x);
        }
        EXPECT_GT(widest, rest * 1.2f) << "the flash swells";
        EXPECT_NEAR(glow.GetLocalScale().x, rest, 1e-3f) << "and settles back";
        clock->Now += 3.0;
        armed.Pose->LateTick();
        EXPECT_FALSE(animator->IsEnabled());
    }
}

// The effects container's controllers (its own, its objective arrow's, its carried bomb's) reach the pilot's
// parts together, each one the published one.
TEST_F(PilotVisualsTest, TheEffectsContainersAndTheObjectiveArrowsControllersAreToldOnce) {
    ASSERT_TRUE(booted);
    std::vector<PilotEffectsControllers> told;
    // Registered before the first load, so that the report cannot be missed. The service reports
    // once for itself and not once per pilot: two loads follow, and one entry is expected.
    visuals->OnEffectsControllerRead(
        [&told](PilotEffectsControllers read) { told.push_back(std::move(read)); });
    ASSERT_NE(Load(rigs.at(0).at("AvatarID").get<int>()), nullptr);
    ASSERT_NE(Load(rigs.at(1).at("AvatarID").get<int>()), nullptr);
    ASSERT_EQ(told.size(), 1u);
    // The three controllers come in one record. Asserting them together keeps the FindParameter
    // calls below from going through an empty pointer.
    ASSERT_TRUE(told[0].Effects && told[0].ObjectiveArrow && told[0].BombModel);
    EXPECT_GE(told[0].BombModel->FindParameter(engine::Animator::StringToHash("Pickup")), 0);
    EXPECT_GE(told[0].Effects->FindParameter(engine::Animator::StringToHash("OnFire")), 0);
    EXPECT_GE(told[0].ObjectiveArrow->FindParameter(engine::Animator::StringToHash("Red")), 0);
    EXPECT_GE(told[0].ObjectiveArrow->FindParameter(engine::Animator::StringToHash("Blue")), 0);
    EXPECT_EQ(content->References("vfx"), 2) << "the controllers' references went back; each view holds one";
}

TEST_F(PilotWeaponTest, ASkinTintsTheDrawingAndInvisibilityKeepsItsColourTakingOnlyTheAlpha) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_NE(armed.View, nullptr);
    const engine::SpriteRenderer* drawing = armed.Weapon->Parts().Drawing;
    // Reads the renderer's colour anew at each call, so the one lambda follows the changes made
    // below.
    const auto tint = [drawing] {
        return engine::Color{drawing->color.r, drawing->color.g, drawing->color.b, drawing->color.a};
    };
    EXPECT_EQ(tint(), engine::Color::White()) << "the stock look";

    const engine::Color rare = WeaponSkinTint(3014);
    // The skin's tint has to differ from white, or the comparisons that follow could not tell a
    // dressed weapon from a stock one.
    ASSERT_NE(rare, engine::Color::White());
    EXPECT_EQ(WeaponSkinTint(14), engine::Color::White()) << "a stock row";
    auto skin = std::make_shared<app::WeaponVisualData>();
    skin->SetID(3014);
    armed.Weapon->LoadWeaponSkin(skin);
    EXPECT_EQ(tint(), rare);
    EXPECT_EQ(armed.Weapon->VisualData(), skin);
    armed.Weapon->LoadWeaponSkin(nullptr);
    EXPECT_EQ(armed.Weapon->VisualData(), skin) << "a missing skin keeps the record and its sounds";

    armed.Weapon->SetIsInvisible(true);
    // The red of this tint is dropped: only its alpha of 0.3 reaches the drawing, over the skin's
    // own red, green and blue.
    armed.Weapon->SetTint({1.0f, 0.0f, 0.0f, 0.3f});
    EXPECT_EQ(tint(), (engine::Color{rare.r, rare.g, rare.b, 0.3f}));
    // A skin arriving while invisible stays see-through.
    auto other = std::make_shared<app::WeaponVisualData>();
    other->SetID(3011);
    armed.Weapon->LoadWeaponSkin(other);
    const engine::Color common = WeaponSkinTint(3011);
    EXPECT_EQ(tint(), (engine::Color{common.r, common.g, common.b, 0.3f}));
    // The state ends before the colour is reset, the same order in which the pawn view tells its
    // weapons. What comes back is the tint of the latest skin, not of the one worn when the
    // invisibility began.
    armed.Weapon->SetIsInvisible(false);
    armed.Weapon->ResetColor();
    EXPECT_EQ(tint(), common);
}

TEST_F(PilotWeaponTest, StatesSetBeforeAModelIsDrawnAreAppliedWhenItIs) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_TRUE(armed.View != nullptr && armed.Visual != nullptr);
    const VisualWeapon* visual = armed.Visual;
    // These calls reach the slot while the old weapon is still drawn. The slot has to remember
    // them, since the next weapon's model is dressed from its own record and knows nothing of
    // them.
    armed.Weapon->SetIsDoubleDamage(true);
    armed.Weapon->SetIsInvisible(true);
    armed.Weapon->SetTint({0.0f, 0.0f, 0.0f, 0.25f});
    armed.Weapon->ShowWeapon(false);

    auto weapon = std::make_shared<data::Weapon>();
    // The first key of the pose's own sprite map, hence a type id that has an entry there.
    weapon->WeaponTypeID = armed.Pose->_weaponSprites->begin()->first;
    auto record = std::make_shared<app::WeaponVisualData>();
    record->SetID(3012);
    // Has to be true, or no load would be due and the checks below would look at the old drawing.
    ASSERT_TRUE(armed.Weapon->ConfigureWeapon(weapon, record, game::GameTeam::Team1));
    armed.Weapon->LoadWeapon();
    EXPECT_FALSE(Active(visual->_powerUpEffectInvisible)) << "hidden, as remembered";
    const engine::Color drawn = armed.Weapon->Parts().Drawing->color;
    const engine::Color skin = WeaponSkinTint(3012);
    // The colour comes from the new skin and the alpha from the tint given before it: the tint of
    // 3012 at 0.25.
    EXPECT_EQ((engine::Color{drawn.r, drawn.g, drawn.b, drawn.a}),
              (engine::Color{skin.r, skin.g, skin.b, 0.25f}));
    armed.Weapon->ShowWeapon(true);
    EXPECT_TRUE(Active(visual->_powerUpEffectInvisible));
    EXPECT_FALSE(Active(visual->_powerUpEffect));
}

// The slot's trail, as a designer sets it on the weapon model, follows the weapon view's reports: a flame
// lit by one report streams until an off-report comes after its minimum run, and the trail learns whether
// it is a friend's.
TEST_F(PilotWeaponTest, TheWeaponViewSwitchesItsModelsTrailAndTellsItsSide) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_TRUE(armed.View != nullptr && armed.Visual != nullptr);
    engine::GameObject& stream = engine::GameObject::Create("Flame");
    // With false the object keeps its local position, here the origin, and so lands on the barrel
    // tip.
    stream.GetTransform().SetParent(armed.Weapon->Parts().BarrelTip, false);
    auto& flame = AddParticleTrail<FlameThrowerTrail>(stream);
    engine::ParticleSystem& particles = *flame._particleSystem;
    // The minimum lies between one frame of 0.016 s and two frames, 0.032 s, so the first
    // off-report comes too early to stop the flame and the second does not.
    flame._trailMinSeconds = 0.02f;
    armed.Weapon->Parts().Visual->_projectileTrail = &flame;

    armed.Weapon->UpdateFiringTrailEffect(true);
    EXPECT_TRUE(particles.IsEmitting());
    Frame();
    armed.Weapon->UpdateFiringTrailEffect(false);
    EXPECT_TRUE(particles.IsEmitting()) << "0.016 s is within the minimum run";
    Frame();
    armed.Weapon->UpdateFiringTrailEffect(false);
    EXPECT_FALSE(particles.IsEmitting());
    EXPECT_FALSE(flame.Shooting());

    armed.Weapon->SetTrailFriendly(true);
    // The side reaches the particles' material as a number: 1 for a friend, 0 for an enemy.
    EXPECT_EQ(particles.GetMaterial().GetFloat("_Friendly"), 1.0f);
    armed.Weapon->SetTrailFriendly(false);
    EXPECT_EQ(particles.GetMaterial().GetFloat("_Friendly"), 0.0f);
}

// The trail a weapon's record names is a copy of its published recipe in the scene, which the slot places
// at its barrel tip along the barrel every frame: a tracer lit by a shot stretches as far as the shot has
// flown (at most 1.5 of its drawing) and fades out once firing ends; the beam runs from the barrel tip;
// the flame streams from it. A hidden weapon hides its trail, and a weapon without one drops the copy; each
// copy put away gives back what its load took.
TEST_F(PilotWeaponTest, TheRecordsTrailIsACopyInTheSceneThatTheSlotDrivesFromTheBarrelTip) {
    ASSERT_TRUE(booted);
    RegisterWeaponEffectTemplates();
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_NE(armed.View, nullptr);
    PilotWeapon::Services services;
    // Answers within the call, so the trail is there as soon as LoadWeapon returns and arm can
    // hand it out. A name without a registered prefab gets no answer at all.
    services.LoadEffect = [](const app::AssetReference& reference,
                             PilotWeapon::Services::EffectLoaded loaded) {
        if (const engine::Prefab* recipe = engine::Resources::LoadPrefab(reference.AssetName()))
            loaded(engine::Object::Instantiate(*recipe));
    };
    int released = 0;
    services.ReleaseEffect = [&released](const app::AssetReference&) { ++released; };
    armed.Weapon->SetServices(services);
    const json index = json::parse(
        PublishedBytes(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Data" / "WeaponSprites.json"));
    auto weapon = std::make_shared<data::Weapon>();
    weapon->WeaponTypeID = index.at("WeaponTypes").at(0).at("WeaponTypeID").get<int>();
    weapon->ShootInterval = 0.1f;
    weapon->Force = 40.0f;
    int id = 100;
    // Gives the slot a new weapon look and returns its trail, or null for an empty name. The id
    // goes up with each call, so no record equals the one before it and ConfigureWeapon has
    // something to load.
    const auto arm = [&](std::string_view trail) {
        json record{{"_id", ++id}};
        if (!trail.empty()) record["_projectileTrail"] = {{"_assetName", trail}, {"_assetBundle", "vfx"}};
        const auto visual = std::make_shared<app::WeaponVisualData>(record.get<app::WeaponVisualData>());
        EXPECT_TRUE(armed.Weapon->ConfigureWeapon(weapon, visual, game::GameTeam::Team1));
        armed.Weapon->LoadWeapon();
        return armed.Weapon->Trail();
    };
    // The tip is taken once, because it belongs to the slot's model, which stays while weapons and
    // trails change.
    engine::Transform& tip = *armed.Weapon->Parts().BarrelTip;
    // The barrel runs along the tip's local x axis and a trail along its own local up axis.
    // Subtracting the tip's position from the transformed point gives the barrel's direction in
    // the world, mirroring included. The trail must match both the place and that direction.
    const auto placedAtTheTip = [&tip](const engine::Transform& trail) {
        const engine::Vector3 at = tip.GetPosition();
        const engine::Vector3 ahead = (tip.TransformPoint({1.0f, 0.0f, 0.0f}) - at).Normalized();
        const engine::Vector3 up = trail.GetRotation() * engine::Vector3::Up();
        return (trail.GetPosition() - at).Magnitude() < 1e-4f && (up - ahead).Magnitude() < 1e-3f;
    };
    armed.Pose->Aim(60.0f);

    auto* tracer = dynamic_cast<BulletTracerTrail*>(arm(TracerTrailTemplate));
    ASSERT_NE(tracer, nullptr);
    EXPECT_EQ(tracer->GetTransform().GetParent(), nullptr) << "in the scene, not the hand";
    // The shot sets the start of the flight and the firing report lights the trail. Nothing is
    // placed or stretched until LateTick runs.
    armed.Weapon->FireMuzzleFlash(60.0f, true, true);
    armed.Weapon->UpdateFiringTrailEffect(true);
    clock->Now += 0.1;
    armed.Pose->LateTick();
    ASSERT_TRUE(tracer->_spriteRenderer->IsEnabled());
    EXPECT_TRUE(placedAtTheTip(tracer->GetTransform()));
    // The trail's up axis turned into the world, which at an aim of 60 is (sin 60, cos 60).
    const engine::Vector3 along = tracer->GetTransform().GetRotation() * engine::Vector3::Up();
    EXPECT_NEAR(along.x, 0.866f, 1e-3f) << "along the aim: 30 degrees above the right";
    EXPECT_NEAR(along.y, 0.5f, 1e-3f);
    // A force of 40 over 0.1 s is 4 units of flight, which LengthPerUnit turns into a scale.
    EXPECT_NEAR(tracer->GetTransform().GetLocalScale().y, 40.0f * 0.1f * BulletTracerTrail::LengthPerUnit,
                1e-4f)
        << "as far as the shot has flown";
    // By now the flight time is 1.1 s, or 44 units, so the cap sets the scale instead.
    clock->Now += 1.0;
    armed.Pose->LateTick();
    EXPECT_NEAR(tracer->GetTransform().GetLocalScale().y, BulletTracerTrail::MaxLengthRatio, 1e-4f);
    armed.Weapon->UpdateFiringTrailEffect(false);
    EXPECT_TRUE(tracer->Fading());
    // The fade runs on engine frames. The loop allows it 60 of them, 0.96 s, and stops as soon as
    // the drawing is off.
    for (int i = 0; i < 60 && tracer->_spriteRenderer->IsEnabled(); ++i) Frame();
    EXPECT_FALSE(tracer->_spriteRenderer->IsEnabled()) << "faded out";

    // Taken while the tracer still exists. Once the next weapon is armed the object may be dead,
    // and from then on its address is used just to ask whether it is alive.
    engine::GameObject& tracerCopy = tracer->GetGameObject();
    auto* beam = dynamic_cast<LightningTrail*>(arm(LightningTrailTemplate));
    ASSERT_NE(beam, nullptr);
    Frame();
    EXPECT_FALSE(engine::IsAlive(&tracerCopy)) << "a new weapon's trail replaces the old one's";
    EXPECT_EQ(released, 1) << "and what its load took is given back";
    armed.Weapon->FireMuzzleFlash(60.0f, true, true);
    armed.Weapon->UpdateFiringTrailEffect(true);
    armed.Pose->LateTick();
    ASSERT_TRUE(beam->_lineRenderer->IsEnabled());
    ASSERT_GT(beam->_lineRenderer->GetPositionCount(), 30) << "a curve of its full reach: nothing is hit";
    const engine::Vector3 from = beam->_lineRenderer->GetPosition(0);
    EXPECT_LT((from - tip.GetPosition()).Magnitude(), 1e-3f) << "from the barrel tip";

    auto* flame = dynamic_cast<FlameThrowerTrail*>(arm(FlameTrailTemplate));
    ASSERT_NE(flame, nullptr);
    armed.Weapon->UpdateFiringTrailEffect(true);
    // LateTick moves the flame to the tip, while its particles need the engine frame that follows;
    // without that frame the particle count would stay at zero.
    armed.Pose->LateTick();
    Frame();
    EXPECT_TRUE(flame->_particleSystem->IsEmitting());
    EXPECT_GT(flame->_particleSystem->ParticleCount(), 0);
    EXPECT_TRUE(placedAtTheTip(flame->GetTransform()));
    armed.Weapon->ShowWeapon(false);
    EXPECT_FALSE(flame->GetGameObject().ActiveSelf()) << "hidden with the weapon";
    armed.Weapon->ShowWeapon(true);
    EXPECT_TRUE(flame->GetGameObject().ActiveSelf());

    engine::GameObject& flameCopy = flame->GetGameObject();
    // A record without a trail takes the flame away. That makes three copies put away in all, the
    // tracer, the beam and the flame, which is the count of releases expected at the end.
    EXPECT_EQ(arm(""), nullptr);
    EXPECT_EQ(armed.Visual->_projectileTrail, nullptr);
    Frame();
    EXPECT_FALSE(engine::IsAlive(&flameCopy)) << "the copy went with its weapon";
    EXPECT_EQ(released, 3) << "every load given back";
}

TEST_F(PilotWeaponTest, TheBreachSitsOnTheLineFromTheGripToTheBarrelTip) {
    ASSERT_TRUE(booted);
    const ArmedPilot armed = Arm(nullptr);
    ASSERT_NE(armed.View, nullptr);
    const PilotWeapon::Model& model = armed.Weapon->Parts();
    ASSERT_TRUE(model.Visual != nullptr && model.Visual->Breach() != nullptr && model.BarrelTip != nullptr);
    EXPECT_EQ(model.Visual->BarrelTip(), model.BarrelTip);
    const engine::Vector3 tip = model.BarrelTip->GetLocalPosition();
    const engine::Vector3 breach = model.Visual->Breach()->GetLocalPosition();
    EXPECT_GT(breach.x, 0.0f);
    // Lengthwise the breach is a fixed share of the way from the grip, at 0, to the tip; in height
    // it is level with the tip.
    EXPECT_NEAR(breach.x, tip.x * PilotWeapon::BreachFraction, 1e-5f);
    EXPECT_NEAR(breach.y, tip.y, 1e-5f);
}

// Every effect played, with its place and turn.
class PlayedEffects final : public IProjectileEffects {
public:
    struct Played {
        std::string Name;
        engine::Vector3 At;
        engine::Quaternion Turn;
        bool Local = false;
        bool Enemy = false;
    };
    std::vector<Played> Plays;
    // Keeps the call instead of showing anything. A play without a record is still counted, under
    // the name of a question mark.
    void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 at,
              engine::Quaternion turn, bool local, bool enemy) override {
        Plays.push_back({record ? record->Name() : "?", at, turn, local, enemy});
    }
};

// A shot flashes the muzzle light and, for a record with shell casings, sends them out of the breach turned
// (-90, 180, 0) whatever the aim; a hidden weapon does neither and its light goes out.
TEST_F(PilotWeaponTest, AShotSendsTheRecordsShellsOutOfTheBreachAndFlashesTheMuzzleLight) {
    ASSERT_TRUE(booted);
    struct Case {
        const char* name;
        json record;
        // How many effects a single shot must play: 1 with the casings key, which Arm merges into
        // the record, and 0 without it.
        std::size_t shells;
    };
    for (const Case& c : {Case{"with shells", {{"_shellCasings", {{"name", "Shells"}}}}, 1u},
                          Case{"without", json::object(), 0u}}) {
        SCOPED_TRACE(c.name);
        const ArmedPilot armed = Arm("MuzzleFlash", c.record);
        ASSERT_TRUE(armed.View != nullptr && armed.Visual != nullptr && armed.Visual->_light != nullptr);
        auto played = std::make_shared<PlayedEffects>();
        PilotWeapon::Services services;
        services.Effects = played;
        armed.Weapon->SetServices(services);
        EXPECT_FALSE(armed.Visual->_light->Blending());

        armed.Weapon->FireMuzzleFlash(30.0f, true, true);
        EXPECT_TRUE(armed.Visual->_light->Blending()) << "the muzzle light flashes";
        // Fatal on a mismatch, because the branch below reads the first entry.
        ASSERT_EQ(played->Plays.size(), c.shells);
        if (c.shells > 0) {
            const PlayedEffects::Played& shells = played->Plays[0];
            EXPECT_EQ(shells.Name, "Shells");
            const engine::Vector3 breach = armed.Visual->Breach()->GetPosition();
            EXPECT_NEAR(shells.At.x, breach.x, 1e-5f);
            EXPECT_NEAR(shells.At.y, breach.y, 1e-5f);
            // A quaternion and its negative describe the same turn, so the dot product is compared
            // by its absolute value, where 1 means equal.
            const engine::Quaternion turn = engine::Quaternion::Euler(-90.0f, 180.0f, 0.0f);
            const float same = shells.Turn.x * turn.x + shells.Turn.y * turn.y + shells.Turn.z * turn.z +
                               shells.Turn.w * turn.w;
            EXPECT_NEAR(std::fabs(same), 1.0f, 1e-5f);
            EXPECT_TRUE(shells.Local);
            EXPECT_FALSE(shells.Enemy);
        }

        armed.Weapon->ShowWeapon(false);
        EXPECT_FALSE(armed.Visual->_light->Blending()) << "hidden, the light is out";
        armed.Weapon->FireMuzzleFlash(30.0f, true, true);
        EXPECT_EQ(played->Plays.size(), c.shells) << "a hidden weapon sends no shells";
        EXPECT_FALSE(armed.Visual->_light->Blending());
    }
}

// The shot's range is Force times ExplodeTime: 20 x 0.5 = 10 units, the figure the bolt's end
// point is checked against.
std::shared_ptr<data::Weapon> LightningGun(std::int32_t id) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    weapon->ShootInterval = 0.1f;
    weapon->ExplodeTime = 0.5f;
    weapon->Force = 20.0f;
    return weapon;
}

// The id sets the two looks used below apart. Without a bolt the lightning key is left out
// altogether, not set to an empty reference.
WeaponVisualRecord BoltRecord(std::int32_t id, bool bolt) {
    json record{{"_id", id}};
    if (bolt) record["_muzzleLightning"] = {{"_assetName", "Bolt"}, {"_assetBundle", "vfx"}};
    return std::make_shared<app::WeaponVisualData>(record.get<app::WeaponVisualData>());
}

// A weapon whose record names a muzzle lightning asks for a copy of it and is announced once it is there;
// each shot draws its bolt from the barrel tip over the weapon's range plus the bolt's fade (nothing is
// hit). A weapon without one drops the bolt at once, and a copy arriving for a weapon already replaced is
// destroyed.
TEST(PilotWeaponLightningTest, ALightningWeaponsBoltArrivesBeforeItIsAnnouncedAndGoesWithTheWeapon) {
    TrailFixture engine;
    ClientMatch match;
    auto core = std::make_shared<online::test::FakeClientService>();
    core->Core = match.Core.get();
    engine::GameObject& tip = engine::GameObject::Create("BarrelTip");
    // Away from the origin on both axes, so that a bolt drawn from the world's origin instead of
    // the tip would be noticed.
    tip.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    PilotWeapon::Model model;
    model.BarrelTip = &tip.GetTransform();
    // A slot on its own, without a pilot around it: the barrel tip is the one part of the model
    // that this test fills in.
    PilotWeapon weapon(model, nullptr, nullptr, nullptr);
    std::vector<std::pair<std::string, PilotWeapon::Services::EffectLoaded>> asked;
    PilotWeapon::Services services;
    services.Match = core;
    services.Colours = std::make_shared<zarvo::CustomColors>();
    // Requests are only collected here and answered by the test itself. That lets it look at the
    // slot before a bolt arrives and deliver another one too late.
    services.LoadEffect = [&asked](const app::AssetReference& reference,
                                   PilotWeapon::Services::EffectLoaded loaded) {
        asked.emplace_back(reference.AssetName(), std::move(loaded));
    };
    weapon.SetServices(services);
    int announced = 0;
    weapon.WeaponLoaded().Add([&announced] { ++announced; });
    // Makes the object a load would deliver. The ribbon is assigned by hand, as nothing else
    // connects the two components here, and the seed is fixed so that the bolt's shape repeats.
    const auto boltCopy = []() -> engine::GameObject& {
        engine::GameObject& object = engine::GameObject::Create("BoltCopy");
        auto& bolt = object.AddComponent<LightningBolt>();
        bolt.ribbon = &object.AddComponent<BezierRibbon>();
        bolt.SetSeed(3);
        return object;
    };

    ASSERT_TRUE(weapon.ConfigureWeapon(LightningGun(1), BoltRecord(1, true), game::GameTeam::Team1));
    weapon.LoadWeapon();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Bolt");
    EXPECT_EQ(announced, 0) << "not before the bolt is there";
    engine::GameObject& first = boltCopy();
    asked[0].second(first);
    EXPECT_EQ(announced, 1);
    ASSERT_NE(weapon.LightningBoltEffect(), nullptr);
    weapon.FireMuzzleFlash(90.0f, false, true);
    const LightningBolt& bolt = *weapon.LightningBoltEffect();
    // The bolt runs from _point1 to _point4. Aimed at 90 it goes to the right: from x 2 over 10
    // units of range plus rangeFade, while y stays at 1.
    EXPECT_NEAR(bolt._point1.x, 2.0f, 1e-4f);
    EXPECT_NEAR(bolt._point4.x, 2.0f + 0.5f * 20.0f + bolt.rangeFade, 1e-3f);
    EXPECT_NEAR(bolt._point4.y, 1.0f, 1e-3f);

    ASSERT_TRUE(weapon.ConfigureWeapon(LightningGun(2), BoltRecord(2, false), game::GameTeam::Team1));
    weapon.LoadWeapon();
    EXPECT_EQ(announced, 2) << "at once";
    EXPECT_EQ(weapon.LightningBoltEffect(), nullptr);
    engine.Frame();
    EXPECT_FALSE(engine::IsAlive(&first)) << "the old bolt went with its weapon";

    // The bolt is asked for and its weapon is replaced before the answer comes. The replacement
    // needs no bolt and is announced at once, which takes the count from 2 to 3.
    ASSERT_TRUE(weapon.ConfigureWeapon(LightningGun(1), BoltRecord(1, true), game::GameTeam::Team1));
    weapon.LoadWeapon();
    ASSERT_TRUE(weapon.ConfigureWeapon(LightningGun(2), BoltRecord(2, false), game::GameTeam::Team1));
    weapon.LoadWeapon();
    // The lightning weapon asked both times and the plain one never did, so entry 1 is the request
    // still open.
    ASSERT_EQ(asked.size(), 2u);
    engine::GameObject& late = boltCopy();
    // Whoever asked for a copy has to take care of it: one that is no longer wanted must be
    // destroyed, or it would stay in the scene without an owner.
    asked[1].second(late);
    engine.Frame();
    EXPECT_FALSE(engine::IsAlive(&late));
    EXPECT_EQ(weapon.LightningBoltEffect(), nullptr);
    EXPECT_EQ(announced, 3) << "the late bolt announces nothing";
}

TEST_F(PilotVisualsTest, ALoadedPilotsRagdollThrowsItsGibsAsTheGibSettingsSay) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content->Log->Lines());
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(content->Log->Lines());
    auto* ragdoll = dynamic_cast<Ragdoll*>(view->Death._ragdoll);
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_NE(ragdoll->Gibs, nullptr);
    const std::shared_ptr<const effects::GibSettings> shipped = effects::GibSettings::Load();
    ASSERT_NE(shipped, nullptr);
    // Shape and mass are compared part by part under the same index, so a shift in the order of
    // the parts would show up too.
    for (std::size_t p = 0; p < shipped->Bodies.size(); ++p) {
        EXPECT_EQ(ragdoll->Gibs->Bodies[p].shape, shipped->Bodies[p].shape) << p;
        EXPECT_FLOAT_EQ(ragdoll->Gibs->Bodies[p].mass, shipped->Bodies[p].mass) << p;
    }
}

// The ragdolls throw the boot's cached gib settings while the service lives and it gives its use of them
// back at the dispose; with nothing cached (no boot) they are read from the built-in resource.
TEST_F(PilotVisualsTest, ThePilotsTakeTheBootsCachedGibSettingsAndGiveThemBack) {
    ASSERT_TRUE(booted);
    const std::shared_ptr<const effects::GibSettings> shipped = effects::GibSettings::Load();
    ASSERT_NE(shipped, nullptr);
    auto cached = std::make_shared<effects::GibSettings>(*shipped);
    // Tripling one mass tells the cached settings from the built-in ones, which are otherwise
    // equal.
    cached->Bodies[0].mass = shipped->Bodies[0].mass * 3.0f;
    struct Case {
        const char* Name;
        bool Cache;
    };
    for (const Case& c : {Case{"cached by the boot", true}, Case{"nothing cached", false}}) {
        SCOPED_TRACE(c.Name);
        app::ResourceCache& cache = *content->Resources->ResourceCache;
        // Cleared first, so that each case starts from a known cache, with the settings in it or
        // without them.
        cache.ClearCache();
        if (c.Cache)
            cache.CacheAsset(std::string(app::GibSettings::Location),
                             std::shared_ptr<const effects::GibSettings>(cached));
        // Made after the cache is prepared, because the service takes the settings when it is
        // constructed; the last part of this test counts on that without loading a pilot.
        visuals =
            std::make_unique<PilotVisuals>(content->Resources, nullptr, content->Routines, content->Log);
        PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
        ASSERT_NE(view, nullptr);
        auto* ragdoll = dynamic_cast<Ragdoll*>(view->Death._ragdoll);
        ASSERT_TRUE(ragdoll != nullptr && ragdoll->Gibs != nullptr);
        EXPECT_FLOAT_EQ(ragdoll->Gibs->Bodies[0].mass, (c.Cache ? *cached : *shipped).Bodies[0].mass);
        // With the settings cached, 2 is the cache's first use plus the service's own. The -1 says
        // that there is no entry, so the fallback must not have put one there.
        EXPECT_EQ(cache.ReferenceCount(app::GibSettings::Location), c.Cache ? 2 : -1);
        visuals->Dispose();
        EXPECT_EQ(cache.ReferenceCount(app::GibSettings::Location), c.Cache ? 1 : -1)
            << "the boot's own use stays";
    }

    // A reload clears the cache and the boot fills it again: a service that took the old copy leaves the
    // new one with its single use.
    app::ResourceCache& cache = *content->Resources->ResourceCache;
    cache.ClearCache();
    cache.CacheAsset(std::string(app::GibSettings::Location),
                     std::shared_ptr<const effects::GibSettings>(cached));
    visuals = std::make_unique<PilotVisuals>(content->Resources, nullptr, content->Routines, content->Log);
    cache.ClearCache();
    cache.CacheAsset(std::string(app::GibSettings::Location), shipped);
    // Giving back by location alone would take the new copy's count from 1 to 0. The service has
    // to notice that the copy it took is no longer the cached one.
    visuals->Dispose();
    EXPECT_EQ(cache.ReferenceCount(app::GibSettings::Location), 1);
}

TEST_F(PilotVisualsTest, PilotsOfOneAtlasShareItsDecodedPagesAndEachHoldsAReferenceOfItsOwn) {
    ASSERT_TRUE(booted);
    const json& first = rigs.at(0);
    const json& second = rigs.at(1);
    // Sharing can be checked only on two pilots of one atlas, so the first two published rigs have
    // to name the same one.
    ASSERT_EQ(first.at("Atlas"), second.at("Atlas"));
    PawnView* a = Load(first.at("AvatarID").get<int>());
    PawnView* b = Load(second.at("AvatarID").get<int>());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* chestA = dynamic_cast<engine::SpriteRenderer*>(a->Renderer);
    auto* chestB = dynamic_cast<engine::SpriteRenderer*>(b->Renderer);
    ASSERT_TRUE(chestA && chestB && chestA->GetSprite() && chestB->GetSprite());
    EXPECT_NE(chestA->GetSprite()->name, chestB->GetSprite()->name) << "two looks, two drawings";
    EXPECT_EQ(chestA->GetSprite()->GetTexture(), chestB->GetSprite()->GetTexture()) << "one decoded page";
    EXPECT_EQ(content->References("avatars_shared"), 2);

    // Giving back the first pilot takes away its own reference and no more; the second one must
    // still have its texture afterwards.
    visuals->ReleaseInGameAvatar(first.at("AvatarID").get<int>(), *a);
    Frame();
    EXPECT_EQ(content->References("avatars_shared"), 1);
    EXPECT_TRUE(chestB->GetSprite()->GetTexture()) << "the other pilot keeps drawing";
    // Holding the page keeps its address from being used again, so the comparison with the later
    // pilot's page means the same texture and not a chance match.
    const std::shared_ptr<engine::Texture2D> page = chestB->GetSprite()->GetTexture();
    visuals->ReleaseInGameAvatar(second.at("AvatarID").get<int>(), *b);
    // No frame has run since the release, so the references have to go back within the call
    // itself.
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);

    // A pilot loaded after every other has gone (a respawn) draws from the pages decoded the first time.
    PawnView* again = Load(first.at("AvatarID").get<int>());
    ASSERT_NE(again, nullptr);
    auto* chestAgain = dynamic_cast<engine::SpriteRenderer*>(again->Renderer);
    ASSERT_TRUE(chestAgain != nullptr && chestAgain->GetSprite());
    EXPECT_EQ(chestAgain->GetSprite()->GetTexture(), page) << "the atlas is decoded once";
    visuals->ReleaseInGameAvatar(first.at("AvatarID").get<int>(), *again);
}

TEST_F(PilotVisualsTest, AnAvatarWithoutARigIsAnsweredWithNoneThenRefusedAndHoldsNothing) {
    ASSERT_TRUE(booted);
    constexpr int Unknown = 987654;
    bool started = false;
    // The rigs are read in the course of the first load, so this one can be refused only through
    // its answer. Once they are known, the same id is turned down on the spot and the callback is
    // never called.
    const auto arrival = Start(Unknown, &started);
    EXPECT_TRUE(started) << "the rigs are not read yet";
    ASSERT_TRUE(Await(*arrival));
    EXPECT_EQ(arrival->View, nullptr);
    EXPECT_FALSE(arrival->FullyLoaded);
    EXPECT_EQ(content->Log->CountContaining("No rig found for InGame Avatar! ID: 987654"), 1);

    const auto again = Start(Unknown, &started);
    EXPECT_FALSE(started) << "known now: refused at once";
    // A few frames give an answer that should not come the chance to arrive before the check.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(again->Called);
    EXPECT_EQ(visuals->LoadsRunning(), 0u);
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);
}

TEST_F(PilotVisualsTest, DisposingGivesEverythingBackAndRefusesLaterLoadsAndReleases) {
    ASSERT_TRUE(booted);
    PawnView* first = Load(rigs.at(0).at("AvatarID").get<int>());
    PawnView* second = Load(rigs.at(2).at("AvatarID").get<int>());
    ASSERT_TRUE(first && second);
    // Weak handles taken while both views exist; after the dispose they are what can still tell
    // whether the objects are gone.
    const engine::ObjectRef<engine::GameObject> a(&first->GetGameObject()), b(&second->GetGameObject());
    EXPECT_EQ(content->References("avatars_shared"), 2);
    visuals->Dispose();
    // The pilots' facades give their views back after the service went (the project's cleanup): nothing
    // is left to give back and nothing is wrong.
    visuals->ReleaseInGameAvatar(rigs.at(0).at("AvatarID").get<int>(), *first);
    EXPECT_EQ(content->Log->CountContaining("did not hand out"), 0);
    // The views' objects are destroyed by this frame, so the one given back above was still there
    // to refer to. Moving the frame ahead of that release would hand over a dead view.
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(visuals->ViewsOut(), 0u);
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);
    // Starts as true, so that the false checked below has to come from the call.
    bool started = true;
    const auto late = Start(rigs.at(0).at("AvatarID").get<int>(), &started);
    EXPECT_FALSE(started);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(late->Called);
}

}  // namespace
}  // namespace skyrend::presentation::test
