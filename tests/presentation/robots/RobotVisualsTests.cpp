// The robot visuals and the facade templates over the published content: every robot record's model is
// built from the published art, shown where its robot is, fires its flash and is given back.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "foundation/di/Container.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/di/ProjectContext.h"
#include "game/ai/DroneRobot.h"
#include "game/ai/SentryRobot.h"
#include "game/ai/SuicideRobot.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/PerkType.h"
#include "game/netstate/SentryRobotNetState.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/robots/FlameFacade.h"
#include "presentation/robots/RobotFacade.h"
#include "presentation/robots/RobotTemplates.h"
#include "presentation/robots/RobotTestSupport.h"
#include "presentation/robots/RobotView.h"
#include "presentation/robots/RobotVisuals.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/WorldTestSupport.h"
#include "rendering/Lights.h"
#include "support/PublishedContent.h"

namespace skyrend::presentation::test {
namespace {

using skyrend::test::PublishedContent;

// The robot records: one per robot perk and the survival mode's suicide robot.
const std::vector<std::pair<std::int32_t, const char*>> RobotBodies = {
    {5, "Robot_Sentry"}, {6, "Robot_Sentry"}, {7, "Robot_Sentry"}, {8, "Robot_Drone"},
    {9, "Robot_Drone"},  {10, "Robot_Drone"}, {13, "Robot_Drone"}, {100, "Robot_SuicideRobot"}};

// Runs the robot visuals on the published content instead of doubles. Loads finish over several
// frames, so a test has to step the engine until the answer or the log line it waits for is there.
class RobotVisualsTest : public ::testing::Test {
protected:
    // Content is booted before the visual data is loaded, and the second step is skipped if the
    // first fails. Robot 5 being found serves as the sign that the records have arrived. A failure
    // here prints the collected log and keeps the test body from running.
    void SetUp() override {
        const auto frame = [this] { engine.Frame(); };
        ASSERT_TRUE(content.Boot(frame) && content.LoadVisualData(frame, [this] {
            return content.Visuals->GetRobot(5) != nullptr;
        })) << ::testing::PrintToString(log->Lines());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame();
    }

    // The members are built in this order and depend on it: content takes the log, and visuals
    // takes the services that content holds. Visuals is therefore made before SetUp boots the
    // content, and may be asked for records only after that.
    TrailFixture engine;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    PublishedContent content{log};
    std::shared_ptr<RobotVisuals> visuals =
        std::make_shared<RobotVisuals>(content.Visuals, content.Resources, content.Routines, log);
};

TEST_F(RobotVisualsTest, EveryRobotRecordLoadsItsKindsBodyAndGivesItsBundlesBack) {
    // Counts are taken before the first load and compared after each release, so a reference left
    // behind by one record shows up under that record's id.
    const int bodyBundle = content.References(RobotVisuals::BodyAtlasBundle);
    const int flashBundle = content.References(RobotVisuals::FlashAtlasBundle);
    for (const auto& [id, sprite] : RobotBodies) {
        SCOPED_TRACE(id);
        const app::RobotVisualData* record = visuals->GetRobot(id);
        ASSERT_NE(record, nullptr);
        IRobotView* view = nullptr;
        // Counts and grades the answers in one number: a full answer adds 1 and one that is not
        // full adds 100. The expected 1 thus means exactly one answer, and a full one; two full
        // answers would give 2.
        int answers = 0;
        visuals->LoadRobotInGame(*record, [&](IRobotView* loaded, bool full) {
            view = loaded;
            answers += full ? 1 : 100;
        });
        EXPECT_EQ(answers, 0) << "the model comes with the atlases, not at once";
        // The callback writes to locals of this loop pass, so the pass must not go on before the
        // answer has come. If it never comes, the assertion ends the test.
        ASSERT_TRUE(PublishedContent::StepUntil([this] { engine.Frame(); }, [&] { return answers > 0; }));
        EXPECT_EQ(answers, 1);
        // The callback hands out the interface, while the renderer, the animator and the transform
        // are reached through the concrete view.
        auto* model = dynamic_cast<RobotView*>(view);
        ASSERT_NE(model, nullptr);
        auto* body = dynamic_cast<engine::SpriteRenderer*>(model->Renderer());
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->GetSprite(), nullptr);
        // Several ids share a sprite, such as 5, 6 and 7 with Robot_Sentry: the body follows the
        // robot's kind, not the single record.
        EXPECT_EQ(body->GetSprite()->name, sprite);
        EXPECT_NE(model->Context(), nullptr) << "the model brings its own object context";
        // The barrel stands at the sprite's barrel tip, as the art publishes it (units from the pivot).
        const engine::Vector3 barrel = model->GetTransform().GetChild(0).GetChild(0).GetLocalPosition();
        EXPECT_NEAR(barrel.x, 0.3125f, 1e-4f);
        EXPECT_NEAR(barrel.y, 0.24375f, 1e-4f);
        // The body plays the published robot controller: a spawn grows it in.
        engine::Animator* animator = model->_animator;
        ASSERT_TRUE(animator != nullptr && animator->Controller()) << ::testing::PrintToString(log->Lines());
        // The animator is advanced by hand with no engine frame in between, so the time since the
        // trigger is exact: 0.05 s, then 0.15 s, then 0.45 s.
        animator->SetTrigger(RobotView::SpawnParam);
        animator->Update(0.05f);
        EXPECT_NEAR(animator->GetTransform().GetLocalScale().x, 0.2f, 1e-3f);
        animator->Update(0.1f);
        const float grown = animator->GetTransform().GetLocalScale().x;
        // Halfway through, only a range is checked, which shows that the model is still growing
        // without fixing the shape of the curve.
        EXPECT_TRUE(grown > 0.3f && grown < 0.9f) << grown;
        animator->Update(0.3f);
        EXPECT_NEAR(animator->GetTransform().GetLocalScale().x, 1.0f, 1e-3f);

        // Turns false once the model is destroyed, where a plain pointer would only dangle.
        const engine::ObjectRef<RobotView> alive = model;
        visuals->ReleaseInGameRobot(*record, *view);
        // The model goes with the next frame, not within the release call itself.
        engine.Frame();
        EXPECT_FALSE(alive);
        EXPECT_EQ(content.References(RobotVisuals::BodyAtlasBundle), bodyBundle);
        EXPECT_EQ(content.References(RobotVisuals::FlashAtlasBundle), flashBundle);
    }
}

TEST_F(RobotVisualsTest, ARecordOfNoRobotIsLoggedNeverAnswersAndStillReleasesItsReferences) {
    const int bodyBundle = content.References(RobotVisuals::BodyAtlasBundle);
    const app::RobotVisualData* record = visuals->GetRobot(5);
    ASSERT_NE(record, nullptr);
    // A copy of record 5 that differs only in its id, so the failure can come only from the id
    // having no body.
    app::RobotVisualData stranger = *record;
    stranger.SetID(4);
    bool answered = false;
    visuals->LoadRobotInGame(stranger, [&](IRobotView*, bool) { answered = true; });
    // Waits for the log line because there is no answer to wait for.
    ASSERT_TRUE(PublishedContent::StepUntil([this] { engine.Frame(); },
                                            [&] { return log->Contains("Unable to load prefab from"); }));
    // Gives a late answer three more frames to show itself before its absence is checked.
    Frames(3);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log->Contains("RobotVisualData 4"));
    EXPECT_EQ(RobotVisuals::BodySprite(4), std::nullopt);
    class NoView final : public IRobotView {
    public:
        void AttachTo(engine::Transform&) override {}
        zarvo::GameObjectContext* Context() override { return nullptr; }
        void Configure(const app::RobotVisualData*, std::uint32_t, const std::string&) override {}
        void SetTeamColor(game::GameTeam, game::GameTeam, bool, bool) override {}
        void CreateWeapon(const WeaponRecord&, const WeaponVisualRecord&, game::SentryRobotBase&) override {}
        void FireWeapon(float) override {}
        void PlaySpawnSound(bool) override {}
        void StopSpawnSound() override {}
        void PlayDespawnSound() override {}
        void Explode() override {}
        void SetHealth(std::int32_t, std::int32_t) override {}
        void SetEnteringPortal(bool) override {}
    } none;
    // A load that never answered is still released by its caller, with the same record, and the
    // count must then be back at the value from before the load.
    visuals->ReleaseInGameRobot(stranger, none);
    EXPECT_EQ(content.References(RobotVisuals::BodyAtlasBundle), bodyBundle);
}

// A gameplay scene's container over an empty project, with what the templates' facades and models pull.
class RobotTemplatesTest : public RobotVisualsTest {
protected:
    // The base runs first because the bindings need its loaded visuals. The empty project prefab
    // is registered before ProjectContainer() is called, so that the project context can be made
    // from it. The scene container then takes the project's as its parent and receives the
    // instances that the tests compare or inspect later.
    void SetUp() override {
        RobotVisualsTest::SetUp();
        engine::Resources::RegisterPrefab(zarvo::ProjectContext::ProjectContextPath,
                                          engine::Prefab("ProjectContext", [](engine::GameObject&) {}));
        scene = std::make_unique<zarvo::Container>(&zarvo::ProjectContext::ProjectContainer());
        scene->Bind<IRobotVisuals>().AsSingle(visuals);
        scene->Bind<online::ISkyrendClientService>().AsSingle(
            std::shared_ptr<online::ISkyrendClientService>(fakeMatch));
        scene->Bind<data::IDataService>().AsSingle(match.Data);
        scene->Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(match.Log));
        scene->Bind<online::PostGameTickSignal>().AsSingle(tick);
        scene->Bind<IPawnViewParts>().AsSingle(parts);
        scene->Bind<PawnDisplaySettings>().AsSingle(std::make_shared<PawnDisplaySettings>());
        // Passes a plain pointer while the fixture keeps ownership, so TearDown has to clear it
        // before the container is destroyed.
        zarvo::ProjectContext::SetSceneContainer(scene.get());
        RegisterRobotTemplates();
        // Registers the same paths a second time; the tests then load their templates from what
        // the repeated call leaves behind.
        RegisterRobotTemplates();
        // Player 3 is both the local player and the owner named in State(), so the robots and the
        // flame in these tests belong to the local player.
        owner = &match.AddPlayer(3, game::GameTeam::Team1);
        match.Core->SetLocalPlayer(3);
        fakeMatch->Core = match.Core.get();
    }
    void TearDown() override {
        // The facades and models made here go while the scene's container they hang below is alive.
        for (zarvo::GameObjectContext* made : engine::FindObjectsOfType<zarvo::GameObjectContext>())
            engine::Object::Destroy(made->GetGameObject());
        // Carries out the deferred destructions while the scene container is still set.
        engine.Frame();
        zarvo::ProjectContext::SetSceneContainer(nullptr);
        // Destroyed at once because no further frame follows. The next test then starts without
        // this test's project context.
        if (zarvo::ProjectContext* project = zarvo::ProjectContext::Instance())
            engine::Object::DestroyImmediate(project->GetGameObject());
    }

    // The facade the netcode service makes for an entity of that template.
    template <class Facade>
    Facade* Make(const std::string& path, vireo::INetworkedEntity& entity) {
        // Returns null both for an unknown path and for a prefab without that facade, so callers
        // assert the result. Injection happens while the prefab is instantiated, and the entity is
        // set after it. Spawning is left to the caller, who delivers a snapshot or calls
        // OnEntitySpawned.
        const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
        if (prefab == nullptr) return nullptr;
        Facade* facade = engine::Object::Instantiate(*prefab).GetComponent<Facade>();
        if (facade != nullptr) facade->SetEntity(entity);
        return facade;
    }

    // Builds a snapshot in which only the shot counter and the destroyed flag vary. Visual 8 is
    // one of the Robot_Drone records, and (6, -2) is where the drawn body is looked for.
    static game::SentryRobotNetState State(std::uint8_t shot, bool destroyed) {
        game::SentryRobotNetState s;
        s.OwnerID = 3;
        s.VisualID = 8;
        s.ShotSequence = shot;
        s.Health = 60;
        s.MaxHealth = 60;
        s.Destroyed = destroyed;
        s.SetPosX(6.0f);
        s.SetPosY(-2.0f);
        return s;
    }

    ClientMatch match;
    std::shared_ptr<online::test::FakeClientService> fakeMatch =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<online::PostGameTickSignal> tick = std::make_shared<online::PostGameTickSignal>();
    std::shared_ptr<RobotParts> parts = std::make_shared<RobotParts>();
    // Declared after the services bound into it, so it is destroyed before them.
    std::unique_ptr<zarvo::Container> scene;
    game::PlayerEntity* owner = nullptr;
};

TEST_F(RobotTemplatesTest, EveryRobotAndTheFlameHasATemplate) {
    const std::vector<std::string> paths = RobotTemplatePaths();
    ASSERT_EQ(paths.size(), 9u);
    for (const std::string& path : paths) EXPECT_NE(engine::Resources::LoadPrefab(path), nullptr) << path;
    EXPECT_EQ(paths.back(), "Templates/Flame");
    // Leaves out the last path, the flame, whose facade is of another type. A DroneRobot serves as
    // the entity for all eight robot templates, since the facade type is the same for each.
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        game::DroneRobot& robot = match.Add<game::DroneRobot>();
        auto* facade = Make<VireoRobotFacade>(paths[i], robot);
        ASSERT_NE(facade, nullptr);
        EXPECT_EQ(facade->VisualDataService, visuals) << "injected from the scene when made";
        // Despawns a facade that never got a snapshot, so this has to work without a view.
        facade->OnEntityDespawned();
    }
}

TEST_F(RobotTemplatesTest, ARobotIsDrawnWhereItIsFiresItsFlashAndIsGivenBackWhenDestroyed) {
    const int bodyBundle = content.References(RobotVisuals::BodyAtlasBundle);
    game::DroneRobot& robot = match.Add<game::DroneRobot>();
    auto* facade = Make<VireoRobotFacade>("Templates/DroneMachineGun", robot);
    ASSERT_NE(facade, nullptr);
    std::optional<game::SentryRobotNetState> previous;
    // Delivers a state together with the one before it, so the facade can notice what changed. The
    // first delivery has no previous state and is marked as the initial one; previous is updated
    // only after the delivery.
    const auto snapshot = [&](std::uint8_t shot, bool destroyed) {
        const game::SentryRobotNetState next = State(shot, destroyed);
        Deliver(*facade, robot, previous, next, !previous.has_value());
        previous = next;
    };
    // The first snapshot starts the load of the model, and the view stays null until that has
    // finished.
    snapshot(0, false);
    ASSERT_TRUE(
        PublishedContent::StepUntil([this] { engine.Frame(); }, [&] { return facade->View() != nullptr; }));
    auto* model = dynamic_cast<RobotView*>(facade->View());
    ASSERT_NE(model, nullptr);
    ASSERT_NE(parts->NameTag, nullptr) << "the model was injected through its context";
    EXPECT_EQ(parts->NameTag->Name, owner->PlayerName);

    // 30 frames are 0.5 s, longer than the 0.45 s after which the body is at full scale.
    for (int i = 0; i < 30; ++i) engine.Frame();  // the spawn animation has played out
    // Body and barrel are both looked up in this one recorded frame, and the items found are used
    // before the engine is stepped again.
    const engine::RenderFrame& frame = engine.Frame();
    const engine::DrawItem* body = TrailFixture::ItemOf(frame, model->Renderer()->GetGameObject());
    ASSERT_NE(body, nullptr) << "the body is in the recorded frame";
    ASSERT_NE(body->sprite, nullptr);
    EXPECT_EQ(body->sprite->name, "Robot_Drone");
    EXPECT_NEAR(body->bounds.center.x, 6.0f, 0.1f);
    EXPECT_NEAR(body->bounds.center.y, -2.0f + 0.15f, 0.1f)
        << "the sprite stands on its pivot below its middle";
    const engine::GameObject& barrel = model->GetTransform().GetChild(0).GetChild(0).GetGameObject();
    EXPECT_EQ(TrailFixture::ItemOf(frame, barrel), nullptr) << "no flash before a shot";

    // The counter going from 0 to 1 is what tells the facade about a shot.
    snapshot(1, false);
    const engine::DrawItem* flash = TrailFixture::ItemOf(engine.Frame(), barrel);
    ASSERT_NE(flash, nullptr) << "the shot bursts the flash on";
    EXPECT_EQ(flash->sprite->name, RobotVisuals::FlashSprite);
    // With the frame above and the one in the next line, 17 frames have passed since the shot,
    // about 0.28 s.
    for (int i = 0; i < 15; ++i) engine.Frame();
    EXPECT_EQ(TrailFixture::ItemOf(engine.Frame(), barrel), nullptr) << "and off again after 0.16 s";

    const engine::ObjectRef<RobotView> alive = model;
    // The counter stays at 1, so this snapshot changes only the destroyed flag. The view is null
    // right after the delivery, while the model itself needs one more frame to go.
    snapshot(1, true);
    EXPECT_EQ(facade->View(), nullptr);
    engine.Frame();
    EXPECT_FALSE(alive) << "the destroyed edge gives the model back";
    // Checked before the despawn call, so it is the destroyed state that gives the bundle back.
    // The despawn that follows finds no view left.
    EXPECT_EQ(content.References(RobotVisuals::BodyAtlasBundle), bodyBundle);
    facade->OnEntityDespawned();
    engine.Frame();
}

TEST_F(RobotTemplatesTest, TheFlameTemplateBurnsAtTheFlameAndGoesOutAfterItsDespawn) {
    game::FlameEntity& flame = match.Add<game::FlameEntity>();
    // Position and owner are set before the facade is made, because the effect's kind and place
    // are chosen from them when it spawns.
    flame.SetPosition({-4.0f, 1.0f});
    flame.SetOwner(owner);
    auto* facade = Make<VireoFlameFacade>("Templates/Flame", flame);
    ASSERT_NE(facade, nullptr);
    facade->OnEntitySpawned();
    ASSERT_NE(facade->Effect(), nullptr);
    EXPECT_NE(facade->Light(), nullptr);
    EXPECT_TRUE(facade->Effect()->GetGameObject().GetName().starts_with("FriendlyFlame"))
        << "the local player's own flame";
    // Ten frames give the effect time to emit particles; the wide tolerance of one unit below
    // allows for their spread.
    for (int i = 0; i < 10; ++i) engine.Frame();
    const engine::DrawItem* fire = TrailFixture::ItemOf(engine.Frame(), facade->Effect()->GetGameObject());
    ASSERT_NE(fire, nullptr);
    EXPECT_NEAR(fire->bounds.center.x, -4.0f, 1.0f);

    const engine::ObjectRef<VireoFlameFacade> alive = facade;
    facade->OnEntityDespawned();
    // The facade outlives its despawn to let the fire burn out, and must be gone within these 60
    // frames, one second.
    for (int i = 0; i < 60; ++i) engine.Frame();
    EXPECT_FALSE(alive) << "gone once its last particle has burnt out";
}

}  // namespace
}  // namespace skyrend::presentation::test
