/*
 * Drives the effect service through a real container with fake bundles, clips and scene changes.
 * Records are read from the "data" bundle; a change to the "Gameplay" scene then builds a pool of
 * wrappers for each record, whose prefab parts arrive once a frame has run. Play takes a free
 * wrapper or builds another, and frames advance it until its duration ends. Leaving the scene or
 * firing the reload signal gives the wrappers back. Most tests therefore start with EnterGameplay,
 * which performs these steps in the order they need.
 */
#include "data/caches/ApplicationSignals.h"
#include "effects/VisualEffectService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioService.h"
#include "app/content/ResourceService.h"
#include "effects/EffectTemplates.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "foundation/di/Container.h"
#include "foundation/di/Installers.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/PublishedContent.h"
#include "support/RecordingBundleService.h"
#include "support/RecordingLog.h"

namespace skyrend::effects {
namespace {

using app::VisualEffectData;
using engine::Color;
using engine::Vector3;

// Loads nothing: a test calls Change to raise the event itself, and so decides exactly when the
// service hears of a scene.
class SceneChanges final : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
    void Change(const std::string& from, const std::string& to) { _changed.Raise(from, to); }

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

// Answers every clip request at once with one short clip.
class OneClipLoader final : public app::IAudioClipLoader {
public:
    // The handler runs before GetClip returns, so a sound can start within the same Play call and
    // no frame is needed first.
    void GetClip(const app::AssetReference&, app::AudioClipLoadedHandler loaded) override { loaded(clip); }
    void CacheClip(const std::string&, std::shared_ptr<const engine::AudioClip>) override {}

    // Short enough that the 2.5 s updates in the sound test run past its end.
    std::shared_ptr<const engine::AudioClip> clip =
        std::make_shared<const engine::AudioClip>("boom", 1, 100, std::vector<float>(100));
};

// Builds the JSON of an asset reference into the "vfx" bundle, to be spliced into the records
// below. The name is not escaped, so it must not contain quotes.
std::string Reference(const std::string& asset) {
    return R"({"_assetName": ")" + asset + R"(", "_assetBundle": "vfx"})";
}

// "Blast": pool size 0 (3 by default), 2 s, light, decal, a sound, a colourised and a plain emitter.
// "Spark": pool size 5, no duration, one plain emitter.
const std::string BlastRecord = R"({"name": "Blast", "_initialPoolSize": 0, "_effectDuration": 2.0,
    "_explosionLight": )" + Reference("EffectLight") +
                                R"(, "_decal": )" + Reference("EffectDecal") + R"(,
    "_audioEvent": {"_name": "Boom", "_output": "SFX_Gameplay", "_localOutput": "SFX",
                    "_audioClips": [{"_assetName": "boom", "_assetBundle": "audio"}]},
    "_emitters": [
      {"_emissionCount": 5, "_particleSystem": )" +
                                Reference("EffectSparks") + R"(, "_isColorized": true,
       "_enemyColor": [1, 0, 0, 1], "_friendlyColor": [0, 0, 1, 1]},
      {"_emissionCount": 3, "_particleSystem": )" +
                                Reference("EffectSparks") + R"(, "_isColorized": false,
       "_enemyColor": [1, 0, 0, 1], "_friendlyColor": [0, 0, 1, 1]}]})";
// Leaves out the light, decal, sound and colour fields, so it also covers a record in which they
// are absent.
const std::string SparkRecord = R"({"name": "Spark", "_initialPoolSize": 5, "_effectDuration": 0.0,
    "_emitters": [{"_emissionCount": 2, "_particleSystem": )" +
                                Reference("EffectSparks") + R"(}]})";

// Holds the engine, container and service that the tests share. The records Blast and Spark are in
// the bundle from the start, but nothing is loaded until a test asks for it, which leaves room to
// add or erase records first.
class VisualEffectServiceTest : public ::testing::Test {
protected:
    VisualEffectServiceTest() {
        // A part is found in two steps: the bundle entry names the prefab, and the prefab
        // registered under that name builds the object. Both have to exist, so the names here
        // match those put into the bundle below.
        engine::Resources::RegisterPrefab("EffectSparks",
                                          engine::Prefab("EffectSparks", [](engine::GameObject& o) {
                                              auto& particles = o.AddComponent<engine::ParticleSystem>();
                                              // Without this the system could emit by itself, and
                                              // the exact particle counts checked after a play
                                              // would no longer come from the effect's burst
                                              // alone.
                                              particles.playOnAwake = false;
                                              // Equal minimum and maximum take the spread out of
                                              // the lifetime: a particle lives 0.5 s.
                                              particles.startLifetimeMin = particles.startLifetimeMax = 0.5f;
                                          }));
        engine::Resources::RegisterPrefab(
            "EffectLight",
            engine::Prefab("EffectLight", [](engine::GameObject& o) { o.AddComponent<engine::Light>(); }));
        engine::Resources::RegisterPrefab("EffectDecal",
                                          engine::Prefab("EffectDecal", [](engine::GameObject& o) {
                                              // The full depth from which the decal test measures
                                              // the shrinking.
                                              o.AddComponent<engine::Projector>().farClipPlane = 4.0f;
                                          }));
        // EffectMissing has a bundle entry but no registered prefab, so its lookup succeeds and
        // then no part can be made from it.
        for (const char* name : {"EffectSparks", "EffectLight", "EffectDecal", "EffectMissing"}) {
            bundles->assets[{"vfx", name}] = {name, "Prefab", ""};
        }
        AddRecord("Blast", BlastRecord);
        AddRecord("Spark", SparkRecord);

        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        // The starter component belongs to its game object, so the shared pointer gets a deleter
        // that does nothing; a normal one would delete the component a second time.
        resources->CoroutineService =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        resources->ResourceCache = std::make_shared<app::ResourceCache>(log);
        resources->ApplicationReloadSignal = reload;

        container.Bind<zarvo::IZarvoLog>().AsSingle(log);
        container.Bind<app::ResourceService>().AsSingle(resources);
        container.Bind<vireo::ISceneLoader>().AsSingle(scenes);
        container.Bind<data::ApplicationReloadSignal>().AsSingle(reload);
        app::AudioServiceSetup setup;
        setup.Logger = log;
        setup.Audio = &audio;
        setup.ResourceService = std::make_shared<OneClipLoader>();
        setup.ApplicationReloaded = reload;
        setup.UserSettings = std::make_shared<app::AudioVolumes>();
        sounds = std::make_shared<app::AudioService>(std::move(setup));
        container.Bind<app::AudioService>().AsSingle(sounds);
        // Comes after the bindings above because the next line resolves the service, which takes
        // its dependencies from the container.
        InstallVisualEffects(container, 2);
        service = container.Get<VisualEffectService>();
    }
    // The test's own reference goes first, so that disposing of the container is not held up by a
    // service still in use here. The members are destroyed after this body, which keeps the engine
    // and audio alive throughout.
    ~VisualEffectServiceTest() override {
        service.reset();
        container.Dispose();
        container.DisposeTickers();
    }

    static engine::EngineConfig FakeClock() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        return config;
    }
    // Writing to an existing name replaces that record. It has an effect only on a later load, so
    // call it before LoadVisualEffects or EnterGameplay.
    void AddRecord(const std::string& name, const std::string& json) {
        bundles->assets[{"data", name}] = {name, VisualEffectService::RecordAssetType, json};
    }
    // Returns null for an unknown name or before the records are loaded. Play ignores a null
    // record without complaint, so a misspelt name shows up as an effect that does not play.
    std::shared_ptr<VisualEffectData> Record(const std::string& name) const {
        for (const auto& record : service->Effects()) {
            if (record->Name() == name) return record;
        }
        return nullptr;
    }
    // Counts playing and idle wrappers alike, which makes it the size of the record's pool and not
    // the number of running effects.
    int Wrappers(const std::string& name) const {
        int n = 0;
        for (VisualEffect* wrapper : service->SpawnedEffects())
            n += wrapper->Effect()->Name() == name ? 1 : 0;
        return n;
    }
    // The records have to be loaded before the scene change, since the pools are built from them
    // at that moment. The frame of zero length lets pending loads finish without using up any
    // effect time.
    void EnterGameplay() {
        service->LoadVisualEffects();
        scenes->Change("Loading", "Gameplay");
        Frame(0.0f);  // the templates' loads answer
    }
    void Frame(float seconds = 1.0f / 60.0f) { fixture.Frame(seconds); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    presentation::test::TrailFixture fixture;
    // The audio service keeps a plain pointer to this system, so it must stay declared ahead of
    // that service and outlive it.
    engine::AudioSystem audio{std::make_unique<engine::NullAudioDevice>(), engine::AudioMixerDesc::Default(),
                              4};
    zarvo::Container container;
    // Not owned: the "Routines" game object holds the component.
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<app::doubles::RecordingBundleService> bundles =
        std::make_shared<app::doubles::RecordingBundleService>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<app::ResourceService> resources = std::make_shared<app::ResourceService>();
    std::shared_ptr<SceneChanges> scenes = std::make_shared<SceneChanges>();
    std::shared_ptr<app::AudioService> sounds;
    std::shared_ptr<VisualEffectService> service;
};

// Follows one pool through its life: loaded records, no wrappers in other scenes, wrappers in
// gameplay, and release on the way out.
TEST_F(VisualEffectServiceTest, RecordsLoadOnceAndPoolsFollowTheGameplayScene) {
    struct Answers {
        int count = 0;
        void Hit() { ++count; }
    } answers;
    service->AssetsLoaded.Add(&answers, &Answers::Hit);
    service->LoadVisualEffects();
    auto boot = container.Get<app::IVisualEffectService>();
    ASSERT_EQ(boot.get(), static_cast<app::IVisualEffectService*>(service.get())) << "the boot's contract";
    // The second request comes through the interface and must change nothing: one AssetsLoaded
    // answer and one bundle query in total.
    boot->LoadVisualEffects();
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(std::count(bundles->calls.begin(), bundles->calls.end(), "GetAllAssets data VisualEffectData"),
              1);
    ASSERT_EQ(service->Effects().size(), 2u);

    scenes->Change("Menus", "Loading");
    EXPECT_TRUE(service->SpawnedEffects().empty()) << "pools are built only for the gameplay scene";
    scenes->Change("Loading", "Gameplay");
    EXPECT_EQ(Wrappers("Blast"), 3) << "a pool size below 1 gives 3";
    EXPECT_EQ(Wrappers("Spark"), 5);
    // Load makes sure that a free wrapper exists, and does not add one per call. With three idle
    // wrappers the count stays at 3.
    service->Load(Record("Blast"));
    EXPECT_EQ(Wrappers("Blast"), 3) << "a free wrapper exists: nothing is built";
    // The parts are loaded asynchronously, so the container object is there only after a frame.
    Frame();
    VisualEffect* first = service->SpawnedEffects().front();
    ASSERT_NE(first->Container(), nullptr);
    EXPECT_FALSE(first->Container()->ActiveSelf()) << "hidden until played";
    ASSERT_EQ(first->Emitters().size(), 2u);
    EXPECT_NE(first->ExplosionLight(), nullptr);
    EXPECT_NE(first->Decal(), nullptr);

    scenes->Change("Gameplay", "Menus");
    EXPECT_TRUE(service->SpawnedEffects().empty());
    Frame();
    // The list empties at once, but the parts go with the next frame. Reading through this pointer
    // after the release relies on the factory keeping the wrapper object for reuse.
    EXPECT_EQ(first->Container(), nullptr) << "a released wrapper destroys its parts";
    EXPECT_EQ(container.Get<zarvo::IFactory<VisualEffect>>()->GetTotalActive(), 0);
    EXPECT_EQ(container.Get<zarvo::IFactory<SubEmitter>>()->GetTotalActive(), 0);
}

TEST_F(VisualEffectServiceTest, AFourthOverlappingEffectGrowsThePoolUntilTheSceneIsLeft) {
    EnterGameplay();
    const auto blast = Record("Blast");
    // Blast's pool holds three wrappers, so with no frame in between the fourth play finds none
    // free and has to build one.
    for (int i = 0; i < 4; ++i) service->Play(blast, {static_cast<float>(i), 0, 0}, false, false);
    EXPECT_EQ(Wrappers("Blast"), 4);
    int playing = 0;
    for (VisualEffect* wrapper : service->SpawnedEffects()) playing += wrapper->IsPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 4);
    // 2.5 s is past Blast's 2 s duration, so all four wrappers are idle again and the next play
    // must not build a fifth.
    Frame(2.5f);  // all four end: a fifth play reuses one
    service->Play(blast, {}, false, false);
    EXPECT_EQ(Wrappers("Blast"), 4);
    scenes->Change("Gameplay", "Menus");
    EXPECT_EQ(container.Get<zarvo::IFactory<VisualEffect>>()->GetTotalActive(), 0) << "all four are released";
    service->Play(nullptr, {}, false, false);  // a null record does nothing
}

// The gameplay scene goes before the service hears of the change: its pooled wrappers must let go of
// parts whose memory is gone, not read them.
TEST_F(VisualEffectServiceTest, WrappersWhosePartsWentWithTheSceneAreReleasedWithoutTouchingThem) {
    EnterGameplay();
    service->Play(Record("Blast"), {}, false, false);
    // A copy, so the wrappers can still be visited whatever the service does to its own list.
    std::vector<VisualEffect*> wrappers = service->SpawnedEffects();
    ASSERT_FALSE(wrappers.empty());
    for (VisualEffect* wrapper : wrappers) {
        // Destroy is deferred, which is why frames are run before the wrappers are examined.
        if (engine::GameObject* parts = wrapper->Container()) engine::Object::Destroy(*parts);
    }
    Frame();
    Frame();  // the parts' memory is gone
    for (VisualEffect* wrapper : wrappers) {
        // The wrapper has to notice that its object has gone and answer null; a stored plain
        // pointer would still look valid here.
        EXPECT_EQ(wrapper->Container(), nullptr);
        EXPECT_EQ(wrapper->ExplosionLight(), nullptr);
        EXPECT_EQ(wrapper->Decal(), nullptr);
        for (const SubEmitter* emitter : wrapper->Emitters()) EXPECT_EQ(emitter->Emitter(), nullptr);
    }
    // Releasing has to work with every part already gone, and the emitters must go back to their
    // factory along with the wrappers.
    scenes->Change("Gameplay", "Menus");
    EXPECT_EQ(container.Get<zarvo::IFactory<VisualEffect>>()->GetTotalActive(), 0);
    EXPECT_EQ(container.Get<zarvo::IFactory<SubEmitter>>()->GetTotalActive(), 0);
}

TEST_F(VisualEffectServiceTest, ColourisedEmittersTakeTheFriendOrFoeColour) {
    EnterGameplay();
    const auto blast = Record("Blast");
    struct Case {
        bool isEnemy;
        Color colourised;
    };
    // Both play at once, so each uses a wrapper of its own (the later one is the second play's).
    for (const Case c : {Case{true, Color{1, 0, 0, 1}}, Case{false, Color{0, 0, 1, 1}}}) {
        service->Play(blast, {3, 4, 0}, false, c.isEnemy);
        VisualEffect* wrapper = nullptr;
        for (VisualEffect* w : service->SpawnedEffects()) {
            // No frame separates the two plays, so on the second pass the first wrapper is still
            // running. The loop keeps the last match, which is the newer one.
            if (w->IsPlaying() && w->Effect() == blast) wrapper = w;
        }
        ASSERT_NE(wrapper, nullptr);
        engine::ParticleSystem* tinted = wrapper->Emitters()[0]->Emitter();
        engine::ParticleSystem* plain = wrapper->Emitters()[1]->Emitter();
        ASSERT_TRUE(tinted != nullptr && plain != nullptr);
        EXPECT_EQ(tinted->startColor.colorMin, c.colourised);
        EXPECT_EQ(plain->startColor.colorMin, Color::White()) << "only colourised emitters change";
        // The counts 5 and 3 are the records' emission counts. They are read without running a
        // frame, so the burst has to happen inside Play.
        EXPECT_EQ(tinted->ParticleCount(), 5);
        EXPECT_EQ(plain->ParticleCount(), 3);
        EXPECT_EQ(wrapper->Container()->GetTransform().GetPosition(), (Vector3{3, 4, 0}));
    }
}

// The record names two outputs: a remote player's effect goes to "_output", the local player's to
// "_localOutput". A voice that is not idle shows which group was used and where the sound was
// placed.
TEST_F(VisualEffectServiceTest, TheSoundPlaysAtTheEffectOnTheOutputOfItsPlayer) {
    EnterGameplay();
    struct Case {
        bool isLocalPlayer;
        const char* group;
    };
    for (const Case c : {Case{false, "SFX_Gameplay"}, Case{true, "SFX"}}) {
        SCOPED_TRACE(c.group);
        service->Play(Record("Blast"), {3, 4, 0}, c.isLocalPlayer, false);
        int voice = -1;
        for (int i = 0; i < audio.PoolSize(); ++i) {
            // Keeps the last busy voice, which identifies the right one only because a single
            // sound plays at a time.
            if (audio.Source(i).phase != engine::AudioSourcePhase::Idle) voice = i;
        }
        ASSERT_GE(voice, 0);
        EXPECT_EQ(audio.Source(voice).position, (Vector3{3, 4, 0}));
        EXPECT_EQ(audio.Source(voice).group, audio.Mixer().FindGroup(c.group)->index);
        // The frame, the audio system and the audio service are each moved on by 2.5 s, so the
        // effect and its voice are finished before the next case looks for a busy voice.
        Frame(2.5f);
        audio.Update(2.5f);  // the first sound ends before the second plays
        sounds->Update(2.5f);
    }
}

TEST_F(VisualEffectServiceTest, TheDecalShrinksOverTheLastFifthAndTheEffectHidesAtItsDuration) {
    EnterGameplay();
    service->Play(Record("Blast"), {}, false, false);
    VisualEffect* wrapper = service->SpawnedEffects().front();
    ASSERT_TRUE(wrapper->IsPlaying());
    ASSERT_NE(wrapper->Decal(), nullptr);
    EXPECT_TRUE(wrapper->ExplosionLight()->IsEnabled());
    struct Step {
        float at;
        float farClip;
    };
    float now = 0.0f;
    // The last fifth of 2 s starts at 1.6 s and lasts 0.4 s. At 1.8 s half of it is left, so the
    // depth is 4 * 0.2 / 0.4 = 2; at 1.9 s a quarter is left, which gives 1.
    for (const Step s : {Step{1.0f, 4.0f}, Step{1.6f, 4.0f}, Step{1.8f, 2.0f}, Step{1.9f, 1.0f}}) {
        // Steps are given as absolute times, while Frame wants the time since the previous one:
        // 1.0, 0.6, 0.2 and 0.1 s.
        Frame(s.at - now);
        now = s.at;
        EXPECT_NEAR(wrapper->Decal()->farClipPlane, s.farClip, 1e-3f) << "at " << s.at;
    }
    // Brings the total to 2.0 s, which already counts as the end: the effect is hidden and its
    // light switched off.
    Frame(0.1f);
    EXPECT_FALSE(wrapper->IsPlaying());
    EXPECT_FALSE(wrapper->Container()->ActiveSelf());
    EXPECT_FALSE(wrapper->ExplosionLight()->IsEnabled());

    // Without a duration an effect shows for 1 s of game time; paused time keeps it up.
    service->Play(Record("Spark"), {}, false, false);
    VisualEffect* spark = nullptr;
    for (VisualEffect* w : service->SpawnedEffects()) {
        if (w->IsPlaying()) spark = w;
    }
    ASSERT_NE(spark, nullptr);
    // Ten seconds of real time pass at scale zero. An effect timed on unscaled time would have
    // ended here.
    engine::Time::SetTimeScale(0.0f);
    Frame(5.0f);
    Frame(5.0f);
    EXPECT_TRUE(spark->IsPlaying());
    // The scale is global state, so it has to be put back. After it, 0.5 s is still within the 1 s
    // default and 0.5 + 0.6 = 1.1 s is past it.
    engine::Time::SetTimeScale(1.0f);
    Frame(0.5f);
    EXPECT_TRUE(spark->IsPlaying());
    Frame(0.6f);
    EXPECT_FALSE(spark->IsPlaying());
}

TEST_F(VisualEffectServiceTest, MissingPartsAreLoggedAndTheEffectPlaysWithoutThem) {
    AddRecord("Broken", R"({"name": "Broken", "_initialPoolSize": 1, "_effectDuration": 1.0,
        "_explosionLight": )" +
                            Reference("EffectMissing") + R"(,
        "_emitters": [{"_emissionCount": 1, "_particleSystem": )" +
                            Reference("EffectMissing") + R"(}]})");
    // A number where the name should be makes the record unreadable. Blast, Spark and Broken
    // remain, hence the count of 3.
    AddRecord("Garbled", R"({"name": 7})");
    EnterGameplay();
    ASSERT_EQ(service->Effects().size(), 3u) << "an unreadable record is logged and skipped";
    EXPECT_GE(log->Count(zarvo::LogLevel::Error, "Explosion light could not be loaded for Broken"), 1);
    EXPECT_GE(
        log->Count(zarvo::LogLevel::Error, "SubEmitter effect could not be loaded for VisualEffect Broken"),
        1);
    // The part that failed to load must not stop the wrapper from running its time.
    service->Play(Record("Broken"), {}, true, true);
    EXPECT_EQ(Wrappers("Broken"), 1);
    for (VisualEffect* wrapper : service->SpawnedEffects()) {
        if (wrapper->Effect() != Record("Broken")) continue;
        EXPECT_TRUE(wrapper->IsPlaying());
        EXPECT_EQ(wrapper->ExplosionLight(), nullptr);
        ASSERT_EQ(wrapper->Emitters().size(), 1u);
        // The emitter keeps its place in the list with a null particle system, so code that walks
        // the emitters has to check for null.
        EXPECT_EQ(wrapper->Emitters()[0]->Emitter(), nullptr);
    }
}

TEST_F(VisualEffectServiceTest, NoRecordsIsLoggedAndAReloadStartsOver) {
    // Erased before the first load, so the service finds an empty bundle and has to log that
    // instead of failing.
    bundles->assets.erase({"data", "Blast"});
    bundles->assets.erase({"data", "Spark"});
    service->LoadVisualEffects();
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "No visual effects loaded!"), 1);

    AddRecord("Blast", BlastRecord);
    // The signal makes the service forget its earlier load, so the LoadVisualEffects call in
    // EnterGameplay reads the bundle again. Spark stays erased, which leaves one record.
    reload->Fire();
    EnterGameplay();
    EXPECT_EQ(service->Effects().size(), 1u) << "after a reload the boot loads the records again";
    EXPECT_EQ(Wrappers("Blast"), 3);
    // Fired during gameplay, the signal drops the records and the wrappers together, before
    // another frame runs.
    reload->Fire();
    EXPECT_TRUE(service->Effects().empty());
    EXPECT_TRUE(service->SpawnedEffects().empty());
}

// The game's own records: every published effect loads, and each emitter it names has a recipe that
// bursts when the effect plays.
TEST_F(VisualEffectServiceTest, ThePublishedEffectsLoadAndEveryEmitterBurstsWhenItsEffectPlays) {
    // Replaces the whole asset table, including the entries made in the constructor, so Blast and
    // Spark are not among the effects here.
    bundles->assets = test::PublishedAssets().assets;
    // Has to precede EnterGameplay, which is when the parts are built from the registered
    // templates.
    RegisterEffectTemplates();
    EnterGameplay();
    std::vector<std::string> names;
    for (const auto& record : service->Effects()) names.push_back(record->Name());
    // Sorted so that the comparison does not depend on the order in which the bundle lists its
    // records.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Explosion", "Impact", "MuzzleFlash"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        service->Play(Record(name), {1, 2, 0}, false, false);
        Frame();
        VisualEffect* played = nullptr;
        for (VisualEffect* w : service->SpawnedEffects()) {
            if (w->IsPlaying() && w->Effect() == Record(name)) played = w;
        }
        ASSERT_NE(played, nullptr);
        ASSERT_FALSE(played->Emitters().empty());
        for (SubEmitter* emitter : played->Emitters()) {
            ASSERT_NE(emitter->Emitter(), nullptr) << "no recipe for an emitter the record names";
            EXPECT_GT(emitter->Emitter()->ParticleCount(), 0);
        }
    }
    // A line at any level fails the test, not just an error, so a published effect that loads with
    // a warning is caught too.
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace skyrend::effects
