/*
 * Tests the facades that put portals and jumpers on screen: where they are placed, which animator
 * trigger a signal sets and how many sounds then play. The fixture builds each facade by hand,
 * with a small animator controller, the shared audio service and the signals it listens to, then
 * gives it an entity and spawns it. Tests fire a signal with an id and read the triggers and the
 * count of active sounds. The last test follows a facade's entity out of the netcode service's
 * table when the scene goes.
 */
#include "presentation/world/PortalJumperFacades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/PortalEntity.h"
#include "online/client/GameSignals.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/NullVireoService.h"
#include "support/QuietAudio.h"

namespace skyrend::presentation {
namespace {

using skyrend::test::QuietAudio;

// Two portals (ids 1 and 2) and a jumper (id 4), each with an animator holding its triggers.
// The audio outlives the engine's objects, which hold the service.
class PortalJumperTest : public ::testing::Test, public QuietAudio, public test::TrailFixture {
protected:
    PortalJumperTest() {
        entry = &MakePortal(1, {3.0f, 4.0f}, 0.0f);
        exit = &MakePortal(2, {-6.0f, 1.0f}, 90.0f);
    }
    ~PortalJumperTest() override {
        // Only the two portals made by the constructor are disposed here; a test that makes
        // another one disposes it itself.
        for (PortalFacade* portal : {entry, exit}) portal->Dispose();
    }

    // Builds a controller with a single state and no clips. It lists no transition that could use
    // up a trigger, so one that was set can still be read later.
    static std::shared_ptr<engine::AnimatorController> Controller(std::vector<const char*> triggers) {
        nlohmann::json parameters = nlohmann::json::array();
        for (const char* name : triggers) parameters.push_back({{"name", name}, {"type", "Trigger"}});
        return engine::AnimatorController::FromJson({{"parameters", parameters},
                                                     {"clips", nlohmann::json::array()},
                                                     {"defaultState", "Idle"},
                                                     {"states", {{{"name", "Idle"}}}}});
    }
    template <class F>
    F& Make(const char* name, std::vector<const char*> triggers) {
        // The animator has its controller before the facade points to it. Initialize is left to
        // the caller, because the signals and sounds to set first differ from facade to facade.
        engine::GameObject& object = engine::GameObject::Create(name);
        auto& animator = object.AddComponent<engine::Animator>();
        animator.SetController(Controller(std::move(triggers)));
        auto& facade = object.AddComponent<F>();
        facade._animator = &animator;
        facade.AudioService = sounds;
        return facade;
    }
    PortalFacade& MakePortal(int id, game::Vector2D at, float angle) {
        // Each entity has its own allocation, so its address stays the same when the vector grows.
        // The facade is given a reference to it and depends on that.
        auto& entity = *portals.emplace_back(std::make_unique<game::PortalEntity>());
        entity.VisualID = id;
        entity.SetPosition(at);
        entity.SetAngle(angle);
        auto& facade = Make<PortalFacade>("Portal", {"ProjectileEnterExit", "PlayerEnter", "PlayerExit"});
        facade._portalEnterAudioEvent = enterSound;
        facade._portalExitAudioEvent = exitSound;
        facade.PortalEnterSignal = enter;
        facade.PortalExitSignal = leave;
        // Signals and sounds are set before Initialize, and the entity before OnEntitySpawned; the
        // jumper test keeps the same order.
        facade.Initialize();
        EXPECT_TRUE(facade.SupportsEntityType(typeid(game::PortalEntity)));
        facade.SetEntity(entity);
        facade.OnEntitySpawned();
        return facade;
    }
    static bool Triggered(const PropFacade<game::PortalEntity>& facade, const char* trigger) {
        return facade._animator.Get()->GetBool(trigger);
    }

    // The service comes from the QuietAudio base, which is built before this member. The member in
    // turn is set before the constructor's body makes the portals that use it.
    std::shared_ptr<app::AudioService> sounds = service;
    std::shared_ptr<const app::AudioEvent> enterSound =
        std::make_shared<app::AudioEvent>(QuietAudio::Sound("enter"));
    std::shared_ptr<const app::AudioEvent> exitSound =
        std::make_shared<app::AudioEvent>(QuietAudio::Sound("exit"));
    std::shared_ptr<online::PortalEnterSignal> enter = std::make_shared<online::PortalEnterSignal>();
    std::shared_ptr<online::PortalExitSignal> leave = std::make_shared<online::PortalExitSignal>();
    // Owns the entities. Members go only after the destructor's body has run, so the entities are
    // still there while the portals are disposed.
    std::vector<std::unique_ptr<game::PortalEntity>> portals;
    PortalFacade* entry = nullptr;
    PortalFacade* exit = nullptr;
};

TEST_F(PortalJumperTest, APortalIsPlacedOnceAndOnlyAnUprightOneIsTilted) {
    EXPECT_EQ(entry->GetTransform().GetPosition(), (engine::Vector3{3.0f, 4.0f, 0.0f}));
    EXPECT_EQ(exit->PlacedPosition(), (engine::Vector3{-6.0f, 1.0f, 0.0f}));
    struct Case {
        float angle;
        float tilt;
    };
    // Exactly 90 and -90 degrees get a tilt of 5 degrees with the sign of the angle; 89 and 91
    // already get none.
    for (const Case c :
         {Case{90.0f, 5.0f}, Case{-90.0f, -5.0f}, Case{89.0f, 0.0f}, Case{91.0f, 0.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.angle);
        PortalFacade& portal = MakePortal(9, {}, c.angle);
        const engine::Quaternion expected =
            engine::Quaternion::Euler(0.0f, 0.0f, c.angle) * engine::Quaternion::Euler(0.0f, c.tilt, 0.0f);
        const engine::Quaternion actual = portal.GetTransform().GetRotation();
        // A quaternion and its negative stand for the same rotation, so the size of the dot
        // product is compared with 1. A missing tilt of 5 degrees would give cos(2.5°), about
        // 0.99905, well outside the tolerance.
        EXPECT_NEAR(std::abs(actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                             actual.w * expected.w),
                    1.0f, 1e-5f);
        portal.Dispose();
    }
}

TEST_F(PortalJumperTest, AProjectileAnimatesBothGatesSilentlyAndAPilotPlaysEachGatesSound) {
    enter->Fire(1, false);
    leave->Fire(2, false);
    EXPECT_TRUE(Triggered(*entry, "ProjectileEnterExit"));
    EXPECT_TRUE(Triggered(*exit, "ProjectileEnterExit"));
    EXPECT_FALSE(Triggered(*entry, "PlayerEnter"));
    EXPECT_EQ(sounds->ActiveCount(), 0);

    // Triggers set above stay set, so from here only the player triggers and the sound count tell
    // what happened. The count adds up: 1 after the entry, 2 after the exit.
    enter->Fire(1, true);
    EXPECT_TRUE(Triggered(*entry, "PlayerEnter"));
    EXPECT_FALSE(Triggered(*exit, "PlayerEnter"));
    EXPECT_EQ(sounds->ActiveCount(), 1);
    leave->Fire(2, true);
    EXPECT_TRUE(Triggered(*exit, "PlayerExit"));
    EXPECT_FALSE(Triggered(*entry, "PlayerExit"));
    EXPECT_EQ(sounds->ActiveCount(), 2);

    // Another id, or a despawned gate, changes nothing.
    exit->OnEntityDespawned();
    // The same call raised the count before the despawn; now the gate has no entity to match id 2.
    leave->Fire(2, true);
    enter->Fire(7, true);
    EXPECT_EQ(sounds->ActiveCount(), 2);
}

TEST_F(PortalJumperTest, AJumperBouncesOnlyForItsOwnId) {
    game::JumperEntity entity;
    entity.VisualID = 4;
    entity.SetPosition({1.0f, 2.0f});
    auto hit = std::make_shared<online::JumperHitSignal>();
    auto& jumper = Make<JumperFacade>("Jumper", {"Hit"});
    jumper._jumperAudioEvent = std::make_shared<app::AudioEvent>(QuietAudio::Sound("bounce"));
    jumper.JumperHitSignal = hit;
    jumper.Initialize();
    EXPECT_FALSE(jumper.SupportsEntityType(typeid(game::PortalEntity)));
    jumper.SetEntity(entity);
    jumper.OnEntitySpawned();
    EXPECT_EQ(jumper.GetTransform().GetPosition(), (engine::Vector3{1.0f, 2.0f, 0.0f}));

    // The wrong id goes first, because a trigger once set would hide a wrong reaction to it.
    hit->Fire(nullptr, 5);
    EXPECT_FALSE(jumper._animator.Get()->GetBool("Hit"));
    hit->Fire(nullptr, 4);
    EXPECT_TRUE(jumper._animator.Get()->GetBool("Hit"));
    EXPECT_EQ(sounds->ActiveCount(), 1);
    // The entity is a local of this test, so the jumper is disposed before the entity goes out of
    // scope.
    jumper.Dispose();
}

// The netcode service's table of facades, as far as the props touch it.
class FacadeTable final : public skyrend::test::NullVireoService {
public:
    // Keeps the address only, so the test can compare which entity was taken out, and how often.
    void UnregisterFacade(vireo::INetworkedEntity& entity) override { Unregistered.push_back(&entity); }
    std::vector<const vireo::INetworkedEntity*> Unregistered;
};

TEST_F(PortalJumperTest, APropThatGoesWithItsSceneLeavesTheServicesTableUnlessItsEntityWentFirst) {
    auto table = std::make_shared<FacadeTable>();
    game::JumperEntity jumperEntity;
    auto& jumper = Make<JumperFacade>("Jumper", {"Hit"});
    jumper.VireoService = table;
    jumper.SetEntity(jumperEntity);
    PortalFacade& gone = MakePortal(5, {}, 0.0f);
    gone.VireoService = table;
    gone.OnEntityDespawned();  // the entity went first: the service already dropped it
    gone.Dispose();

    // The jumper was neither despawned nor disposed, so its entry can leave the table only through
    // the destruction of its object.
    engine::Object::Destroy(jumper.GetGameObject());
    engine::Object::Destroy(gone.GetGameObject());
    Frame();
    // Two objects were destroyed but one entity is reported: the portal's was dropped at its
    // despawn, and a second report would make this 2.
    ASSERT_EQ(table->Unregistered.size(), 1u);
    EXPECT_EQ(table->Unregistered[0], &jumperEntity);
}

}  // namespace
}  // namespace skyrend::presentation
