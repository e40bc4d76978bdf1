// The shipped entity manifest against the server's template table, and the world objects' and
// projectiles' templates made from it over the published content: each template makes the facade of its
// entity's class with a body drawn from the generated art.

#include "BuildPaths.h"
#include "presentation/world/WorldTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEvent.h"
#include "app/content/AssetBundleArchive.h"
#include "app/content/VisualDataRecords.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "effects/GamePhysics.h"
#include "effects/JetpackDeath.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/FuelCellSpawnerEntity.h"
#include "game/server/ServerContent.h"
#include "netcode/service/IEntityFacade.h"
#include "presentation/projectiles/GameEntityKinds.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/projectiles/ProjectileViewTemplates.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/projectiles/WeaponEffectTemplates.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectivesFacades.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/PickupFacade.h"
#include "presentation/world/PickupFuelCellSpawner.h"
#include "presentation/world/PickupService.h"
#include "presentation/world/PickupVisualController.h"
#include "presentation/world/PickupVisualService.h"
#include "presentation/world/PortalJumperFacades.h"
#include "presentation/world/PresentedMatch.h"
#include "presentation/world/ShippedMatchSounds.h"
#include "presentation/world/SurvivalBaseFacade.h"
#include "presentation/world/WorldObjects.h"
#include "presentation/world/WorldObjectsInstaller.h"
#include "presentation/world/WorldSprites.h"
#include "support/BitStreamTestUtil.h"
#include "support/PublishedContent.h"
#include "support/RecordingLog.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {
namespace {

using skyrend::test::PublishedContent;

// An empty registry. As a function's static it lives to the end of the program, so a table may
// hold on to the reference.
const vireo::EntityRegistry& NoClasses() {
    static const vireo::EntityRegistry classes;
    return classes;
}

// The server's templates, in spawn order.
struct ServerTable {
    // The table is declared further down but is already built when this body runs, as members are
    // initialised before it.
    ServerTable() { game::ServerContent::RegisterEntityTemplates(table); }
    // Walks the spawn ids from 0 and gives null for an unknown name. The pointer leads into the
    // table, so it must not outlive this struct.
    const vireo::INetworkedEntity* Named(std::string_view name) const {
        for (std::uint32_t id = 0; id < table.Count(); ++id) {
            if (table.FindBySpawnID(id).Name() == name) return &table.FindBySpawnID(id);
        }
        return nullptr;
    }
    vireo::EntityTable table{NoClasses()};
};

TEST(EntityManifestAssetTest, EveryServerTemplateHasItsEntryInSpawnOrderNamingItsFacadesTemplate) {
    const ServerTable server;
    const std::shared_ptr<vireo::EntityManifest> manifest = ShippedEntityManifest();
    ASSERT_NE(manifest, nullptr);
    // The loop uses a spawn id as an index into the manifest, so equal sizes are a condition for
    // going on: a shorter manifest would be read past its end.
    ASSERT_EQ(manifest->Entities.size(), server.table.Count());
    const GameEntityKinds kinds;
    for (std::uint32_t id = 0; id < server.table.Count(); ++id) {
        const vireo::INetworkedEntity& entity = server.table.FindBySpawnID(id);
        const vireo::EntityAsset& entry = *manifest->Entities[id];
        SCOPED_TRACE(entity.Name());
        EXPECT_EQ(entry.Name, entity.Name()) << "spawn id " << id;
        EXPECT_EQ(entry.EntityInstance(), nullptr) << "the client's entities come from the code-made table";
        // The mode and session get the single facades and projectiles come from the pools; every other
        // entity names the template registered under its own name.
        const bool single = kinds.KindOf(entity) != vireo::EntityKind::Other;
        // Any kind other than Other must leave the path empty, so a path given to a projectile
        // fails here just as a missing one does for a world object.
        EXPECT_EQ(entry.FacadePath, single ? std::string() : TemplatePath(entity.Name()));
    }
}

// The object's one child named "Body".
engine::Transform* BodyOf(engine::GameObject& object) {
    // Looks at direct children only and gives null when none has the name. A second body records a
    // failure but does not stop the search, so the last one found is returned.
    engine::Transform* body = nullptr;
    for (std::size_t i = 0; i < object.GetTransform().ChildCount(); ++i) {
        engine::Transform& child = object.GetTransform().GetChild(i);
        if (child.GetGameObject().GetName() != "Body") continue;
        EXPECT_EQ(body, nullptr) << "a second body";
        body = &child;
    }
    return body;
}

// Every world template over a scene whose sprites come from the published art.
class WorldTemplatesTest : public ::testing::Test, public TrailFixture {
protected:
    // The log, the routines and the resources are bound before the installer runs, and all of it
    // is done before a test makes its first object, since the objects take what they need from the
    // scene.
    WorldTemplatesTest() {
        RegisterWorldTemplates();
        RegisterWorldTemplates();  // a second registration replaces the first with equal recipes
        scene.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        scene.Bind<zarvo::CoroutineStarter>().AsSingle(content.Routines);
        scene.Bind<app::ResourceService>().AsSingle(content.Resources);
        // What the tests get from the scene without binding it themselves, such as the sprite
        // source, comes from this installer.
        auto& installers = engine::GameObject::Create("Installers");
        installers.AddComponent<WorldObjectsInstaller>().InstallBindings(scene);
    }
    // Runs before the members are destroyed, so the slot, the content and the log are still alive
    // while the scene lets go of its services.
    ~WorldTemplatesTest() override { scene.Dispose(); }

    // Content is answered over later frames, so the tests step a few of these before they look at
    // a result.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Counts entries of any level that contain the text. An entry counts once, however often the
    // text occurs in it.
    int Errors(std::string_view text) const {
        int count = 0;
        for (const auto& entry : log->Entries()) count += entry.Text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // The published visual records over the shipped static data.
    PublishedContent PublishedRecords() {
        // A second set of content beside the fixture's own, this one with the static data. The
        // test holds it in a local variable for as long as it uses the records.
        return {PublishedContent::Recorded{}, log,
                game::ServerContent::LoadStaticData(SKYREND_CONTENT_DIR, log)};
    }
    // The scene's catalogue: `records`' catalogue, once it is read.
    std::shared_ptr<app::IVisualDataService> PickupCatalogue(PublishedContent& records) {
        // Binds first, then reads, and gives the frames time to finish the reading. The result is
        // fetched through the scene, so a test works with the catalogue that the scene's objects
        // are given.
        scene.Bind<app::IVisualDataService>().AsSingle(
            std::shared_ptr<app::IVisualDataService>(records.Visuals));
        records.Visuals->LoadVisualDatas();
        Frames(3);
        return scene.Get<app::IVisualDataService>();
    }
    // Counts the requests made, whether or not they were answered with an atlas, so a failed load
    // that is tried again counts twice.
    int AtlasLoads() const {
        int loads = 0;
        // The animators' controllers come through the same service and are no atlases.
        for (const std::string& call : content.Assets->calls)
            loads +=
                call.starts_with("GetAssetAsync") && call.find("Controller") == std::string::npos ? 1 : 0;
        return loads;
    }

    // The order of these members matters: the content is built with the log, and the slot with the
    // scene. Destruction runs backwards, so the slot goes before its scene.
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    PublishedContent content{PublishedContent::Recorded{}, log};
    zarvo::Container scene;
    SceneSlot slot{scene};
};

TEST_F(WorldTemplatesTest, EachTemplateMakesTheFacadeOfItsEntityWithABodyTheFrameDraws) {
    // The order of the rows is used twice: objects are made in it, and later made[i] is compared
    // with cases[i].
    struct Case {
        const char* name;
        const char* sprite;  // none: a flat shape
    };
    const Case cases[] = {
        {"Portal", "Portal"},
        {"Jumper", "Jumper"},
        {"HealthPickup", "Pickup_Health"},
        {"PerkChargePickup", "Pickup_PerkCharge"},
        {"FuelCellPickup", "Pickup_FuelCell"},
        {"ShieldPickup", "Pickup_Shields"},
        {"DoubleDamagePickup", "Pickup_DoubleDamage"},
        {"InvisibilityPickup", "Pickup_Invisibility"},
        {"WeaponPickup", "Pickup_Weapon"},
        {"UpgradePickup", "Pickup_Upgrade"},
        {"WaveContinuePickup", "Pickup_WaveContinue"},
        {"FuelCellSpawner", "FuelSpawner"},
        {"Bomb", "Bomb"},
        {"BombCapturePoint", "CapturePoint"},
        {"BombSpawner", nullptr},
        {"SurvivalBase", "SurvivalBase"},
        {"CloakRing", "CloakRing"},
    };
    // A template added without a row here fails at once and does not go unchecked.
    ASSERT_EQ(WorldTemplateNames().size(), std::size(cases));
    const ServerTable server;
    std::vector<engine::GameObject*> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Prefab* prefab = engine::Resources::LoadPrefab(TemplatePath(c.name));
        ASSERT_NE(prefab, nullptr);
        engine::GameObject& object = engine::Object::Instantiate(*prefab);
        // Sets the objects in a row, three units apart. The index is the number made so far: the
        // first stands at 0 * 3 - 24 = -24 and the seventeenth at 16 * 3 - 24 = 24.
        object.GetTransform().SetPosition({static_cast<float>(made.size()) * 3.0f - 24.0f, 0.0f, 0.0f});
        made.push_back(&object);
        // Asked for by the interface, so any facade class is found; whether it is the right one is
        // decided by the entity type below.
        const auto* facade = object.GetComponent<vireo::IEntityFacade>();
        ASSERT_NE(facade, nullptr);
        const vireo::INetworkedEntity* entity = server.Named(c.name);
        ASSERT_NE(entity, nullptr) << "the server has no such template";
        // typeid of the dereferenced entity gives its actual class, not the interface it is held
        // by. This is why the entity is checked for null first.
        EXPECT_TRUE(facade->SupportsEntityType(std::type_index(typeid(*entity))));
        // The world facade pool keeps exactly the pickups' objects, known by their template's name.
        EXPECT_EQ(prefab->GetName(), c.name);
        const std::span<const std::string_view> pickups = PickupTemplateNames();
        // Compares two yes-or-no answers, so it fails both for a pickup missing from the list and
        // for a listed name that makes no pickup.
        EXPECT_EQ(object.GetComponent<PickupFacade>() != nullptr,
                  std::find(pickups.begin(), pickups.end(), c.name) != pickups.end());
    }
    // This frame lets the atlas arrive and the bodies take their sprites; the next one is the
    // frame that is examined.
    Frame();
    const engine::RenderFrame& frame = Frame();
    // Sixteen of the seventeen bodies show a sprite, and they have to share a single request.
    EXPECT_EQ(AtlasLoads(), 1) << "one atlas load serves every body";
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        engine::Transform* body = BodyOf(*made[i]);
        ASSERT_NE(body, nullptr);
        const engine::DrawItem* drawn = ItemOf(frame, body->GetGameObject());
        ASSERT_NE(drawn, nullptr) << "the body is drawn";
        // The flat shape has no sprite to compare, so being drawn as a mesh is all that is asked
        // of it.
        if (cases[i].sprite == nullptr) {
            EXPECT_EQ(drawn->kind, engine::DrawKind::Mesh);
            continue;
        }
        const auto* renderer = body->GetGameObject().GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->GetSprite(), nullptr) << ::testing::PrintToString(log->Lines());
        EXPECT_EQ(renderer->GetSprite()->name, cases[i].sprite);
        // Compares addresses: the frame has to draw the very sprite the renderer holds, not
        // another of the same name.
        EXPECT_EQ(drawn->sprite, renderer->GetSprite().get());
        EXPECT_GT(renderer->GetSprite()->GetTexture()->Width(), 1) << "the atlas page was decoded";
    }
}

// The world objects' sounds come from the shipped match sound table when their templates are injected.
TEST_F(WorldTemplatesTest, EachWorldObjectsSoundsComeFromTheShippedSoundTable) {
    const std::shared_ptr<app::AudioEventLibrary> events = ShippedMatchSounds();
    // Compared with an empty list and not just tested for emptiness, so that a failure prints the
    // table's errors.
    ASSERT_EQ(events->Errors(), std::vector<std::string>{});
    // Bound before the first template is made, because the facades receive their sounds when they
    // are injected.
    scene.Bind<app::AudioEventLibrary>().AsSingle(events);
    const auto made = [](const char* name) -> engine::GameObject& {
        return engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath(name)));
    };
    auto& portal = *made("Portal").GetComponent<PortalFacade>();
    auto& jumper = *made("Jumper").GetComponent<JumperFacade>();
    auto& point = *made("BombCapturePoint").GetComponent<BombCapturePointFacade>();
    auto& spawner = *made("BombSpawner").GetComponent<BombSpawnerFacade>();
    auto& base = *made("SurvivalBase").GetComponent<SurvivalBaseFacade>();
    Frame();
    // Pairs a slot's name with the facade field it should fill. The fields are held by reference,
    // so the loop reads the facades themselves.
    const struct {
        const char* slot;
        const AudioEventRef& field;
    } cases[] = {
        {"Portal.Enter", portal._portalEnterAudioEvent},
        {"Portal.Exit", portal._portalExitAudioEvent},
        {"Jumper.Hit", jumper._jumperAudioEvent},
        {"CapturePoint.PreExplode", point._preExplodeAudio},
        {"CapturePoint.Explode", point._explodeAudio},
        {"BombSpawner.Ball5Seconds", spawner._ball5SecondsAudio},
        {"BombSpawner.Ball4Seconds", spawner._ball4SecondsAudio},
        {"BombSpawner.Ball3Seconds", spawner._ball3SecondsAudio},
        {"BombSpawner.Ball2Seconds", spawner._ball2SecondsAudio},
        {"BombSpawner.Ball1Seconds", spawner._ball1SecondsAudio},
        {"BombSpawner.BallPrespawn", spawner._ballPrespawnAudio},
        {"SurvivalBase.Alarm", base._alarmSound},
        {"SurvivalBase.Damaged", base._damagedSound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Has to come before the comparison: an unfilled field and a slot without a sound would
        // both be null and would pass as equal.
        ASSERT_NE(c.field, nullptr);
        EXPECT_EQ(c.field, events->Assigned(c.slot));
    }
    // The loop only shows that field and table agree. These two look into the events themselves.
    EXPECT_EQ(point._explodeAudio->Name(), "Explode");
    EXPECT_TRUE(base._alarmSound->_loop) << "the alarm repeats while enemies enter";
}

// The effects the templates carry are drawn when the match calls for them: the fuel cell spawner bursts its
// sparks as a cell comes out; the survival base trails sparks on its way to a new place and leaves a blast
// where it stood, again at each move.
TEST_F(WorldTemplatesTest, TheSpawnersBurstAndTheBasesTrailAndBlastAreDrawnWhenTheMatchCallsForThem) {
    ClientMatch match;
    const auto made = [](const char* name) -> engine::GameObject& {
        return engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath(name)));
    };
    // The particles `system` drew in the next frame, where they are.
    const auto drawn = [this](const engine::ParticleSystem& system) -> std::optional<engine::Bounds> {
        // Each call runs a frame of its own, so asking twice also moves the time on. An object
        // that is not in the frame, or is drawn as something other than particles, gives nothing.
        // The bounds are copied out, so they stay valid after later frames.
        const engine::DrawItem* item = ItemOf(Frame(), system.GetGameObject());
        if (item == nullptr || item->kind != engine::DrawKind::Particles) return std::nullopt;
        return item->bounds;
    };

    auto& spawner = *made("FuelCellSpawner").GetComponent<FuelCellSpawnerFacade>();
    auto& cells = match.Add<game::FuelCellSpawnerEntity>();
    // The facade needs its entity before it is told of the spawn.
    spawner.SetEntity(cells);
    spawner.OnEntitySpawned();
    const engine::ParticleSystem* burst = spawner._emitOnSpawn.Get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetTransform().GetParent(), &spawner.GetTransform());
    Frames(3);
    EXPECT_FALSE(drawn(*burst)) << "no cell yet";
    // Writes the message as the server would, a single double holding the time, and hands it to
    // the entity's own handler, so the burst is set off by the path a real message takes.
    const auto schedule = [&cells](double time) {
        const auto bytes = vireo::test::WrittenBytes([time](vireo::IDataWriter& w) { w.WriteDouble(time); });
        cells.HandleMsgScheduleFuelCellSpawn(*vireo::test::ReaderOver(bytes));
    };
    // The first message only announces a cell for time 10. It is the second, for time 18, that
    // tells the facade that the earlier cell is out.
    schedule(10.0);
    schedule(18.0);  // the first cell came out
    EXPECT_TRUE(drawn(*burst)) << "the cell's burst";

    auto& base = match.Add<game::SurvivalBaseEntity>();
    // Placed before the facade gets the entity, so that the facade starts at the origin and has no
    // way to travel.
    base.SetPosition({0.0f, 0.0f});
    auto& facade = *made("SurvivalBase").GetComponent<SurvivalBaseFacade>();
    facade.SetEntity(base);
    facade.OnEntitySpawned();
    const engine::ParticleSystem* trail = facade._movingParticles.Get();
    const engine::ParticleSystem* blast = facade._spawnBlastParticles.Get();
    ASSERT_TRUE(trail && blast);
    EXPECT_EQ(trail->GetTransform().GetParent(), &facade.GetTransform());
    EXPECT_EQ(blast->GetTransform().GetParent(), &facade.GetTransform());
    Frames(3);
    EXPECT_FALSE(drawn(*trail)) << "a base standing still leaves no trail";
    // The blast's object is switched off while it is not needed, whereas the trail is only asked
    // not to draw.
    EXPECT_FALSE(blast->GetGameObject().ActiveInHierarchy());

    const struct {
        // The second move starts where the first one ended, so it shows that the blast is placed
        // anew and does not stay at its first spot.
        game::Vector2D from, to;
    } moves[] = {{{0.0f, 0.0f}, {12.0f, 6.0f}}, {{12.0f, 6.0f}, {-8.0f, 2.0f}}};
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "to " << move.to.X << "," << move.to.Y);
        // The entity jumps to the new place at once, while the facade takes time to follow; the
        // trail belongs to that time.
        base.SetPosition(move.to);
        Frames(10);
        const std::optional<engine::Bounds> left = drawn(*blast);
        ASSERT_TRUE(left) << "the blast where the base stood";
        // The tolerance allows for the spread of the particles and still tells the old place from
        // the new: the moves cover 12 and 20 units along x, and 6 and 4 along y.
        EXPECT_NEAR(left->center.x, move.from.X, 2.0f);
        EXPECT_NEAR(left->center.y, move.from.Y, 2.0f);
        EXPECT_TRUE(drawn(*trail)) << "the trail on its way";
        // Long enough for the base to arrive and for the last particles of both effects to die
        // away.
        Frames(300);
        EXPECT_FALSE(drawn(*trail)) << "arrived, the trail has gone";
        EXPECT_FALSE(drawn(*blast)) << "and the blast";
    }
}

// The animators the world objects' facades drive take their published controllers, and a parameter the
// facade sets moves the controller to the state that shows it.
TEST_F(WorldTemplatesTest, EachFacadesAnimatorTakesItsPublishedControllerAndAParameterReachesItsState) {
    using Pick = engine::Animator* (*)(engine::GameObject&);
    using Drive = void (*)(engine::Animator&);
    // A row names a template, how to find the animator on its object, what to set on it, and the
    // state this has to lead to. The two functions capture nothing, so plain function pointers can
    // hold them.
    struct Case {
        const char* name;
        Pick animator;
        Drive drive;
        const char* state;
    };
    // The bomb has two animators, one for the countdown number and one for the model, so each gets
    // its own way of being found. The same goes for the bomb spawner below.
    const Pick bombCountdown = [](engine::GameObject& o) {
        return o.GetComponent<BombFacade>()->_countdownAnimator.Get();
    };
    const Pick bombModel = [](engine::GameObject& o) {
        return o.GetComponent<BombFacade>()->_modelAnimator.Get();
    };
    const Pick point = [](engine::GameObject& o) {
        return o.GetComponent<BombCapturePointFacade>()->_animator.Get();
    };
    const Pick spawner = [](engine::GameObject& o) {
        return o.GetComponent<BombSpawnerFacade>()->_animator.Get();
    };
    const Pick spawnerCountdown = [](engine::GameObject& o) {
        return o.GetComponent<BombSpawnerFacade>()->_countdownAnimator.Get();
    };
    const Pick ring = [](engine::GameObject& o) {
        return o.GetComponent<CloakRingFacade>()->_animator.Get();
    };
    const Pick base = [](engine::GameObject& o) {
        return o.GetComponent<SurvivalBaseFacade>()->_animator.Get();
    };
    const Pick portal = [](engine::GameObject& o) { return o.GetComponent<PortalFacade>()->_animator.Get(); };
    const Pick jumper = [](engine::GameObject& o) { return o.GetComponent<JumperFacade>()->_animator.Get(); };
    // The parameter and the state do not always share a name: "SpawnBall" leads to "Holding", and
    // the flag "IsBlueTeam" to "Blue".
    const Case cases[] = {
        {"Portal", portal, [](engine::Animator& a) { a.SetTrigger("ProjectileEnterExit"); },
         "ProjectileEnterExit"},
        {"Portal", portal, [](engine::Animator& a) { a.SetTrigger("PlayerEnter"); }, "PlayerEnter"},
        {"Portal", portal, [](engine::Animator& a) { a.SetTrigger("PlayerExit"); }, "PlayerExit"},
        {"Jumper", jumper, [](engine::Animator& a) { a.SetTrigger("Hit"); }, "Hit"},
        {"Bomb", bombCountdown, [](engine::Animator& a) { a.SetTrigger("Count"); }, "Count"},
        {"Bomb", bombModel, [](engine::Animator& a) { a.SetTrigger("Countdown"); }, "Countdown"},
        {"Bomb", bombModel, [](engine::Animator& a) { a.SetTrigger("Pickup"); }, "Pickup"},
        {"BombCapturePoint", point, [](engine::Animator& a) { a.SetBool("IsBlueTeam", true); }, "Blue"},
        {"BombCapturePoint", point, [](engine::Animator& a) { a.SetTrigger("Score"); }, "Score"},
        {"BombSpawner", spawner, [](engine::Animator& a) { a.SetTrigger("Charge"); }, "Charge"},
        {"BombSpawner", spawner, [](engine::Animator& a) { a.SetTrigger("SpawnBall"); }, "Holding"},
        {"BombSpawner", spawner, [](engine::Animator& a) { a.SetTrigger("BallPickup"); }, "Pickup"},
        {"BombSpawner", spawnerCountdown, [](engine::Animator& a) { a.SetTrigger("Count"); }, "Count"},
        {"CloakRing", ring, [](engine::Animator& a) { a.SetTrigger("Spawn"); }, "Spawn"},
        {"CloakRing", ring, [](engine::Animator& a) { a.SetTrigger("Despawn"); }, "Despawn"},
        {"SurvivalBase", base, [](engine::Animator& a) { a.SetBool("Alarm", true); }, "Alarm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.state);
        // A new object for each row, so that a state reached by an earlier row cannot influence
        // this one.
        engine::GameObject& object =
            engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath(c.name)));
        engine::Animator* animator = c.animator(object);
        ASSERT_NE(animator, nullptr);
        // The controller is loaded like other content and is missing until these frames have
        // passed.
        Frames(2);
        ASSERT_NE(animator->Controller(), nullptr) << ::testing::PrintToString(log->Lines());
        // Noted before the parameter is set, to prove below that the animator really left this
        // state.
        const int rest = animator->GetCurrentStateInfo().nameHash;
        c.drive(*animator);
        // The suite's engine runs no animation system: the animator is stepped by hand.
        animator->Update(FrameTime);
        // After a single step the animator may still be blending. The state it is blending to is
        // then the one the parameter chose, while the current state would still be the old one.
        const engine::AnimatorStateInfo shown =
            animator->IsInTransition() ? animator->GetNextStateInfo() : animator->GetCurrentStateInfo();
        EXPECT_NE(rest, shown.nameHash) << "the state it rests in shows nothing";
        EXPECT_EQ(shown.nameHash, engine::Animator::StringToHash(c.state));
        // Removed at the end of the row, so finished objects do not pile up in the later frames.
        engine::Object::Destroy(object);
    }
    // Asked once after the loop, which covers the controllers of all the rows.
    EXPECT_EQ(Errors("Unable to read the animator controller"), 0);
}

// The bomb's countdown number shows while "Count" plays and is faded out at rest.
TEST_F(WorldTemplatesTest, TheBombsCountdownNumberShowsOnlyWhileItsCountPlays) {
    engine::GameObject& object =
        engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath("Bomb")));
    const auto& facade = *object.GetComponent<BombFacade>();
    ASSERT_NE(facade._countdownText.Get(), nullptr);
    Frames(2);
    // The facade makes its model only after it has been injected, so this would be null without
    // the frames above.
    ASSERT_NE(facade.Model(), nullptr) << "the facade's visual carries the bomb's model";
    const engine::ui::Text& label = *facade._countdownText.Get();
    engine::Animator& counter = *facade._countdownAnimator.Get();
    // One step applies the resting state to the label, so the alpha read next comes from the
    // animation and not from the template.
    counter.Update(FrameTime);
    EXPECT_EQ(label.color.a, 0.0f);
    counter.SetTrigger("Count");
    counter.Update(FrameTime);
    EXPECT_EQ(label.color.a, 1.0f);
    // Sixty steps outlast the count, so the label has to be back at exactly zero alpha.
    for (int i = 0; i < 60; ++i) counter.Update(FrameTime);
    EXPECT_EQ(label.color.a, 0.0f) << "faded out again";
    engine::Object::Destroy(object);
}

// The bomb's model, made by the facade after its injection, plays on the facade's animator over the drawn
// body and answers that body as its renderer; its count swells the body once and lets it settle.
TEST_F(WorldTemplatesTest, TheBombsModelPlaysOnTheFacadesBodyOverItsHighlightAndEachCountSwellsIt) {
    engine::GameObject& object =
        engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath("Bomb")));
    auto& facade = *object.GetComponent<BombFacade>();
    Frames(2);
    // Made by the facade and not part of the template, so it is fetched after the frames and
    // checked before use.
    BombModel* model = facade.Model();
    ASSERT_NE(model, nullptr);
    engine::Transform* body = BodyOf(object);
    ASSERT_NE(body, nullptr);
    // The same renderer by address, so whoever asks the facade for its renderer gets the body that
    // is drawn.
    EXPECT_EQ(facade.Renderer(), body->GetGameObject().GetComponent<engine::SpriteRenderer>())
        << "the camera reads the drawn bomb";
    const BombHighlight* highlight = facade._bombHighlight.Get();
    ASSERT_NE(highlight, nullptr) << "a loose bomb shows the side that last held it";
    ASSERT_NE(highlight->_image.Get(), nullptr);
    // A lower order is drawn first, which puts the highlight behind the bomb.
    EXPECT_LT(highlight->_image->GetSortingOrder(), facade.Renderer()->GetSortingOrder())
        << "under the drawing";
    engine::Animator* animator = model->_animator.Get();
    ASSERT_NE(animator, nullptr);
    // One animator shared by both: a trigger set through the model plays on the animator that the
    // facade holds.
    EXPECT_EQ(animator, facade._modelAnimator.Get());
    ASSERT_NE(animator->Controller(), nullptr);
    // A step before measuring, so that the resting width is one the animation has set and not the
    // template's.
    animator->Update(FrameTime);
    const float rest = body->GetLocalScale().x;

    model->Countdown();
    float widest = rest;
    // Keeps the widest of eight steps, because the peak lies somewhere inside the pulse and a
    // single sample could miss it.
    for (int i = 0; i < 8; ++i) {
        animator->Update(FrameTime);
        widest = std::max(widest, body->GetLocalScale().x);
    }
    // The factor keeps rounding from passing as a swelling: with a resting scale of 1, the widest
    // sample has to exceed 1.15.
    EXPECT_GT(widest, rest * 1.15f) << "the count swells the bomb";
    // The body keeps the pulse's last sampled frame, a step short of its end.
    for (int i = 0; i < 30; ++i) animator->Update(FrameTime);
    EXPECT_NEAR(body->GetLocalScale().x, rest, 0.01f) << "and it settles";
    engine::Object::Destroy(object);
}

TEST_F(WorldTemplatesTest, TheSpriteSourceAnswersEveryRequestOnceAndForgetsAFailedAtlas) {
    // The effects atlas is in the atlas map but its bundle cannot give it.
    content.Assets->assets.erase({"vfx", "Effects"});
    auto source = scene.Get<ISpriteSource>();
    ASSERT_NE(source, nullptr);
    std::vector<std::shared_ptr<engine::Sprite>> answers;
    // Adds each answer to the list, so the length proves that no request was dropped or answered
    // twice, and the index tells which request an answer belongs to.
    auto keep = [&answers](std::shared_ptr<engine::Sprite> sprite) { answers.push_back(std::move(sprite)); };
    source->LoadSprite(WorldAtlas, "Portal", keep);
    source->LoadSprite(WorldAtlas, "NoSuchSprite", keep);
    source->LoadSprite("Effects", "Spark", keep);
    source->LoadSprite("NoSuchAtlas", "Portal", keep);
    Frames(2);
    // Asked after the first round has settled. "Effects" has failed by now and "Jumper" belongs to
    // an atlas that is already here, so the two show how a failure and a success are remembered.
    source->LoadSprite("Effects", "Spark", keep);
    source->LoadSprite(WorldAtlas, "Jumper", keep);
    Frames(2);
    // Four requests in the first round and two in the second.
    ASSERT_EQ(answers.size(), 6u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->name, "Portal");
    // The answers without a sprite: an unknown sprite in a good atlas, the atlas that fails to
    // load, an atlas nobody knows, and the failing one asked for a second time.
    for (std::size_t none : {1u, 2u, 3u, 4u}) EXPECT_EQ(answers[none], nullptr) << none;
    ASSERT_NE(answers[5], nullptr);
    EXPECT_EQ(answers[5]->GetTexture(), answers[0]->GetTexture()) << "one decoded page for the atlas";
    // One request for the world atlas and two for "Effects". "NoSuchAtlas" adds none, because
    // there is no entry in the atlas map to load it from.
    EXPECT_EQ(AtlasLoads(), 3) << "the kept atlas is not loaded again; the failed one is asked for again";
    EXPECT_EQ(Errors("Sprite atlas was null for Effects"), 2);
    EXPECT_EQ(Errors("Sprite atlas was null for NoSuchAtlas"), 1);
}

// Published content is drawn whole or not at all: one unreadable record refuses its atlas, and the log
// names the record.
TEST_F(WorldTemplatesTest, AnAtlasWithOneUnreadableSpriteRecordIsRefusedAndTheLogSaysWhich) {
    // A reference into the stored content, so that the change made below is what the scene will
    // load.
    app::BundleAsset& atlas = content.Assets->assets.at({"arenas_common", WorldAtlas});
    // The atlas asset is itself a small bundle, with its sprite records as entries, so it can be
    // unpacked and packed again.
    const std::optional<app::AssetBundleReader> inner = app::AssetBundleReader::Open(atlas.Bytes);
    ASSERT_TRUE(inner);
    app::AssetBundleWriter writer;
    // Copies the entries with their names and types unchanged. Only the "Jumper" record is
    // replaced, by an empty object that can be parsed but has none of its fields.
    for (const app::AssetBundleReader::Entry& entry : inner->Entries())
        writer.Add(
            {entry.Name, entry.Type, entry.Name == "Jumper" ? std::string("{}") : *inner->Read(entry)});
    // Swapped in only after the last entry has been read, since the reader was opened over the old
    // bytes.
    atlas.Bytes = writer.Finish();
    auto source = scene.Get<ISpriteSource>();
    ASSERT_NE(source, nullptr);
    int answers = 0;
    // Asks for "Portal", whose own record is untouched: the answer is still null, because the
    // broken record refuses the atlas as a whole.
    source->LoadSprite(WorldAtlas, "Portal", [&answers](std::shared_ptr<engine::Sprite> sprite) {
        ++answers;
        EXPECT_EQ(sprite, nullptr) << "no atlas is drawn in part";
    });
    Frames(2);
    EXPECT_EQ(answers, 1);
    // The message has to name the atlas and the guilty record, so that the broken entry can be
    // found from the log alone.
    EXPECT_EQ(Errors(std::string("Sprite atlas was null for ") + WorldAtlas + " (sprite atlas " + WorldAtlas +
                     ": the record of sprite Jumper is not"),
              1)
        << ::testing::PrintToString(log->Lines());
}

TEST_F(WorldTemplatesTest, ABodyGoneBeforeItsAtlasArrivesIsLeftAlone) {
    engine::GameObject& object =
        engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath("Portal")));
    // Destroyed before a frame has run, so the body has asked for its atlas but cannot have
    // received it yet.
    engine::Object::Destroy(object);
    Frames(3);
    // The atlas was requested all the same, so its answer arrived for a body that was gone.
    // Reaching this line shows that the answer touched nothing.
    EXPECT_EQ(AtlasLoads(), 1);
}

// The pickups of the scene read the published catalogue: a pickup the local player takes sounds its own
// grab sound; a weapon model is asked for only for a weapon with a record.
TEST_F(WorldTemplatesTest, PickupsTakeTheirRecordsFromThePublishedCatalogue) {
    PublishedContent records = PublishedRecords();
    const std::shared_ptr<app::IVisualDataService> visuals = PickupCatalogue(records);
    ASSERT_TRUE(visuals);
    const app::PickupVisualData* health = visuals->GetPickup(static_cast<int>(game::SpawnItemType::Health));
    ASSERT_NE(health, nullptr);
    // Equal addresses: the scene hands out the catalogue that was read, not a copy of its records.
    EXPECT_EQ(health, records.Visuals->GetPickup(static_cast<int>(game::SpawnItemType::Health)));

    auto heard = std::make_shared<skyrend::test::RecordingSounds>();
    auto despawned = std::make_shared<online::PickupDespawnedSignal>();
    // The service is built before the signal fires, since it can only hear what is sent after
    // that.
    PickupService service(log, despawned, std::make_shared<online::PickupSpawnedSignal>(), heard, visuals);
    game::PlayerEntity taker;
    // The place 1,2 has to come back in the recorded line, which shows that the sound is played
    // where the pickup was taken.
    despawned->Fire({&taker, game::SpawnItemType::Health, true, {1.0f, 2.0f}, 0});
    ASSERT_TRUE(health->PickupGrabbed());
    EXPECT_EQ(heard->Lines(),
              std::vector<std::string>{"play " + health->PickupGrabbed()->_name + " at 1,2 local"});

    engine::GameObject& pickup = engine::GameObject::Create("Pickup");
    auto& visual = pickup.AddComponent<PickupVisualController>();
    // No weapon has the id -5. With no record found, no model is requested, so the two services
    // passed as null are not needed.
    visual.SetVisualID(game::SpawnItemType::Weapon, -5, visuals, nullptr, nullptr);
    Frames(3);
    EXPECT_EQ(visual.WeaponModel(), nullptr) << "no record, no model asked for";
    EXPECT_EQ(Errors("Unable to load LR prefab"), 0);
}

// A scheduled pickup of each kind with a record shows the preview its published record names where it is
// to spawn: the preview's template loads, its pool's copy stands there drawing the kind's preview sprite,
// and nothing is logged on the way.
TEST_F(WorldTemplatesTest, EachScheduledPickupShowsItsPublishedPreviewWhereItIsToSpawn) {
    PublishedContent records = PublishedRecords();
    const std::shared_ptr<app::IVisualDataService> visuals = PickupCatalogue(records);
    auto scheduled = std::make_shared<online::PickupSpawnScheduledSignal>();
    PickupVisualService previews;
    previews.PickupSpawnScheduled = scheduled;
    previews.PickupSpawnsCancelled = std::make_shared<online::PickupSpawnsCancelledSignal>();
    previews.VisualDataService = visuals;
    previews.Logger = log;
    // The clock stands still at 100, the earlier of the two times given to each schedule below, so
    // however many frames run, the moment at 110 does not come and the previews stay up.
    previews.Clock = [] { return 100.0; };
    // Called once all the fields are set, and before the first schedule is fired, so that the
    // service is listening by then.
    previews.Initialize();

    using game::SpawnItemType;
    const struct {
        SpawnItemType type;
        const char* sprite;
    } kinds[] = {{SpawnItemType::Health, "PickupPreview_Health"},
                 {SpawnItemType::Shields, "PickupPreview_Shields"},
                 {SpawnItemType::DoubleDamage, "PickupPreview_DoubleDamage"},
                 {SpawnItemType::Invisibility, "PickupPreview_Invisibility"},
                 {SpawnItemType::PerkCharge, "PickupPreview_PerkCharge"},
                 {SpawnItemType::FuelCell, "PickupPreview_FuelCell"},
                 {SpawnItemType::Weapon, "PickupPreview_Weapon"},
                 {SpawnItemType::Upgrade, "PickupPreview_Upgrade"}};
    // Gives each kind its own place, from x = -8 for the first to 7 * 2 - 8 = 6 for the eighth, so
    // a preview shown for the wrong kind is caught by its position.
    const auto at = [](std::size_t i) { return game::Vector2D{static_cast<float>(i) * 2.0f - 8.0f, 3.0f}; };
    for (std::size_t i = 0; i < std::size(kinds); ++i) scheduled->Fire(kinds[i].type, at(i), 100.0, 110.0);
    Frames(4);  // the templates, then the bodies' atlas
    const engine::RenderFrame& frame = Frame();
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i].sprite);
        // The depot keeps its pools by the number of the item type. A missing pool means that the
        // preview's template did not load, which is why the log is printed here.
        const auto pool = previews.Depot().Depot().find(static_cast<std::int32_t>(kinds[i].type));
        ASSERT_NE(pool, previews.Depot().Depot().end()) << ::testing::PrintToString(log->Lines());
        // A pool also holds objects that are not in use, so only an active one counts as the
        // preview being shown.
        ScheduledPickupObject* shown = nullptr;
        for (ScheduledPickupObject* preview : pool->second->Objects())
            if (preview != nullptr && preview->Active()) shown = preview;
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->GetTransform().GetPosition().x, at(i).X);
        EXPECT_FLOAT_EQ(shown->GetTransform().GetPosition().y, at(i).Y);
        // The field has a more general type. The cast gives null if the preview is drawn by
        // anything but a sprite renderer, and the next line catches that.
        const auto* renderer = dynamic_cast<const engine::SpriteRenderer*>(shown->_previewRenderer.Get());
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->GetSprite(), nullptr);
        EXPECT_EQ(renderer->GetSprite()->name, kinds[i].sprite);
        const engine::DrawItem* drawn = ItemOf(frame, renderer->GetGameObject());
        ASSERT_NE(drawn, nullptr) << "the preview is drawn";
        EXPECT_EQ(drawn->sprite, renderer->GetSprite().get());
    }
    // Information and lower levels may appear; a warning or worse fails the test and prints its
    // text.
    for (const auto& entry : log->Entries()) EXPECT_LT(entry.Level, zarvo::LogLevel::Warning) << entry.Text;
    previews.Dispose();
}

// Every weapon's projectile record names a view asset of the published bundles, and a recipe under that
// asset's name makes a projectile facade drawing the sprite the asset names, with its trail.
TEST_F(WorldTemplatesTest, EveryWeaponsProjectileViewIsPublishedAndMakesAFacadeWithItsSprite) {
    RegisterProjectileTemplates();
    // Kept in a variable because it is used twice: to build the records and to walk the weapons,
    // so both speak of the same ids.
    std::shared_ptr<data::DataService> data = game::ServerContent::LoadStaticData(SKYREND_CONTENT_DIR, log);
    PublishedContent records{PublishedContent::Recorded{}, log, data};
    records.Visuals->LoadVisualDatas();
    Frames(3);
    // The sprite source is the one service filled in here, which is enough to make the facade draw
    // its body.
    auto services = std::make_shared<ProjectileFacadeServices>();
    services->Sprites = scene.Get<ISpriteSource>();
    int checked = 0;
    const data::RowListView<data::Weapon> weapons = data->Weapons();
    ASSERT_TRUE(weapons);
    for (const std::shared_ptr<data::Weapon>& weapon : *weapons) {
        SCOPED_TRACE(weapon->ID);
        const app::ProjectileVisualData* projectile = records.Visuals->GetProjectile(weapon->ID);
        ASSERT_NE(projectile, nullptr);
        const app::AssetReference& view = projectile->InGamePrefab();
        // Looked up by bundle and asset name together, as the content is keyed by the pair.
        const auto published = content.Assets->assets.find({view.AssetBundle(), view.AssetName()});
        ASSERT_NE(published, content.Assets->assets.end()) << view.ToString();
        const engine::Prefab* prefab = engine::Resources::LoadPrefab(view.AssetName());
        ASSERT_NE(prefab, nullptr);
        // Counts before it compares, so weapons one to three go on to be drawn and from the fourth
        // on the loop moves to the next weapon.
        if (++checked > 3) continue;  // a few are drawn; every one is published and registered
        engine::GameObject& object = engine::Object::Instantiate(*prefab);
        auto* facade = object.GetComponent<ProjectileFacade>();
        ASSERT_NE(facade, nullptr);
        EXPECT_FALSE(facade->_trailRenderer.empty());
        // The services go in before Initialize, which needs the sprite source to ask for the
        // body's sprite.
        facade->Inject(services);
        facade->Initialize();
        Frames(2);
        // Null unless the projectile is drawn by a sprite renderer, so this also checks the kind
        // of body.
        const auto* body = dynamic_cast<engine::SpriteRenderer*>(facade->_projectileRenderer);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->GetSprite(), nullptr);
        // The expected name is read from the published asset, so new art needs no change here.
        EXPECT_EQ(body->GetSprite()->name,
                  nlohmann::json::parse(published->second.Bytes).at("Sprite").get<std::string>());
        facade->Dispose();
    }
    // The loop proves that the views in use have a recipe. The equal count adds that no recipe is
    // left over for a view that is not published.
    EXPECT_EQ(ProjectileViewNames().size(), static_cast<std::size_t>(std::count_if(
                                                content.Assets->assets.begin(), content.Assets->assets.end(),
                                                [](const auto& entry) {
                                                    // The first part of the key is the bundle, so only
                                                    // the prefabs of this one bundle are counted.
                                                    return entry.second.Type == "Prefab" &&
                                                           entry.first.first == "weapons_shared";
                                                })))
        << "a recipe for every published view, and no more";
}

// The trail and the muzzle lightning each weapon's record names are published in their bundle and
// registered as a recipe of their kind; the weapon types draw the trail of their shots: bullets a tracer
// (but the sniper rifle whose shots leave none), the beam rifle a beam and a bolt, the flamethrower a flame,
// the shotguns a fading line, the swarm gun a stream of darts; the lightning drone's weapon a bolt.
TEST_F(WorldTemplatesTest, EveryWeaponsTrailAndMuzzleLightningIsPublishedAsARecipeOfItsKind) {
    RegisterWeaponEffectTemplates();
    std::shared_ptr<data::DataService> data = game::ServerContent::LoadStaticData(SKYREND_CONTENT_DIR, log);
    PublishedContent records{PublishedContent::Recorded{}, log, data};
    records.Visuals->LoadVisualDatas();
    Frames(3);
    // For each template name, a test that tells whether a copy is of the right kind. A name
    // without an entry here fails in the loop below.
    const std::map<std::string_view, bool (*)(engine::GameObject&)> kinds{
        {TracerTrailTemplate,
         [](engine::GameObject& o) { return o.GetComponent<BulletTracerTrail>() != nullptr; }},
        {LightningTrailTemplate,
         [](engine::GameObject& o) { return o.GetComponent<LightningTrail>() != nullptr; }},
        {FlameTrailTemplate,
         [](engine::GameObject& o) { return o.GetComponent<FlameThrowerTrail>() != nullptr; }},
        {FragmentTrailTemplate,
         [](engine::GameObject& o) {
             // The component alone is not enough: without its renderer the line would have nothing
             // to draw with.
             const auto* line = o.GetComponent<FragmentTrail>();
             return line != nullptr && line->_trailRenderer != nullptr;
         }},
        {GeneratorTrailTemplate,
         [](engine::GameObject& o) {
             // The last condition keeps the two streams apart, so a flame's template cannot pass
             // for the stream of darts.
             const auto* stream = o.GetComponent<GeneratorTrail>();
             return stream != nullptr && stream->_particleSystem != nullptr &&
                    o.GetComponent<FlameThrowerTrail>() == nullptr;
         }},
        {MuzzleLightningTemplate,
         [](engine::GameObject& o) {
             const auto* bolt = o.GetComponent<LightningBolt>();
             return bolt != nullptr && bolt->ribbon != nullptr;
         }},
    };
    // For each weapon type, the names of its trail and its muzzle lightning, in that order.
    // Weapons of the same type write to the same entry, so the last one read stays.
    std::map<std::string, std::pair<std::string, std::string>> byType;
    std::string droneBolt;
    const data::RowListView<data::Weapon> weapons = data->Weapons();
    ASSERT_TRUE(weapons);
    for (const std::shared_ptr<data::Weapon>& weapon : *weapons) {
        SCOPED_TRACE(weapon->ID);
        const app::WeaponVisualData* record = records.Visuals->GetWeapon(weapon->ID);
        ASSERT_NE(record, nullptr);
        std::pair<std::string, std::string> drawn;
        // Goes over the two references of the record with the same checks, each paired with the
        // string that receives its name.
        for (const auto& [reference, name] : {std::pair{&record->ProjectileTrail(), &drawn.first},
                                              std::pair{&record->MuzzleLightning(), &drawn.second}}) {
            // A weapon may name no effect. Its string then stays empty, which is what the table at
            // the end expects for "Phantom".
            if (!reference->IsValid(true)) continue;
            *name = reference->AssetName();
            const auto published =
                content.Assets->assets.find({reference->AssetBundle(), reference->AssetName()});
            ASSERT_NE(published, content.Assets->assets.end()) << reference->ToString();
            EXPECT_EQ(published->second.Type, "Prefab");
            const engine::Prefab* prefab = engine::Resources::LoadPrefab(reference->AssetName());
            ASSERT_NE(prefab, nullptr) << reference->AssetName();
            const auto kind = kinds.find(reference->AssetName());
            ASSERT_NE(kind, kinds.end()) << reference->AssetName();
            // Made only to be looked at: the prefab could exist under the right name and still
            // make the wrong kind of object.
            engine::GameObject& copy = engine::Object::Instantiate(*prefab);
            EXPECT_TRUE(kind->second(copy)) << reference->AssetName();
            engine::Object::Destroy(copy);
        }
        // A weapon without a type is left out. The type's name is cut after its last dot, so
        // "A.Typhoon" becomes "Typhoon"; a name without a dot is kept whole, because npos + 1
        // wraps round to 0.
        if (weapon->WeaponType)
            byType[weapon->WeaponType->Name.substr(weapon->WeaponType->Name.rfind('.') + 1)] = drawn;
        // Picked by the end of the weapon's name and kept apart from the table, which goes by
        // weapon type.
        if (weapon->Name.ends_with(".DroneLightning")) droneBolt = drawn.second;
    }
    EXPECT_EQ(droneBolt, MuzzleLightningTemplate);
    // First the trail, then the muzzle lightning; an empty string means none. "Quantum" is the one
    // type here with both.
    const std::map<std::string, std::pair<std::string, std::string>> expected{
        {"Typhoon", {std::string(TracerTrailTemplate), ""}},
        {"Longclaw", {std::string(TracerTrailTemplate), ""}},
        {"Phantom", {"", ""}},
        {"Ironbark", {"", ""}},
        {"Quantum", {std::string(LightningTrailTemplate), std::string(MuzzleLightningTemplate)}},
        {"Wildfyre", {std::string(FlameTrailTemplate), ""}},
        {"Tremor", {std::string(FragmentTrailTemplate), ""}},
        {"Marauder", {std::string(FragmentTrailTemplate), ""}},
        {"Locust", {std::string(GeneratorTrailTemplate), ""}},
    };
    for (const auto& [type, effects] : expected) EXPECT_EQ(byType[type], effects) << type;
}

// The jetpack-death weapon's view carries the joint a dying pilot hangs on, its anchor in the game's physics
// world, linked to nothing; no other view carries one.
TEST_F(WorldTemplatesTest, OnlyTheJetpackDeathsProjectileViewCarriesThePilotsJoint) {
    engine::PhysicsWorld world;
    // Set before any view is made, because the joint's anchor is created in whichever world is
    // current at that moment.
    effects::SetGamePhysics(&world);
    RegisterProjectileTemplates();
    const std::string jetpackDeath = JetpackDeathViewName();
    EXPECT_EQ(jetpackDeath, "ProjectileView_JetpackDeath");
    int carriers = 0;
    for (const std::string& name : ProjectileViewNames()) {
        SCOPED_TRACE(name);
        const engine::Prefab* prefab = engine::Resources::LoadPrefab(name);
        ASSERT_NE(prefab, nullptr);
        engine::GameObject& object = engine::Object::Instantiate(*prefab);
        const auto* link = object.GetComponent<effects::JetpackDeath>();
        // Checks both directions: the jetpack death's view without a joint fails, and so does any
        // other view with one.
        EXPECT_EQ(link != nullptr, name == jetpackDeath);
        if (link != nullptr) {
            ++carriers;
            ASSERT_NE(link->Joint(), nullptr);
            // The view comes with a free joint; it holds a pilot only once something links one to
            // it.
            EXPECT_FALSE(link->Joint()->Connected());
        }
        // Destroyed on the spot, since this test runs no frames in which a delayed destruction
        // could take place. The count of bodies below depends on it.
        engine::Object::DestroyImmediate(object);
    }
    // Also fails if the jetpack death's name is not in the list at all, which the comparison
    // inside the loop would not notice.
    EXPECT_EQ(carriers, 1);
    // The anchors have to leave the world together with their views.
    EXPECT_EQ(world.BodyCount(), 0u);
    // The world is a local variable, so the shared pointer to it is cleared before it goes out of
    // scope and cannot mislead a later test.
    effects::SetGamePhysics(nullptr);
}

}  // namespace
}  // namespace skyrend::presentation::test
