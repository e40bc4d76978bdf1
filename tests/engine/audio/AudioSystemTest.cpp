/*
 * Checks what the audio system sends to its output and when, mostly with a recording output in
 * place of a real device. Requests go in through Play, playback time moves in Update, and the
 * tests read back both the source's state and the calls the output logged. Mixer and volume
 * changes are expected at the output at once, without an Update. The last two tests build their
 * own systems, to cover a device that can't be opened and clips loaded from disk in the
 * background.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/AudioTestSupport.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    // Builds the system under test. The system owns the recording output, so the plain output
    // pointer is valid only while that system lives; a second call would replace both.
    AudioSystem& System(int poolSize = 8) {
        auto recording = std::make_unique<RecordingOutput>();
        output = recording.get();
        system =
            std::make_unique<AudioSystem>(std::move(recording), AudioMixerDesc::Default(), poolSize, 42u);
        return *system;
    }

    RecordingOutput* output = nullptr;
    std::unique_ptr<AudioSystem> system;
    // One second long, which the timing checks below count on.
    std::shared_ptr<const AudioClip> second = SquareWave(480, 1.0f);
};

TEST_F(AudioSystemTest, StartParametersAreRecordedPerSource) {
    AudioSystem& audio = System();
    EXPECT_EQ(output->configured, (std::pair{8, 5}));

    AudioPlayRequest defaults;
    defaults.clip = second;
    const int plain = audio.Play(defaults);
    ASSERT_GE(plain, 0);
    const AudioSourceState& p = audio.Source(plain);
    EXPECT_EQ(p.settings.priority, 128);
    EXPECT_FLOAT_EQ(p.settings.volume, 1.0f);
    EXPECT_FLOAT_EQ(p.settings.pitch, 1.0f);
    EXPECT_FLOAT_EQ(p.settings.spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(p.settings.reverbZoneMix, 1.0f);
    EXPECT_FLOAT_EQ(p.settings.dopplerLevel, 1.0f);
    EXPECT_EQ(p.settings.rolloffMode, 0);
    EXPECT_FLOAT_EQ(p.settings.minDistance, 1.0f);
    EXPECT_FLOAT_EQ(p.settings.maxDistance, 500.0f);
    EXPECT_EQ(p.group, -1);

    AudioPlayRequest shot;
    shot.clip = second;
    shot.group = audio.Mixer().FindGroup("SFX_Gameplay");
    shot.settings.priority = 40;
    shot.randomVolume = FloatRange{0.2f, 0.4f};
    shot.randomPitch = FloatRange{-9.0f, -7.0f};  // drawn, then clamped to -3
    shot.settings.stereoPan = -0.5f;
    shot.settings.spatialBlend = 1.0f;
    shot.settings.rolloffMode = 1;
    shot.settings.minDistance = 2.0f;
    shot.settings.maxDistance = 30.0f;
    shot.settings.loop = true;
    shot.settings.startTime = 0.25f;
    shot.position = {3, 4, 0};
    const int source = audio.Play(shot);
    const AudioSourceState& s = audio.Source(source);
    EXPECT_EQ(s.settings.priority, 40);
    // The draw is random, so only its bounds are checked. The source stores the drawn value, and
    // the output must receive that same value as its gain.
    EXPECT_GE(s.settings.volume, 0.2f);
    EXPECT_LE(s.settings.volume, 0.4f);
    // The whole range lies below -3, so the clamp gives the same result whatever was drawn.
    EXPECT_FLOAT_EQ(s.settings.pitch, -3.0f);
    EXPECT_FLOAT_EQ(s.settings.stereoPan, -0.5f);
    EXPECT_EQ(s.settings.rolloffMode, 1);
    EXPECT_TRUE(s.settings.loop);
    EXPECT_EQ(s.clip, second);
    EXPECT_EQ(s.group, audio.Mixer().FindGroup("SFX_Gameplay")->index);
    EXPECT_FLOAT_EQ(s.settings.startTime, 0.25f);

    ASSERT_EQ(output->starts.size(), 2u);
    const RecordingOutput::Started& started = output->starts[1];
    EXPECT_EQ(started.voice, source);
    EXPECT_FLOAT_EQ(started.offset, 0.25f);
    EXPECT_TRUE(started.params.spatial);
    EXPECT_EQ(started.params.position, (Vector3{3, 4, 0}));
    EXPECT_FLOAT_EQ(started.params.pitch, 3.0f);  // plays forwards at the same speed
    EXPECT_FLOAT_EQ(started.params.gain, s.settings.volume);
    EXPECT_FALSE(output->starts[0].params.spatial);
    EXPECT_EQ(output->starts[0].params.position, (Vector3{0, 0, -1}));  // centre pan
}

TEST_F(AudioSystemTest, DelaysFollowingEndsAndPriorities) {
    Engine engine;
    AudioSystem& audio = System(2);
    GameObject& pilot = GameObject::Create("Pilot");
    AudioPlayRequest step;
    step.clip = second;
    step.settings.delay = 0.5f;
    step.settings.spatialBlend = 1.0f;
    step.follow = &pilot.GetTransform();
    step.settings.priority = 200;
    const int delayed = audio.Play(step);
    // A delayed source counts as playing and holds its place in the pool, though no start has
    // reached the output yet.
    EXPECT_TRUE(audio.IsPlaying(delayed));
    EXPECT_EQ(audio.Source(delayed).phase, AudioSourcePhase::Delayed);
    audio.Update(0.3f);
    EXPECT_TRUE(output->starts.empty());
    // 0.3 + 0.3 = 0.6 passes the 0.5 delay, so the start is sent in this step.
    audio.Update(0.3f);
    ASSERT_EQ(output->starts.size(), 1u);
    EXPECT_EQ(audio.Source(delayed).phase, AudioSourcePhase::Playing);

    // Only the transform moves; the next Update has to pick up the new position for the running
    // voice.
    pilot.GetTransform().SetPosition({5, 1, 0});
    audio.Update(0.1f);
    EXPECT_EQ(output->applied.back().params.position, (Vector3{5, 1, 0}));
    audio.Listener().Follow(&pilot.GetTransform());
    audio.Update(0.1f);
    EXPECT_EQ(output->listener, (Vector3{5, 1, 0}));

    AudioPlayRequest music;
    music.clip = second;
    music.settings.loop = true;
    music.settings.priority = 128;
    const int looping = audio.Play(music);
    AudioPlayRequest urgent = music;
    urgent.settings.priority = 100;
    urgent.settings.loop = false;
    // A lower number is more important. Both places are taken, by 200 and 128, so the request at
    // 100 replaces the 200 and gets its index.
    EXPECT_EQ(audio.Play(urgent), delayed);  // takes the least important source
    AudioPlayRequest minor = music;
    minor.settings.priority = 250;
    EXPECT_EQ(audio.Play(minor), -1);               // every source is busy with something more important
    EXPECT_EQ(audio.Play(AudioPlayRequest{}), -1);  // no clip

    audio.Update(0.6f);
    audio.Update(0.6f);
    EXPECT_TRUE(audio.IsPlaying(looping));
    EXPECT_FALSE(audio.IsPlaying(delayed));  // the one-shot ended after its second
    EXPECT_EQ(output->stops.back(), delayed);
}

TEST_F(AudioSystemTest, MixerChangesReachPlayingSources) {
    AudioSystem& audio = System();
    AudioPlayRequest shot;
    shot.clip = second;
    shot.settings.volume = 0.5f;
    shot.group = audio.Mixer().FindGroup("SFX_Gameplay");
    const int source = audio.Play(shot);
    ASSERT_TRUE(audio.Mixer().SetFloat("SFXVolume", -20.0f));
    // No Update in between: SetFloat itself pushes the new gain, 0.5 * 0.1 = 0.05, to the source
    // already playing.
    EXPECT_NEAR(output->applied.back().params.gain, 0.05f, 1e-5f);
    EXPECT_EQ(output->applied.back().voice, source);
    ASSERT_TRUE(audio.Mixer().SetFloat("LowHealthFilter", 600.0f));
    EXPECT_LT(output->applied.back().params.gainHF, 0.02f);

    ASSERT_TRUE(audio.Mixer().SetFloat("KillStreakEffectDepth", 0.5f));
    ASSERT_TRUE(audio.Mixer().SetFloat("KillStreakWetMix", 0.7f));
    const int music = audio.Mixer().FindGroup("Music")->index;
    // Searches from the back for the newest record of this group, which must carry both values set
    // above; earlier records may hold just one of them.
    const auto effect = std::find_if(output->effects.rbegin(), output->effects.rend(),
                                     [music](const RecordingOutput::Effect& e) { return e.group == music; });
    ASSERT_NE(effect, output->effects.rend());
    EXPECT_TRUE(effect->present);
    EXPECT_FLOAT_EQ(effect->depth, 0.5f);
    EXPECT_FLOAT_EQ(effect->wetMix, 0.7f);
}

TEST_F(AudioSystemTest, AVolumeChangeReachesAPlayingSourceOnly) {
    AudioSystem& audio = System();
    AudioPlayRequest music;
    music.clip = second;
    music.settings.loop = true;
    const int source = audio.Play(music);
    const std::size_t applied = output->applied.size();
    audio.SetVolume(source, 0.25f);
    ASSERT_EQ(output->applied.size(), applied + 1);
    EXPECT_FLOAT_EQ(output->applied.back().params.gain, 0.25f);
    EXPECT_FLOAT_EQ(audio.Source(source).settings.volume, 0.25f);
    // A negative volume is clamped to 0 and doesn't become a negative gain.
    audio.SetVolume(source, -1.0f);
    EXPECT_FLOAT_EQ(output->applied.back().params.gain, 0.0f);

    audio.Stop(source);
    const std::size_t stopped = output->applied.size();
    audio.SetVolume(source, 1.0f);
    // Valid indices run from 0 to PoolSize() - 1, so these two lie just outside at either end.
    // Play returns -1 when it starts nothing, so its result can be passed on unchecked.
    audio.SetVolume(-1, 1.0f);
    audio.SetVolume(audio.PoolSize(), 1.0f);
    EXPECT_EQ(output->applied.size(), stopped) << "idle and bad sources are left alone";
}

TEST(AudioDeviceTest, NullOutputWhenNoDeviceOpensKeepsEveryCallWorking) {
    const ScopedEnv drivers("ALSOFT_DRIVERS", "null");
    LogCapture log;
    // The unknown device name makes the open fail; Create still returns a usable system that
    // reports itself silent.
    auto audio = AudioSystem::Create(AudioMixerDesc::Default(), 4, "No Such Device");
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsSilent());
    AudioPlayRequest request;
    request.clip = SquareWave(480, 0.5f);
    request.group = audio->Mixer().FindGroup("Music");
    const int source = audio->Play(request);
    EXPECT_GE(source, 0);
    EXPECT_TRUE(audio->Mixer().SetFloat("MusicVolume", -10.0f));
    audio->Update(0.25f);
    EXPECT_TRUE(audio->IsPlaying(source));
    // 0.25 + 0.3 = 0.55 passes the 0.5 s length. Silent sources still end on time, so code that
    // waits for IsPlaying to turn false doesn't hang.
    audio->Update(0.3f);
    EXPECT_FALSE(audio->IsPlaying(source));
    // One warning and nothing else: playing and mixing on the silent system add no log entries.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_EQ(log.Entries().size(), 1u);

    // The null driver is a device: the default one opens.
    auto quiet = AudioSystem::Create(AudioMixerDesc::Default(), 4);
    EXPECT_FALSE(quiet->IsSilent());
    EXPECT_GE(quiet->Play(request), 0);
    quiet->Update(0.1f);
}

TEST(AudioClipLoadTest, ClipsLoadAsynchronouslyWithTheirLength) {
    TempDir dir;
    const auto file = dir.Path() / "Blip.wav";
    {
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = 22050;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(sound, nullptr);
        const auto clip = SquareWave(441, 0.5f, 22050);
        sf_writef_float(sound, clip->Samples().data(), static_cast<sf_count_t>(clip->Frames()));
        // Closing finishes the file on disk, header included, before the loader opens it.
        sf_close(sound);
    }
    AudioSystem audio(std::make_unique<NullAudioDevice>(), AudioMixerDesc::Default(), 2);
    std::shared_ptr<const AudioClip> loaded;
    bool missingDone = false;
    // Starts non-null, so the null check at the end proves that the callback really passed null.
    std::shared_ptr<const AudioClip> missing = SquareWave(1, 0.1f);
    LogCapture log;
    audio.LoadClipAsync(file, [&](std::shared_ptr<const AudioClip> clip) { loaded = std::move(clip); });
    audio.LoadClipAsync(dir.Path() / "Nothing.wav", [&](std::shared_ptr<const AudioClip> clip) {
        missing = std::move(clip);
        missingDone = true;
    });
    // Loads finish in their own time, so the loop keeps calling Update with a zero step, which
    // moves no playback time. It gives up after 10 s, and a timeout then shows as a failed check
    // below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!loaded || !missingDone) && std::chrono::steady_clock::now() < deadline) {
        audio.Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), "Blip");
    EXPECT_EQ(loaded->SampleRate(), 22050);
    EXPECT_NEAR(loaded->Length(), 0.5f, 1e-4f);
    EXPECT_TRUE(missingDone);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

}  // namespace
}  // namespace engine::test
