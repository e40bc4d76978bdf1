/*
 * Checks when an audio trigger component starts and stops its event, on a real audio service that
 * plays into a null device. Clips are handed over inside the request itself, so a play takes
 * effect before the triggering call returns and no test here steps the engine. The fixture wires
 * the service, builds triggers on demand and cuts them loose from the service at the end. Event
 * ids are counted across the triggers of one test, so the expected numbers depend on the order of
 * the plays.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/audio/AudioTrigger.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineTestSupport.h"

namespace skyrend::app {
namespace {

class ImmediateClips : public IAudioClipLoader {
public:
    void GetClip(const AssetReference&, AudioClipLoadedHandler loaded) override { loaded(clip); }
    void CacheClip(const std::string&, std::shared_ptr<const engine::AudioClip>) override {}
    std::shared_ptr<const engine::AudioClip> clip =
        std::make_shared<const engine::AudioClip>("hum", 1, 100, std::vector<float>(1000));
};

class AudioTriggerTest : public ::testing::Test {
protected:
    AudioTriggerTest() {
        AudioServiceSetup setup;
        setup.Audio = &audio;
        setup.ResourceService = std::make_shared<ImmediateClips>();
        setup.UserSettings = std::make_shared<AudioVolumes>();
        setup.ApplicationReloaded = std::make_shared<data::ApplicationReloadSignal>();
        service = std::make_shared<AudioService>(std::move(setup));
        hum->_name = "hum";
        // A looping event has no end of its own, so IsPlaying turning false is the trigger's
        // doing.
        hum->_loop = true;
        hum->_audioClips.emplace_back("hum", "audio");
    }

    AudioTrigger& Trigger(AudioTriggerType play, AudioTriggerType stop) {
        AudioTrigger& trigger = engine::GameObject::Create("Speaker").AddComponent<AudioTrigger>();
        trigger._playTrigger = play;
        trigger._stopTrigger = stop;
        trigger._audioEvent = hum;
        // Set before Initialize, since an OnWake trigger already plays inside that call; with no
        // service it would log an error and keep id -1.
        trigger.Audio = service;
        trigger.Initialize();  // what the object context does once it has injected the component
        triggers.emplace_back(&trigger);
        return trigger;
    }

    // Scene objects may outlive the fixture; the audio system they would reach through the service
    // does not.
    ~AudioTriggerTest() override {
        for (const auto& trigger : triggers) {
            if (AudioTrigger* alive = trigger.Get()) alive->Audio.reset();
        }
    }

    // Declared before the service, which is given a raw pointer to it: members are destroyed in
    // reverse order, so the service goes first.
    engine::AudioSystem audio{std::make_unique<engine::NullAudioDevice>(), engine::AudioMixerDesc::Default(),
                              8};
    std::shared_ptr<AudioService> service;
    std::shared_ptr<AudioEvent> hum = std::make_shared<AudioEvent>();
    engine::Engine headless;
    std::vector<engine::ObjectRef<AudioTrigger>> triggers;
};

TEST_F(AudioTriggerTest, PlaysAndStopsAtItsMoments) {
    AudioTrigger& onWake = Trigger(AudioTriggerType::OnWake, AudioTriggerType::OnDeactivate);
    EXPECT_EQ(onWake.AudioEventID(), 1);
    EXPECT_TRUE(service->IsPlaying("hum"));
    onWake.GetGameObject().SetActive(false);
    EXPECT_FALSE(service->IsPlaying("hum"));
    EXPECT_EQ(onWake.AudioEventID(), 1);  // kept after the stop

    AudioTrigger& onActivate = Trigger(AudioTriggerType::OnActivate, AudioTriggerType::OnDeactivate);
    EXPECT_EQ(onActivate.AudioEventID(), 2);  // active when injected
    onActivate.GetGameObject().SetActive(false);
    onActivate.GetGameObject().SetActive(true);
    EXPECT_EQ(onActivate.AudioEventID(), 3);
    onActivate.GetGameObject().SetActive(false);

    AudioTrigger& onDeactivate = Trigger(AudioTriggerType::OnDeactivate, AudioTriggerType::None);
    EXPECT_EQ(onDeactivate.AudioEventID(), -1);
    // The first play of this trigger but the fourth of the test: ids 1 to 3 went to the plays
    // above, and the stops used up none.
    onDeactivate.GetGameObject().SetActive(false);
    EXPECT_EQ(onDeactivate.AudioEventID(), 4);
}

TEST_F(AudioTriggerTest, WithoutAServiceItLogsAndPlaysNothing) {
    engine::test::LogCapture console;
    AudioTrigger& trigger = engine::GameObject::Create("Mute").AddComponent<AudioTrigger>();
    trigger._playTrigger = AudioTriggerType::OnWake;
    trigger._audioEvent = hum;
    // Runs with Audio unset; the capture must already exist to catch the error logged here.
    trigger.Initialize();
    EXPECT_TRUE(console.Contains(engine::LogType::Error, MissingAudioContextMessage));
    EXPECT_EQ(trigger.AudioEventID(), -1);
}

}  // namespace
}  // namespace skyrend::app
