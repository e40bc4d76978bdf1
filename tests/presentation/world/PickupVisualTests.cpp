/*
 * Tests the look of a pickup in two halves. The first builds a PickupVisualController by hand and
 * follows its spawn and despawn effects and the weapon model it loads, pairing each load with its
 * release in the catalogue's call list. The second drives PickupVisualService through its schedule
 * and cancel signals and watches the pools of preview objects it fills. In both, loads stay open
 * until the test answers them, so a test decides whether a model or template comes early, late or
 * not at all. Time moves only by engine frames or by a clock the test sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/PickupVisualController.h"
#include "presentation/world/PickupVisualService.h"
#include "presentation/world/PickupVisualServiceInstaller.h"
#include "support/FakeVisualData.h"
#include "support/NullVireoService.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
namespace {

using game::SpawnItemType;
using Trace = std::vector<std::string>;

using skyrend::test::FakeVisualData;

// The catalogue with the records of the weapons 5, 6 and 12 (not 99), whose model loads the test answers in
// the order they were asked for.
struct ModelCatalogue {
    // No record is added under this id, so asking for it must start no load.
    static constexpr std::int32_t UnknownWeapon = 99;

    std::shared_ptr<FakeVisualData> Visuals = std::make_shared<FakeVisualData>();
    // Index in Visuals->Loads of the next load to answer. DeliverModel and NeverAnswer both move
    // it on by one, which keeps the answers in the order of the requests.
    std::size_t Answered = 0;

    ModelCatalogue() {
        for (int id : {5, 6, 12}) Visuals->Add(Visuals->Weapons, id);
    }
    // Loads grows with each request, Answered with each reply: two requests and one reply give 1 <
    // 2, so one is still open.
    bool Waiting() const { return Answered < Visuals->Loads.size(); }
    // Answers the oldest load still waiting with a fresh model.
    engine::GameObject& DeliverModel() {
        static const engine::Prefab weapon("Weapon", [](engine::GameObject&) {});
        // The load's index is passed on unchecked, so call this only while Waiting() holds.
        return Visuals->ArriveCopy(Answered++, weapon);
    }
    // The oldest load still waiting never arrives (the catalogue logged why).
    void NeverAnswer() { Visuals->NeverAnswer(Answered++); }
    const Trace& Calls() const { return Visuals->Calls; }
};

// A pickup visual as its template builds it, under a facade object.
struct PickupParts {
    // These are plain pointers that own nothing. Once something may have been destroyed, the tests
    // ask an ObjectRef instead of following them.
    engine::GameObject* Facade = nullptr;
    PickupVisualController* Visual = nullptr;
    engine::GameObject* Model = nullptr;
    engine::GameObject* SpawnParticles = nullptr;
    engine::GameObject* DespawnParticles = nullptr;
    engine::GameObject* Slot = nullptr;
};

class PickupVisualTest : public ::testing::Test {
protected:
    // A quarter has an exact binary form, so the sums in Advance carry no rounding error and a
    // limit of 1 s is met on the fourth frame exactly.
    static constexpr float Step = 0.25f;

    // The global logger gets a raw pointer, so TearDown has to take it away again before the
    // fixture's log is destroyed.
    void SetUp() override { zarvo::GlobalLogger::Set(_log.get()); }
    void TearDown() override { zarvo::GlobalLogger::ClearIfCurrent(_log.get()); }

    PickupParts MakePickup() {
        PickupParts parts;
        // The facade is an object of its own above the visual, so a test can destroy it and see
        // whether the visual goes along.
        parts.Facade = &engine::GameObject::Create("PickupFacade");
        // The builder fills parts by reference while Instantiate runs below. That is sound only
        // because the prefab is a local that is not used after this method returns.
        const engine::Prefab prefab("PickupVisual", [&parts](engine::GameObject& root) {
            auto child = [&root](const char* name) {
                engine::GameObject& object = engine::GameObject::Create(name);
                object.GetTransform().SetParent(&root.GetTransform(), false);
                return &object;
            };
            parts.Model = child("Model");
            parts.SpawnParticles = child("Spawn");
            parts.DespawnParticles = child("Despawn");
            parts.Slot = child("Slot");
            engine::GameObject* glow = child("Glow");
            parts.Visual = &root.AddComponent<PickupVisualController>();
            // The references are set inside the builder, so they are all in place before a test
            // can call the visual.
            parts.Visual->_pickupActive = parts.Model;
            parts.Visual->_spawnParticles = &parts.SpawnParticles->AddComponent<engine::ParticleSystem>();
            parts.Visual->_despawnParticles = &parts.DespawnParticles->AddComponent<engine::ParticleSystem>();
            parts.Visual->_glowEffect = &glow->AddComponent<engine::ParticleSystem>();
            parts.Visual->_weaponSlot = parts.Slot;
        });
        engine::Object::Instantiate(prefab, &parts.Facade->GetTransform());
        return parts;
    }

    void Advance(float seconds) {
        // Runs whole steps and rounds up: 0.75 takes three frames, and 0.6 would take three as
        // well.
        for (float t = 0.0f; t < seconds; t += Step) _engine.Frame(Step);
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the log and
    // the catalogue below.
    TrailFixture _engine;
    std::shared_ptr<skyrend::test::RecordingLog> _log = std::make_shared<skyrend::test::RecordingLog>();
    ModelCatalogue _models;
};

TEST_F(PickupVisualTest, AFreshPickupShowsItsModelAfterTheSpawnParticlesADroppedOneAtOnce) {
    // Both pickups live in the same engine at the same time, so the flag given to PlaySpawnEffect
    // is the only difference between them.
    PickupParts fresh = MakePickup();
    PickupParts dropped = MakePickup();
    fresh.Visual->PlaySpawnEffect(false);
    dropped.Visual->PlaySpawnEffect(true);
    EXPECT_FALSE(fresh.Model->ActiveSelf());
    EXPECT_TRUE(fresh.SpawnParticles->ActiveSelf());
    EXPECT_TRUE(fresh.Visual->WaitingToSpawn());
    EXPECT_TRUE(dropped.Model->ActiveSelf());
    EXPECT_FALSE(dropped.SpawnParticles->ActiveSelf());
    EXPECT_FALSE(dropped.Visual->WaitingToSpawn());

    // Three frames reach 0.75 s and the model is still hidden; the fourth reaches 1.0 s and shows
    // it. The model is therefore due when the delay is reached, not one frame later.
    Advance(0.75f);
    EXPECT_FALSE(fresh.Model->ActiveSelf()) << "0.75 s of the 1 s spawn delay";
    Advance(0.25f);
    EXPECT_TRUE(fresh.Model->ActiveSelf());
    EXPECT_FALSE(fresh.Visual->WaitingToSpawn());
}

TEST_F(PickupVisualTest, TheDespawnEffectOutlivesTheFacadeAndGivesTheWeaponModelBack) {
    PickupParts pickup = MakePickup();
    pickup.Visual->PlaySpawnEffect(true);
    pickup.Visual->SetVisualID(SpawnItemType::Weapon, 12, _models.Visuals, nullptr, nullptr);
    engine::GameObject* weapon = &_models.DeliverModel();
    EXPECT_EQ(weapon->GetTransform().GetParent(), &pickup.Slot->GetTransform());
    EXPECT_EQ(pickup.Visual->WeaponModel(), weapon);
    // A raw pointer cannot tell that its object is gone, while the reference turns false, which
    // the last checks rely on.
    const engine::ObjectRef<engine::GameObject> weaponRef = weapon;

    // The effect has to start before the facade is destroyed. Afterwards the visual has no parent,
    // so it lives on by itself to finish its particles.
    pickup.Visual->PlayDespawnEffect();
    engine::Object::Destroy(*pickup.Facade);
    EXPECT_EQ(pickup.Visual->GetTransform().GetParent(), nullptr);
    EXPECT_FALSE(pickup.Model->ActiveSelf());
    EXPECT_TRUE(pickup.DespawnParticles->ActiveSelf());
    const engine::ObjectRef<PickupVisualController> visual = pickup.Visual;
    // Seven frames make 1.75 s and the visual is still there, with the weapon not yet released.
    // Two more make 2.25 s, and by then the visual, the model and the catalogue's hold on it have
    // all gone.
    Advance(1.75f);
    ASSERT_TRUE(visual) << "still playing the despawn";
    EXPECT_EQ(_models.Calls(), (Trace{"load WeaponInGame 12"}));
    Advance(0.5f);
    EXPECT_FALSE(visual);
    EXPECT_FALSE(weaponRef) << "the model went with its visual";
    EXPECT_EQ(_models.Calls(), (Trace{"load WeaponInGame 12", "release WeaponInGame 12"}));
}

TEST_F(PickupVisualTest, EveryWeaponModelLoadIsPairedWithItsRelease) {
    const struct {
        const char* name;
        // The catalogue comes in twice: as the ModelCatalogue that answers the loads, and as the
        // shared pointer SetVisualID takes.
        std::function<void(PickupParts&, ModelCatalogue&, std::shared_ptr<FakeVisualData>)> run;
        Trace calls;
    } cases[] = {
        {"the visual is destroyed with its scene",
         [](PickupParts& p, ModelCatalogue& v, auto visuals) {
             p.Visual->SetVisualID(SpawnItemType::Weapon, 5, visuals, nullptr, nullptr);
             v.DeliverModel();
             engine::Object::Destroy(*p.Facade);
         },
         {"load WeaponInGame 5", "release WeaponInGame 5"}},
        {"the model arrives after the visual has gone",
         [](PickupParts& p, ModelCatalogue&, auto visuals) {
             p.Visual->SetVisualID(SpawnItemType::Weapon, 5, visuals, nullptr, nullptr);
             // The load is still open here. The loop after the run delivers its model, which must
             // be released although no visual is left to show it.
             engine::Object::Destroy(*p.Facade);
         },
         {"load WeaponInGame 5", "release WeaponInGame 5"}},
        {"a second weapon replaces the first",
         [](PickupParts& p, ModelCatalogue& v, auto visuals) {
             p.Visual->SetVisualID(SpawnItemType::Weapon, 5, visuals, nullptr, nullptr);
             v.DeliverModel();
             // In the expected trace the release of 5 stands before the load of 6: the old model
             // is given back first, not when the new one arrives.
             p.Visual->SetVisualID(SpawnItemType::Weapon, 6, visuals, nullptr, nullptr);
             v.DeliverModel();
             engine::Object::Destroy(*p.Facade);
         },
         {"load WeaponInGame 5", "release WeaponInGame 5", "load WeaponInGame 6", "release WeaponInGame 6"}},
        {"the model never arrives: nothing to give back",
         [](PickupParts& p, ModelCatalogue& v, auto visuals) {
             p.Visual->SetVisualID(SpawnItemType::Weapon, 5, visuals, nullptr, nullptr);
             // This counts the load as answered, so the loop after the run does not deliver a
             // model for it. With no model handed out, a release would be one too many.
             v.NeverAnswer();
             engine::Object::Destroy(*p.Facade);
         },
         {"load WeaponInGame 5"}},
        {"a weapon without a visual record",
         [](PickupParts& p, ModelCatalogue&, auto visuals) {
             p.Visual->SetVisualID(SpawnItemType::Weapon, ModelCatalogue::UnknownWeapon, visuals, nullptr,
                                   nullptr);
             engine::Object::Destroy(*p.Facade);
         },
         {}},
        {"not a weapon pickup",
         [](PickupParts& p, ModelCatalogue&, auto visuals) {
             // Weapon 5 does have a record, so the kind of the pickup alone must keep the load
             // from starting.
             p.Visual->SetVisualID(SpawnItemType::Health, 5, visuals, nullptr, nullptr);
             engine::Object::Destroy(*p.Facade);
         },
         {}},
    };
    for (const auto& c : cases) {
        // A fresh catalogue for each case starts with no calls and no answers, so the traces
        // cannot run into each other. The fixture's own _models is not used here.
        ModelCatalogue models;
        PickupParts pickup = MakePickup();
        c.run(pickup, models, models.Visuals);
        // The frame comes after the destroy and before the late deliveries, so those models arrive
        // when the visual has gone.
        _engine.Frame(Step);
        // A model still on its way arrives now and goes straight back.
        while (models.Waiting()) models.DeliverModel();
        EXPECT_EQ(models.Calls(), c.calls) << c.name;
    }
}

// ---- scheduled previews ----

class PickupPreviewTest : public ::testing::Test {
protected:
    PickupPreviewTest() {
        // Every kind the tests schedule has a record but the shields.
        for (SpawnItemType kind : {SpawnItemType::Health, SpawnItemType::FuelCell, SpawnItemType::Weapon})
            _visuals->Add(_visuals->Pickups, static_cast<int>(kind));
        // The service gets all its collaborators as fields, so they have to be set before
        // Initialize.
        _service.PickupSpawnScheduled = _scheduled;
        _service.PickupSpawnsCancelled = _cancelled;
        _service.VisualDataService = _visuals;
        _service.Logger = _log;
        // The function reads _now at each call, so a test moves the service's time by plain
        // assignment, without waiting.
        _service.Clock = [this] { return _now; };
        _service.Initialize();
    }
    // The body runs before any member is destroyed. One test has already disposed the service by
    // then, so Dispose must bear a second call.
    ~PickupPreviewTest() override { _service.Dispose(); }

    // Gives an empty list for a kind that has no pool yet, and skips null entries. The pointers
    // are borrowed from the pool, and a released preview drops out of the next call's list.
    std::vector<ScheduledPickupObject*> Active(SpawnItemType type) const {
        std::vector<ScheduledPickupObject*> active;
        const auto& depot = _service.Depot().Depot();
        const auto it = depot.find(static_cast<std::int32_t>(type));
        if (it == depot.end()) return active;
        for (ScheduledPickupObject* preview : it->second->Objects())
            if (preview != nullptr && preview->Active()) active.push_back(preview);
        return active;
    }
    // Counts all copies in the pool, shown or idle: with one of two previews showing it still
    // gives 2. A kind without a pool counts as 0.
    int PoolSize(SpawnItemType type) const {
        const auto& depot = _service.Depot().Depot();
        const auto it = depot.find(static_cast<std::int32_t>(type));
        return it == depot.end() ? 0 : it->second->Available();
    }
    static float Wipe(const ScheduledPickupObject& preview) {
        engine::MaterialPropertyBlock block;
        preview._previewRenderer->GetPropertyBlock(block);
        // Gives NAN when the block holds no such float. NaN fails every near or equal comparison,
        // so a wipe that was never written cannot pass for a real value.
        return engine::AsFloat(block.Sheet().Find("_Wipe")).value_or(NAN);
    }
    // Answers the oldest template load; a load not yet fully in stays waiting for its final call.
    void Deliver(bool fullyLoaded, const engine::Prefab& preview) {
        // The index is taken before the counter moves. After a partial answer the counter stays,
        // so the next Deliver goes to the same load again.
        const std::size_t load = _answered;
        if (fullyLoaded) ++_answered;
        _visuals->ArrivePrefab(load, preview, fullyLoaded);
    }
    // Lists what was asked for, not what was found: a kind without a record appears here but adds
    // nothing to Loads.
    std::vector<std::string> PreviewLoads() const { return _visuals->CallsStarting("load Pickup"); }

    TrailFixture _engine;
    // Equal to the start time of most schedules below, so those previews begin with their full
    // length ahead.
    double _now = 100.0;
    const engine::Prefab _preview{"HealthPreview", [](engine::GameObject& root) {
                                      auto& preview = root.AddComponent<ScheduledPickupObject>();
                                      preview._previewRenderer = &root.AddComponent<engine::SpriteRenderer>();
                                  }};
    std::shared_ptr<online::PickupSpawnScheduledSignal> _scheduled =
        std::make_shared<online::PickupSpawnScheduledSignal>();
    std::shared_ptr<online::PickupSpawnsCancelledSignal> _cancelled =
        std::make_shared<online::PickupSpawnsCancelledSignal>();
    std::shared_ptr<FakeVisualData> _visuals = std::make_shared<FakeVisualData>();
    std::size_t _answered = 0;
    std::shared_ptr<skyrend::test::RecordingLog> _log = std::make_shared<skyrend::test::RecordingLog>();
    // Declared last and so destroyed first, while the signals, the catalogue and the log above
    // still exist.
    PickupVisualService _service;
};

TEST_F(PickupPreviewTest, TheFirstScheduleLoadsTheTemplateLaterOnesComeFromThePool) {
    // After the position come the start of the wait and the moment of the spawn, both on the
    // service's clock.
    _scheduled->Fire(SpawnItemType::Health, {4.0f, 6.0f}, 100.0, 110.0);
    EXPECT_EQ(PreviewLoads(), (Trace{"load Pickup 0"}));
    EXPECT_TRUE(Active(SpawnItemType::Health).empty()) << "nothing until the template is in";

    Deliver(false, _preview);
    EXPECT_TRUE(Active(SpawnItemType::Health).empty()) << "waits for the fully loaded call";
    Deliver(true, _preview);
    ASSERT_EQ(Active(SpawnItemType::Health).size(), 1u);
    // The pool is made with two copies although one preview was asked for. The second schedule
    // therefore takes the idle copy, and only the third makes the pool grow.
    EXPECT_EQ(PoolSize(SpawnItemType::Health), 2);
    const engine::Vector3 at = Active(SpawnItemType::Health)[0]->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    EXPECT_FLOAT_EQ(at.y, 6.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);

    _scheduled->Fire(SpawnItemType::Health, {1.0f, 1.0f}, 100.0, 110.0);
    EXPECT_EQ(Active(SpawnItemType::Health).size(), 2u);
    EXPECT_EQ(PoolSize(SpawnItemType::Health), 2);
    _scheduled->Fire(SpawnItemType::Health, {2.0f, 2.0f}, 100.0, 110.0);
    EXPECT_EQ(Active(SpawnItemType::Health).size(), 3u);
    EXPECT_EQ(PoolSize(SpawnItemType::Health), 3) << "a third preview enlarges the pool";
    EXPECT_EQ(PreviewLoads(), (Trace{"load Pickup 0"})) << "the template is loaded once";

    // A kind without a record: the catalogue loads nothing (it logs why), and nothing shows.
    _scheduled->Fire(SpawnItemType::Shields, {0.0f, 0.0f}, 100.0, 110.0);
    EXPECT_EQ(PreviewLoads().size(), 2u);
    EXPECT_EQ(_visuals->Loads.size(), 1u);
    EXPECT_TRUE(Active(SpawnItemType::Shields).empty());
}

TEST_F(PickupPreviewTest, TheWipeRunsDownToTheSpawnAndThePreviewGoesBack) {
    _scheduled->Fire(SpawnItemType::FuelCell, {0.0f, 0.0f}, 100.0, 104.0);
    Deliver(true, _preview);
    ScheduledPickupObject* preview = Active(SpawnItemType::FuelCell).at(0);
    const struct {
        double now;
        float wipe;
        // The wipe is 0.1 plus the share of the wait still left. At 102, 2 of 4 seconds remain, so
        // 0.1 + 0.5 = 0.6; at 103 it is 0.1 + 0.25 = 0.35. At 104 nothing remains, and the preview
        // is released in that same frame.
        bool active;
    } moments[] = {{100.0, 1.1f, true}, {102.0, 0.6f, true}, {103.0, 0.35f, true}, {104.0, 0.1f, false}};
    for (const auto& m : moments) {
        _now = m.now;
        _engine.Frame();
        EXPECT_NEAR(Wipe(*preview), m.wipe, 1e-5) << "at " << m.now;
        EXPECT_EQ(preview->Active(), m.active) << "at " << m.now;
    }
    EXPECT_FALSE(preview->GetGameObject().ActiveSelf());

    // A schedule without length is due at once instead of dividing by zero.
    _scheduled->Fire(SpawnItemType::FuelCell, {0.0f, 0.0f}, 104.0, 104.0);
    _engine.Frame();
    EXPECT_TRUE(Active(SpawnItemType::FuelCell).empty());
    EXPECT_FLOAT_EQ(Wipe(*preview), 0.1f);
}

TEST_F(PickupPreviewTest, ANewScheduleListReleasesEveryPreview) {
    _scheduled->Fire(SpawnItemType::Health, {0.0f, 0.0f}, 100.0, 110.0);
    Deliver(true, _preview);
    _scheduled->Fire(SpawnItemType::Health, {1.0f, 0.0f}, 100.0, 110.0);
    _scheduled->Fire(SpawnItemType::Weapon, {2.0f, 0.0f}, 100.0, 110.0);
    // The second Health schedule was served from the pool and asked for no template, so the oldest
    // open load is now the one for Weapon.
    Deliver(true, _preview);
    // Two Health previews and one Weapon preview come from two pools, so the cancel has to reach
    // more than one kind.
    ASSERT_EQ(Active(SpawnItemType::Health).size() + Active(SpawnItemType::Weapon).size(), 3u);

    _cancelled->Fire();
    EXPECT_TRUE(Active(SpawnItemType::Health).empty());
    EXPECT_TRUE(Active(SpawnItemType::Weapon).empty());

    // The cancel keeps the pool and its template, so this preview shows without another Deliver.
    _scheduled->Fire(SpawnItemType::Health, {3.0f, 0.0f}, 110.0, 120.0);
    EXPECT_EQ(Active(SpawnItemType::Health).size(), 1u) << "the pool serves the next list";
}

TEST_F(PickupPreviewTest, ATemplateArrivingAfterTheServiceWentIsIgnored) {
    _scheduled->Fire(SpawnItemType::Health, {0.0f, 0.0f}, 100.0, 110.0);
    _service.Dispose();
    // The request was made before Dispose, so its answer reaches a service that has already gone
    // and must not make a pool.
    Deliver(true, _preview);
    EXPECT_TRUE(_service.Depot().Depot().empty());
    _scheduled->Fire(SpawnItemType::Health, {0.0f, 0.0f}, 100.0, 110.0);
    EXPECT_EQ(PreviewLoads().size(), 1u) << "no longer listening";
}

// A netcode service whose network time the test sets.
class TimedNetcode final : public skyrend::test::NullVireoService {
public:
    double Now = 0.0;
    double NetworkTime() const override { return Now; }
};

// The gameplay scene's container as the installer fills it: the service is made with the container, hears
// the scene's schedule and cancellation signals, loads through the scene's pickup content and wipes its
// previews on the netcode service's network time. Every copy of a pool listens from the pool's making.
TEST_F(PickupPreviewTest, TheInstallerMakesTheServiceWithTheSceneAndItsPreviewsRunOnNetworkTime) {
    zarvo::Container scene;
    auto netcode = std::make_shared<TimedNetcode>();
    netcode->Now = 50.0;
    auto visuals = std::make_shared<FakeVisualData>();
    visuals->Add(visuals->Pickups, static_cast<int>(SpawnItemType::Shields));
    // These signals are not the fixture's, so the fixture's own _service hears nothing of what is
    // fired here.
    auto scheduled = std::make_shared<online::PickupSpawnScheduledSignal>();
    auto cancelled = std::make_shared<online::PickupSpawnsCancelledSignal>();
    scene.Bind<online::PickupSpawnScheduledSignal>().AsSingle(scheduled);
    scene.Bind<online::PickupSpawnsCancelledSignal>().AsSingle(cancelled);
    // Bound under the interface rather than the fake's own type, hence the explicit conversion of
    // the pointer.
    scene.Bind<app::IVisualDataService>().AsSingle(std::shared_ptr<app::IVisualDataService>(visuals));
    scene.Bind<vireo::IVireoService>().AsSingle(std::shared_ptr<vireo::IVireoService>(netcode));
    engine::GameObject::Create("Installers")
        .AddComponent<PickupVisualServiceInstaller>()
        .InstallBindings(scene);
    // Installing only registers the service. The instance appears when the container creates its
    // eager objects, and the bindings above have to be there by then.
    EXPECT_FALSE(scene.GetCachedInstance(zarvo::TypeIdOf<PickupVisualService>()));
    scene.CreateNoNLazyObjects();
    ASSERT_TRUE(scene.GetCachedInstance(zarvo::TypeIdOf<PickupVisualService>())) << "made with the scene";
    // This shared pointer keeps the service alive past scene.Dispose(), so its emptied depot can
    // still be read at the end.
    const std::shared_ptr<PickupVisualService> service = scene.Get<PickupVisualService>();

    scheduled->Fire(SpawnItemType::Shields, {3.0f, 1.0f}, 50.0, 60.0);
    ASSERT_EQ(visuals->Loads.size(), 1u) << "asked through the scene's catalogue";
    visuals->ArrivePrefab(0, _preview);
    const auto* pool = service->Depot().Depot().at(static_cast<std::int32_t>(SpawnItemType::Shields)).get();
    ASSERT_EQ(pool->Available(), 2);
    for (ScheduledPickupObject* preview : pool->Objects()) EXPECT_TRUE(preview->Initialized());
    ScheduledPickupObject* shown = nullptr;
    for (ScheduledPickupObject* preview : pool->Objects())
        if (preview->Active()) shown = preview;
    ASSERT_NE(shown, nullptr);

    // 55 lies halfway between 50 and 60, so the wipe is 0.1 + 0.5 = 0.6. The fixture's _now stays
    // at 100, past the spawn, so a preview on that clock would already be done.
    netcode->Now = 55.0;
    _engine.Frame();
    EXPECT_NEAR(Wipe(*shown), 0.6f, 1e-5) << "halfway on the network clock";
    cancelled->Fire();
    EXPECT_FALSE(shown->Active());

    scene.Dispose();
    scheduled->Fire(SpawnItemType::Shields, {3.0f, 1.0f}, 60.0, 70.0);
    EXPECT_TRUE(service->Depot().Depot().empty()) << "the scene's end disposes the service and its pools";
    EXPECT_EQ(visuals->Loads.size(), 1u) << "and it no longer listens";
}

}  // namespace
}  // namespace skyrend::presentation::test
