/*
 * Drives AudioService on an engine audio system with a null device and checks which clip sounds,
 * when an instance is released, and what reaches the mixer and the log. Clips come from a fake
 * loader that answers at once or when told to, so late and failed loads can be timed exactly. A
 * test builds the service through the fixture, plays events made in code and advances time with
 * Tick. A play id leads to a pooled source and that source to an engine voice, so both sides can
 * be compared.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "app/audio/AudioService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

using zarvo::LogLevel;

// The samples are all zero; only the length matters. It is rounded and not cut off, so a product
// just below a whole number does not lose a sample: 0.25 s at a rate of 100 gives 25 samples.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds, int rate = 100) {
    return std::make_shared<const engine::AudioClip>(
        name, 1, rate,
        std::vector<float>(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)))));
}

// Serves clips by asset name, at once or when Deliver() is called; an unknown name answers none.
class FakeClipLoader : public IAudioClipLoader {
public:
    // The clip is looked up when it is asked for, even if the answer is deferred, so a clip cached
    // later does not change a request already queued.
    void GetClip(const AssetReference& clip, AudioClipLoadedHandler loaded) override {
        ++requests;
        const auto it = clips.find(clip.AssetName());
        auto found = it != clips.end() ? it->second : nullptr;
        if (deferred) {
            queue.emplace_back(std::move(loaded), std::move(found));
        } else {
            loaded(std::move(found));
        }
    }
    void CacheClip(const std::string& assetName, std::shared_ptr<const engine::AudioClip> clip) override {
        clips[assetName] = std::move(clip);
    }
    void Deliver() {
        // The queue is moved out before any handler runs, because a handler may ask for another
        // clip and so add to the queue during the loop. Such a request waits for the next Deliver.
        auto pending = std::move(queue);
        queue.clear();
        for (auto& [loaded, clip] : pending) loaded(clip);
    }

    std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
    bool deferred = false;
    int requests = 0;
    std::deque<std::pair<AudioClipLoadedHandler, std::shared_ptr<const engine::AudioClip>>> queue;
};

// The references made here carry a bundle name. A test that needs an invalid reference fills
// _audioClips itself.
AudioEvent Event(std::string name, AudioModeType mode, std::vector<std::string> clips, bool loop = false,
                 int maxSources = 1) {
    AudioEvent e;
    e._name = std::move(name);
    e._modeType = mode;
    e._loop = loop;
    e._maxSources = maxSources;
    for (auto& clip : clips) e._audioClips.emplace_back(clip, "audio");
    return e;
}

// Holds the parts that stay the same when a test builds the service more than once: log, engine
// audio, loader, reload signal and volumes. The clip lengths are sums of quarter seconds, which
// floats hold exactly, so a Tick can land right on a clip's end.
class AudioServiceTest : public ::testing::Test {
protected:
    AudioServiceTest() {
        for (const char* name : {"a", "b", "c"}) loader->clips[name] = Clip(name, 1.0f);
        loader->clips["intro"] = Clip("intro", 0.5f);
        loader->clips["loop"] = Clip("loop", 1.0f);
        loader->clips["outro"] = Clip("outro", 0.25f);
    }

    // Fills in a complete setup, then lets the test take parts away or replace them. The new
    // service is built before the assignment destroys the previous one, and both use the same
    // engine audio and volumes. Play ids start again at 1 with each service.
    AudioService& Service(std::uint32_t seed = 7, std::function<void(AudioServiceSetup&)> change = {}) {
        AudioServiceSetup setup;
        setup.Logger = log;
        setup.Audio = &audio;
        setup.ResourceService = loader;
        setup.ApplicationReloaded = reload;
        setup.UserSettings = volumes;
        setup.Seed = seed;
        if (change) change(setup);
        service = std::make_unique<AudioService>(std::move(setup));
        return *service;
    }

    // The clip the engine plays for play id `id`, or "" when it plays nothing.
    std::string Playing(int id) const {
        // Empty covers two states: the id has no source any more, or it has one whose voice is not
        // running, as during a delay or a load. Tests that must tell them apart ask GetAudioSource
        // or IsPlaying.
        PoolableAudioSource* source = service->GetAudioSource(id);
        if (source == nullptr || source->Voice() < 0) return {};
        return audio.Source(source->Voice()).clip->Name();
    }

    // The engine renders first, so a voice the service starts this frame is heard from the next.
    void Tick(float seconds) {
        audio.Update(seconds);
        service->Update(seconds);
    }

    // Counts on the engine's side, so it also sees voices that the service no longer lists under
    // an id, such as an outro left running after a reload.
    int VoicesPlaying() const {
        int voices = 0;
        for (int i = 0; i < audio.PoolSize(); ++i) voices += audio.IsPlaying(i) ? 1 : 0;
        return voices;
    }

    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    engine::AudioSystem audio{std::make_unique<engine::NullAudioDevice>(), engine::AudioMixerDesc::Default(),
                              16};
    std::shared_ptr<FakeClipLoader> loader = std::make_shared<FakeClipLoader>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<AudioVolumes> volumes = std::make_shared<AudioVolumes>();
    // Declared last and so destroyed first, while the audio, the loader and the signal it was
    // given still exist.
    std::unique_ptr<AudioService> service;
};

// Play answers a positive id or a negative code: -1 when the event cannot be played, -2 when its
// sequence is already running, -3 when its instance limit is reached. The -1 cases log errors. The
// other two are normal in play and stay silent.
TEST_F(AudioServiceTest, RefusalCodes) {
    struct Case {
        const char* label;
        AudioEvent event;
        std::function<void(AudioServiceSetup&)> setup;
        bool playFirst;  // a first instance is registered before the checked play
        int expected;
        std::vector<std::string> errors;
    };
    // The line that closes each logged refusal. Its position matches the one passed to the checked
    // play below, not that of the first play.
    auto form = [&](const std::string& name) {
        return "Unable to play audio event! Event: " + name +
               " positionToFollow: (1, 2, 3) isLocalPlayer: False";
    };
    // Built as a valid event and then given a value outside the enumeration, so the mode is the
    // only thing wrong with it.
    AudioEvent badMode = Event("odd", AudioModeType::Random, {"a"});
    badMode._modeType = static_cast<AudioModeType>(7);
    const std::vector<Case> cases = {
        {"no clips",
         Event("empty", AudioModeType::Random, {}),
         {},
         false,
         -1,
         {"Unable to play audio event! Event: empty", form("empty")}},
        {"no sources",
         Event("shot", AudioModeType::Random, {"a"}),
         [](AudioServiceSetup& s) { s.Audio = nullptr; },
         false,
         -1,
         {form("shot")}},
        {"no instance pool",
         Event("shot", AudioModeType::Random, {"a"}),
         [](AudioServiceSetup& s) { s.InternalEventPoolSize = 0; },
         false,
         -1,
         {"Unable to play audio event! Event: shot", form("shot")}},
        {"mode outside the five", badMode, {}, false, -1, {"No handling for AudioModeType 7", form("odd")}},
        {"random at its limit", Event("shot", AudioModeType::Random, {"a"}), {}, true, -3, {}},
        {"randomly unique at its limit",
         Event("shot", AudioModeType::RandomlyUnique, {"a", "b"}, false, 1),
         {},
         true,
         -3,
         {}},
        {"loopable at its limit",
         Event("engine", AudioModeType::Loopable, {"intro", "loop"}),
         {},
         true,
         -3,
         {}},
        {"sequence already playing",
         Event("talk", AudioModeType::Sequence, {"a", "b"}, false, 5),
         {},
         true,
         -2,
         {}},
        {"random below its limit", Event("shot", AudioModeType::Random, {"a"}, false, 2), {}, true, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new service for each case means that no earlier instance counts towards a limit, and
        // that the first id is 1 again.
        Service(7, c.setup);
        if (c.playFirst) {
            ASSERT_EQ(service->Play(&c.event, engine::Vector3{}, false), 1);
        }
        // Drops what construction logged, for instance about the missing audio, so that only the
        // checked play's errors are compared.
        log->Clear();
        EXPECT_EQ(service->Play(&c.event, engine::Vector3{1, 2, 3}, false), c.expected);
        std::vector<std::string> errors;
        for (const auto& e : log->Entries()) {
            if (e.Level == LogLevel::Error) errors.push_back(e.Text);
        }
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(AudioServiceTest, NoEventIsRefusedWithoutALog) {
    Service();
    log->Clear();
    // The cast selects the overload that follows a transform; the next line takes the one with a
    // fixed position. Both must refuse a missing event before they read its name for a log line.
    EXPECT_EQ(service->Play(nullptr, static_cast<engine::Transform*>(nullptr), false), -1);
    EXPECT_EQ(service->Play(nullptr, engine::Vector3{}, true), -1);
    EXPECT_TRUE(log->Entries().empty());
}

// Without audio every press of a button would log its sound's refusal: only the first is logged. With audio
// each refusal still is.
TEST_F(AudioServiceTest, WithoutAudioOnlyTheFirstRefusalIsLogged) {
    const AudioEvent empty = Event("empty", AudioModeType::Random, {});
    const AudioEvent shot = Event("shot", AudioModeType::Random, {"a"});
    const auto errors = [&] {
        int count = 0;
        for (const auto& e : log->Entries()) count += e.Level == LogLevel::Error ? 1 : 0;
        return count;
    };
    Service(7, [](AudioServiceSetup& s) { s.Audio = nullptr; });
    log->Clear();
    EXPECT_EQ(service->Play(&shot, static_cast<engine::Transform*>(nullptr), false), -1);
    EXPECT_EQ(errors(), 1);
    // The other overload shares the silence, and so does the event without clips on the next line,
    // which would log on its own account if there were audio. The error count therefore stays at
    // 1.
    EXPECT_EQ(service->Play(&shot, engine::Vector3{1, 2, 3}, false), -1);
    EXPECT_EQ(service->Play(&empty, static_cast<engine::Transform*>(nullptr), true), -1);
    EXPECT_EQ(errors(), 1);

    Service();
    log->Clear();
    // With audio each refusal writes two lines, one for the missing clips and one for the play, so
    // two refusals make 4.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(service->Play(&empty, static_cast<engine::Transform*>(nullptr), false), -1);
    EXPECT_EQ(errors(), 4) << "the missing clips and the refusal, each time";
}

// As the client's sound player every refusal answers NoSound, so no caller keeps a refusal code as the
// handle of a playing sound (and later takes it for a loop that plays); a handle it gave stops its sound.
TEST_F(AudioServiceTest, AsTheSoundPlayerEveryRefusalIsNoSoundAndAHandleStopsItsSound) {
    // Needed for the emitter's game object. The emitter is destroyed at the end of the test,
    // before this engine goes out of scope.
    engine::Engine engine;
    Service();
    // Calls go through the interface, because the translation of refusal codes belongs to it: the
    // service's own Play would answer -3, -2 and -1 to the three refusals below.
    ISoundPlayer& player = *service;
    engine::Transform& emitter = engine::GameObject::Create("Emitter").GetTransform();
    const AudioEvent shot = Event("shot", AudioModeType::Random, {"a"});
    const AudioEvent talk = Event("talk", AudioModeType::Sequence, {"a", "b"}, false, 5);
    const AudioEvent empty = Event("empty", AudioModeType::Random, {});

    const int following = player.Play(shot, emitter, true);
    EXPECT_GT(following, 0);
    EXPECT_EQ(player.PlayAt(shot, {1, 2, 3}, false), ISoundPlayer::NoSound) << "the event's instance limit";
    const int voice = player.PlayUnplaced(talk, false);
    EXPECT_GT(voice, following);
    EXPECT_EQ(player.PlayUnplaced(talk, false), ISoundPlayer::NoSound) << "a sequence already playing";
    EXPECT_EQ(player.Play(empty, emitter, false), ISoundPlayer::NoSound) << "an event without clips";
    // Only the two accepted plays are active; the refused ones left no instance behind.
    EXPECT_EQ(service->ActiveCount(), 2);

    player.Stop(ISoundPlayer::NoSound);
    EXPECT_EQ(service->ActiveCount(), 2) << "stopping NoSound does nothing";
    player.Stop(following);
    EXPECT_EQ(service->GetAudioSource(following), nullptr);
    player.StopAll(talk);
    EXPECT_EQ(service->ActiveCount(), 0);
    // The id is larger than any given before, so a handle kept from a stopped sound cannot come to
    // mean a newer one.
    EXPECT_GT(player.PlayAt(shot, {1, 2, 3}, false), voice) << "the limit frees with the stop";
    engine::Object::DestroyImmediate(emitter.GetGameObject());
}

TEST_F(AudioServiceTest, LimitFreesOnceTheInstanceIsReleasedAndIdsKeepGrowing) {
    Service();
    const AudioEvent shot = Event("shot", AudioModeType::Random, {"a"});
    EXPECT_EQ(service->Play(&shot, engine::Vector3{}, false), 1);
    // The refusal uses up no id: the next accepted play gets 2, not 3.
    EXPECT_EQ(service->Play(&shot, engine::Vector3{}, false), -3);
    Tick(1.0f);  // the clip ends: a plain random event is finished after one clip
    EXPECT_EQ(service->ActiveCount(), 0);
    EXPECT_EQ(service->Play(&shot, engine::Vector3{}, false), 2);
}

// The event loops and each clip lasts 1 s, so a Tick of 1 s moves on by exactly one clip. Several
// seeds are tried because a single order could satisfy the rule by chance.
TEST_F(AudioServiceTest, RandomlyUniquePlaysEveryClipOnceBeforeAnyRepeats) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        Service(seed);
        const AudioEvent crowd = Event("crowd", AudioModeType::RandomlyUnique, {"a", "b", "c"}, true);
        const int id = service->Play(&crowd, engine::Vector3{}, false);
        ASSERT_GT(id, 0);
        std::vector<std::string> played;
        for (int i = 0; i < 30; ++i) {
            // Read before the Tick, so the first entry is the clip that Play itself started.
            played.push_back(Playing(id));
            Tick(1.0f);
        }
        for (std::size_t round = 0; round < 10; ++round) {
            // The 30 clips are cut into groups of three, so round 2 covers entries 6 to 8.
            // Comparing sets leaves the order within a round free and only demands that no clip is
            // missing or doubled.
            const std::set<std::string> names(played.begin() + static_cast<long>(round * 3),
                                              played.begin() + static_cast<long>(round * 3 + 3));
            EXPECT_EQ(names, (std::set<std::string>{"a", "b", "c"})) << "round " << round;
        }
        EXPECT_EQ(service->ActiveCount(), 1);
    }
}

TEST_F(AudioServiceTest, RandomlyUniqueWithMoreClipsThanTheMaskHoldsKeepsPlaying) {
    Service();
    const AudioEvent rain =
        Event("rain", AudioModeType::RandomlyUnique, std::vector<std::string>(40, "a"), true);
    const int id = service->Play(&rain, engine::Vector3{}, false);
    // With 40 entries and one clip per second, 80 steps go through the list twice, so the choice
    // also has to work beyond the point where every entry has had its turn.
    for (int i = 0; i < 80; ++i) Tick(1.0f);
    EXPECT_EQ(Playing(id), "a");
}

// The clips are used by position: the first plays once, the second repeats until the stop, and the
// third plays as the ending.
TEST_F(AudioServiceTest, LoopableRepeatsItsLoopAndPlaysTheOutroOnStop) {
    Service();
    const AudioEvent engineSound = Event("engine", AudioModeType::Loopable, {"intro", "loop", "outro"});
    const int id = service->Play(&engineSound, engine::Vector3{}, false);
    EXPECT_EQ(Playing(id), "intro");
    // Exactly the intro's length, so the change to the loop clip falls in this update.
    Tick(0.5f);
    EXPECT_EQ(Playing(id), "loop");
    const int voice = service->GetAudioSource(id)->Voice();
    Tick(1.0f);
    Tick(1.0f);
    EXPECT_EQ(Playing(id), "loop");
    // An unchanged voice index means the engine does the repeating. Restarting the clip on each
    // pass could leave a gap between the end of one pass and the start of the next.
    EXPECT_EQ(service->GetAudioSource(id)->Voice(), voice);  // the looping voice runs on

    service->Stop(id);
    EXPECT_EQ(Playing(id), "outro");
    // While the outro sounds the event still counts as playing and keeps its id. Both end when its
    // 0.25 s have passed.
    EXPECT_TRUE(service->IsPlaying("engine"));
    Tick(0.25f);
    EXPECT_FALSE(service->IsPlaying("engine"));
    EXPECT_EQ(service->GetAudioSource(id), nullptr);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(AudioServiceTest, LoopableWithoutOutroStopsAtOnce) {
    Service();
    const AudioEvent engineSound = Event("engine", AudioModeType::Loopable, {"intro", "loop"});
    const int id = service->Play(&engineSound, engine::Vector3{}, false);
    const int voice = service->GetAudioSource(id)->Voice();
    service->Stop(id);
    // No Tick lies between the stop and this check: with nothing left to play, the instance is
    // released within Stop itself.
    EXPECT_EQ(service->ActiveCount(), 0);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(AudioServiceTest, SequencesAndSimultaneousClips) {
    Service();
    const AudioEvent talk = Event("talk", AudioModeType::Sequence, {"a", "b", "c"});
    const int id = service->Play(&talk, engine::Vector3{}, false);
    std::vector<std::string> played;
    // The loop ends when the id no longer has a source, so it also proves that a sequence without
    // looping releases itself after its last clip.
    while (service->GetAudioSource(id) != nullptr) {
        played.push_back(Playing(id));
        Tick(1.0f);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "c"}));

    const AudioEvent hum = Event("hum", AudioModeType::Sequence, {"a"}, true);
    const int hummed = service->Play(&hum, engine::Vector3{}, false);
    for (int i = 0; i < 4; ++i) Tick(1.0f);
    // A looping sequence of one clip starts over with the same clip and keeps its id.
    EXPECT_EQ(Playing(hummed), "a");

    const AudioEvent chord = Event("chord", AudioModeType::Simultaneously, {"a", "b", "c"}, true, 1);
    const int last = service->Play(&chord, engine::Vector3{}, false);
    // Each clip of a simultaneous event gets its own instance and id, and Play returns the last of
    // them: after id n come n + 1, n + 2 and n + 3. The event's limit of 1 does not hold back its
    // own clips.
    EXPECT_EQ(last, hummed + 3);
    for (int i = 0; i < 3; ++i) Tick(1.0f);
    EXPECT_EQ(Playing(last - 2), "a");
    EXPECT_EQ(Playing(last - 1), "b");
    EXPECT_EQ(Playing(last), "c");
}

// Two clocks are involved. The engine voice runs through the samples at the pitch, while the
// service counts the clip's length in plain frame time, and the instance lives as long as the
// service's count.
TEST_F(AudioServiceTest, ClipEndsAfterItsLengthInScaledTimeWhateverThePitch) {
    Service();
    AudioEvent fast = Event("fast", AudioModeType::Random, {"a"});
    fast._audioSourceParams.emplace();
    // At this pitch the 1 s clip is used up after 0.5 s of engine time, yet the event goes on for
    // the full second, which is the fourth Tick of 0.25 s.
    fast._audioSourceParams->_pitch = 2.0f;
    const int id = service->Play(&fast, engine::Vector3{}, false);
    EXPECT_EQ(Playing(id), "a");
    Tick(0.25f);
    Tick(0.25f);
    Tick(0.25f);  // the engine voice is done at pitch 2; the clip's own length has not passed
    EXPECT_EQ(service->GetAudioSource(id)->Voice(), -1);
    EXPECT_TRUE(service->IsPlaying("fast"));
    Tick(0.25f);
    EXPECT_FALSE(service->IsPlaying("fast"));

    AudioEvent late = Event("late", AudioModeType::Random, {"a"});
    late._audioSourceParams.emplace();
    late._audioSourceParams->_delay = 0.5f;
    const int delayed = service->Play(&late, engine::Vector3{}, false);
    EXPECT_EQ(Playing(delayed), "");
    Tick(0.25f);
    EXPECT_EQ(Playing(delayed), "");
    Tick(0.25f);
    EXPECT_EQ(Playing(delayed), "a");
    // Right after the start the full clip length is reported, so the 0.5 s of delay is not taken
    // from it.
    EXPECT_FLOAT_EQ(service->GetAudioSource(delayed)->PlayTime(), 1.0f);
}

// A looping event has no last clip at which to end. If none of its clips can start it has to be
// given up, or it would hold its instance and count towards its limit forever.
TEST_F(AudioServiceTest, LoopingEventWhoseClipsCannotStartIsReleased) {
    Service();
    AudioEvent broken = Event("broken", AudioModeType::Random, {}, true);
    broken._audioClips = {AssetReference("a"), AssetReference("b")};  // no bundle: never valid
    // The id is positive although nothing will sound, since the event itself was accepted. By the
    // time Play returns the instance is already gone, so a caller cannot take a positive id as
    // proof of a playing sound.
    EXPECT_GT(service->Play(&broken, engine::Vector3{}, false), 0);
    EXPECT_EQ(service->ActiveCount(), 0);

    const AudioEvent deadLoop = Event("dead loop", AudioModeType::Loopable, {"intro", "missing"});
    EXPECT_GT(service->Play(&deadLoop, engine::Vector3{}, false), 0);
    Tick(0.5f);  // the intro ends and the loop clip cannot start
    EXPECT_EQ(service->ActiveCount(), 0);

    // Clips that fail to load, late: the same once the last one failed.
    loader->deferred = true;
    const AudioEvent missing = Event("missing", AudioModeType::Sequence, {"gone", "gone too"}, true);
    EXPECT_GT(service->Play(&missing, engine::Vector3{}, false), 0);
    // A request made inside a handler waits for the next Deliver, so several rounds are needed for
    // the event to go through its clips and find that none of them loads.
    for (int i = 0; i < 3; ++i) loader->Deliver();
    EXPECT_EQ(service->ActiveCount(), 0);
    loader->deferred = false;
}

// One clip plays and the other does not, in each of the three modes that choose among clips. The
// modes reach the bad clip by different routes, so each has to step over it by itself.
TEST_F(AudioServiceTest, LoopingEventKeepsPlayingPastABadClip) {
    for (const AudioModeType mode :
         {AudioModeType::Random, AudioModeType::RandomlyUnique, AudioModeType::Sequence}) {
        SCOPED_TRACE(ToString(mode));
        Service(11);
        AudioEvent patchy = Event("patchy", mode, {"a"}, true);
        patchy._audioClips.emplace_back("nothing here", "");
        const int id = service->Play(&patchy, engine::Vector3{}, false);
        for (int i = 0; i < 20; ++i) {
            Tick(1.0f);
            // Checked after every single second. The bad clip must be skipped within the same
            // update in which it is chosen, so it may not leave even one silent frame.
            ASSERT_EQ(Playing(id), "a") << "after " << i + 1 << " s";
        }
    }
}

// Instances are pooled, so an answer meant for a stopped play can reach an object that already
// serves another one. The late answer has to be recognised and dropped.
TEST_F(AudioServiceTest, ALoadArrivingAfterItsInstanceStoppedPlaysNothing) {
    Service();
    loader->deferred = true;
    const AudioEvent shot = Event("shot", AudioModeType::Random, {"a"});
    const int id = service->Play(&shot, engine::Vector3{}, false);
    EXPECT_TRUE(service->IsPlaying("shot"));  // loading counts
    service->Stop(id);
    const AudioEvent other = Event("other", AudioModeType::Random, {"b"});
    const int next = service->Play(&other, engine::Vector3{}, false);  // takes the same pooled instance
    // Both requests are answered in order, first the one for the stopped play and then the one for
    // the new play. If the first were accepted, clip a would be started on the instance that now
    // belongs to the other event.
    loader->Deliver();
    EXPECT_EQ(Playing(next), "b");
    EXPECT_EQ(VoicesPlaying(), 1);
}

TEST_F(AudioServiceTest, StopAllByNameStopsOneInstanceAndIsPlayingMatchesByName) {
    Service();
    const AudioEvent shot = Event("shot", AudioModeType::Random, {"a"}, false, 3);
    // A separate event object with the same name but another clip and limit, which shows that the
    // lookup goes by name and not by address.
    const AudioEvent twin = Event("shot", AudioModeType::Random, {"b"});
    const int first = service->Play(&shot, engine::Vector3{}, false);
    const int second = service->Play(&shot, engine::Vector3{}, false);
    EXPECT_TRUE(service->IsPlaying("shot"));
    // Although the argument is the twin, which has not been played, the oldest instance of that
    // name is stopped, and only that one. The second survives, so one call does not silence an
    // event that runs several times.
    service->StopAll(&twin);
    EXPECT_EQ(service->GetAudioSource(first), nullptr);
    EXPECT_NE(service->GetAudioSource(second), nullptr);
    EXPECT_FALSE(service->IsPlaying("none"));

    service->Play(&twin, engine::Vector3{}, false);
    // Without an argument the stop covers each active instance, whatever its name.
    service->StopAll();
    EXPECT_EQ(service->ActiveCount(), 0);
}

// The two triggers differ in how they treat an outro. A reload empties the list at once and lets
// the outro sound on without an id, while unloading the gameplay scene keeps the outro under its
// id until it ends.
TEST_F(AudioServiceTest, ReloadAndGameplayUnloadStopEverything) {
    Service();
    const AudioEvent engineSound = Event("engine", AudioModeType::Loopable, {"intro", "loop", "outro"});
    const AudioEvent shot = Event("shot", AudioModeType::Random, {"a"});
    service->Play(&engineSound, engine::Vector3{}, false);
    service->Play(&shot, engine::Vector3{}, false);
    reload->Fire();
    EXPECT_EQ(service->ActiveCount(), 0);
    EXPECT_EQ(VoicesPlaying(), 1);  // the outro, unregistered
    Tick(0.25f);
    EXPECT_EQ(VoicesPlaying(), 0);
    const int again = service->Play(&engineSound, engine::Vector3{}, false);
    // The count of ids goes on after a reload: two plays came before it, so the next is 3.
    EXPECT_EQ(again, 3);

    service->OnGameplaySceneUnloaded();
    EXPECT_EQ(Playing(again), "outro");
    Tick(0.25f);
    EXPECT_EQ(service->ActiveCount(), 0);
    EXPECT_EQ(VoicesPlaying(), 0);
}

TEST_F(AudioServiceTest, MixerGroupsByName) {
    Service();
    // The limit of 5 lets all four plays of this test sound at once. The event is edited between
    // them, and the later plays use the new output names.
    AudioEvent shot = Event("shot", AudioModeType::Random, {"a"}, false, 5);
    shot._output = "SFX";
    shot._localOutput = "SFX_Gameplay";
    const int normal = service->Play(&shot, engine::Vector3{}, false);
    // The local flag alone picks _localOutput in place of _output; the event is the same one.
    const int local = service->Play(&shot, engine::Vector3{}, true);
    EXPECT_EQ(audio.Source(service->GetAudioSource(normal)->Voice()).group,
              audio.Mixer().FindGroup("SFX")->index);
    EXPECT_EQ(audio.Source(service->GetAudioSource(local)->Voice()).group,
              audio.Mixer().FindGroup("SFX_Gameplay")->index);

    shot._output = "Nowhere";
    const int lost = service->Play(&shot, engine::Vector3{}, false);
    // An unknown group is logged, but the sound still plays, with the index -1 for no group. The
    // name "None" further down gives the same result on purpose and so logs nothing.
    EXPECT_EQ(audio.Source(service->GetAudioSource(lost)->Voice()).group, -1);
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to find AudioMixerGroup 'Nowhere' for AudioEvent: shot"),
              1);
    shot._output = "None";
    log->Clear();
    const int none = service->Play(&shot, engine::Vector3{}, false);
    EXPECT_EQ(audio.Source(service->GetAudioSource(none)->Voice()).group, -1);
    EXPECT_TRUE(log->Entries().empty());
}

// nearbyint follows the current rounding mode, so the mode is set for the calculation and put back
// afterwards for the rest of the process. Ties go to the even neighbour: 2.5 with no decimals
// becomes 2.
double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(mode);
    return rounded;
}

// The filter rises in a straight line from 600 to 22000: half health gives 600 + 21400 * 0.5 =
// 11300. The music value stays at 10 down to 0.6 health and then climbs to 1200: at 0.5 it is 10 +
// 1190 * (1 - 0.5 / 0.6) = 208.3. Health outside 0 to 1 counts as the nearer end.
TEST_F(AudioServiceTest, LowHealthParameters) {
    Service();
    struct Case {
        float health;
        double filter;
        double music;
    };
    for (const Case c : {Case{1.0f, 22000, 10}, Case{0.6f, 13440, 10}, Case{0.5f, 11300, 208.3},
                         Case{0.0f, 600, 1200}, Case{1.5f, 22000, 10}, Case{-1.0f, 600, 1200}}) {
        SCOPED_TRACE(c.health);
        service->SetHealthParams(c.health);
        float filter = 0.0f;
        float music = 0.0f;
        ASSERT_TRUE(audio.Mixer().GetFloat("LowHealthFilter", filter));
        ASSERT_TRUE(audio.Mixer().GetFloat("LowHealthMusic", music));
        EXPECT_EQ(RoundHalfEven(filter, 1), c.filter);
        EXPECT_EQ(RoundHalfEven(music, 1), c.music);
    }
}

// Both values are 0 below a streak of 3 and stop changing at 6. Between them the depth goes evenly
// from 0.1 to 0.5, so a streak of 4 gives 0.1 + 0.4 / 3 = 0.2333. The wet mix ends at 0.7 and
// rises in uneven steps, so it cannot be worked out the same way.
TEST_F(AudioServiceTest, KillStreakParameters) {
    Service();
    struct Case {
        int streak;
        double depth;
        double wetMix;
    };
    for (const Case c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{3, 0.1, 0.0728}, Case{4, 0.2333, 0.3151},
                         Case{5, 0.3667, 0.5772}, Case{6, 0.5, 0.7}, Case{10, 0.5, 0.7}}) {
        SCOPED_TRACE(c.streak);
        service->SetLocalPlayerKillStreak(c.streak);
        // The starting values lie outside the expected range, so a parameter that was never
        // written cannot pass for a correct 0.
        float depth = -1.0f;
        float wetMix = -1.0f;
        ASSERT_TRUE(audio.Mixer().GetFloat("KillStreakEffectDepth", depth));
        ASSERT_TRUE(audio.Mixer().GetFloat("KillStreakWetMix", wetMix));
        EXPECT_EQ(RoundHalfEven(depth, 4), c.depth);
        EXPECT_EQ(RoundHalfEven(wetMix, 4), c.wetMix);
    }
}

TEST_F(AudioServiceTest, ParametersTheMixerLacksAreLogged) {
    engine::AudioMixerDesc bare;
    // A mixer with one group and no parameters, so each attempt to set one fails.
    bare.groups = {{"Master", "", false}};
    engine::AudioSystem plain(std::make_unique<engine::NullAudioDevice>(), bare, 4);
    log->Clear();
    Service(7, [&](AudioServiceSetup& s) { s.Audio = &plain; });
    // This comes from construction, which applies the user's volumes straight away. For that
    // reason the log is cleared before the service is built and not after.
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to set MusicVolume Volume: 100"), 1);
    service->SetHealthParams(0.5f);
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to set LowHealthFilter Percentage: 0.5"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to set LowHealthMusic Percentage: 0.5"), 1);
    service->SetLocalPlayerKillStreak(6);
    // The message carries the streak's share of its range and not the streak: 6 is the top, so it
    // reads 1.
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to set KillStreakWetMix Percentage: 1"), 1);
    log->Clear();
    // Muting stays silent when the parameter is missing, unlike the setters above.
    service->MuteMusic(true);
    service->MuteGameSFX(true);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(AudioServiceTest, VolumesAreSetAndStored) {
    // Set before the service exists, since the stored volumes are read while it is built.
    volumes->MusicVolume = 0.0f;
    Service();
    float music = 1.0f;
    audio.Mixer().GetFloat("MusicVolume", music);
    EXPECT_FLOAT_EQ(music, -80.0f);
    EXPECT_FLOAT_EQ(service->GetAttenuation(0.0f), -80.0f);

    service->SetSoundEffectVolume(50.0f);
    float sfx = 0.0f;
    audio.Mixer().GetFloat("SFXVolume", sfx);
    // The default curve is a straight line, so 50 % is -80 + 80 * 0.5 = -40 dB. The setter also
    // writes the percentage back to the shared volumes, as the next check shows.
    EXPECT_FLOAT_EQ(sfx, -40.0f);
    EXPECT_FLOAT_EQ(volumes->SFXVolume, 50.0f);

    service->MuteGameSFX(true);
    float gameplay = 0.0f;
    audio.Mixer().GetFloat("SFX_Gameplay_Volume", gameplay);
    EXPECT_FLOAT_EQ(gameplay, -80.0f);
    // Ending the mute goes back to the user's stored volume and not to full. That volume is 0 %
    // here, so the level stays at -80 dB.
    service->MuteMusic(false);
    audio.Mixer().GetFloat("MusicVolume", music);
    EXPECT_FLOAT_EQ(music, -80.0f);  // the user's own 0 %
}

// Each missing part costs one line, and the lines come in a fixed order. Construction still
// succeeds.
TEST_F(AudioServiceTest, MissingPartsAreLoggedAndTheServiceRuns) {
    Service(7, [](AudioServiceSetup& s) {
        s.Audio = nullptr;
        s.InternalEventPoolSize = 0;
        s.ApplicationReloaded = nullptr;
        s.ResourceService = nullptr;
        s.UserSettings = nullptr;
    });
    EXPECT_EQ(log->Texts(),
              (std::vector<std::string>{"Audio factory not found!", "Internal event factory not found!",
                                        "Application reload signal not found!", "Resource service not found!",
                                        "_userSettings is not found!"}));
    // These calls would need the parts that were taken away. They have to pass without effect,
    // because callers do not check whether sound is available.
    service->SetMusicVolume(20.0f);
    service->StopAll();
    EXPECT_FALSE(service->IsPlaying("x"));
}

}  // namespace
}  // namespace skyrend::app
