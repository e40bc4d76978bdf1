/*
 * Plays a looping square wave through the audio system and compares the energy that comes out
 * before and after a mixer change, or between the two channels. The system owns the output, and
 * the fixture keeps a raw pointer to it to pull samples on demand. Sound advances as Render asks
 * for frames, so the results don't depend on the wall clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/OpenAlOutput.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

constexpr int Rate = 48000;

// Real OpenAL rendering into memory through its loopback device.
class AudioRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loopback = OpenAlOutput::OpenLoopback(Rate);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use device
        // and audio without checking them.
        ASSERT_NE(loopback, nullptr) << "OpenAL has no loopback device";
        // Taken before the move below empties loopback; valid for as long as audio lives.
        device = loopback.get();
        audio = std::make_unique<AudioSystem>(std::move(loopback), AudioMixerDesc::Default(), 8);
    }

    // Sums of squared samples, not averages, so only measurements of equal length can be compared;
    // the tests measure 0.1 s each time.
    struct Energy {
        double left = 0.0;
        double right = 0.0;
        double Total() const { return left + right; }
    };
    // Renders `settle` seconds (gain and filter changes glide in), then measures `seconds`.
    Energy Render(float seconds, float settle = 0.05f) {
        // Two floats per frame, left then right: 0.05 s at 48000 Hz is 2400 frames, or 4800
        // floats.
        std::vector<float> frames(static_cast<std::size_t>(settle * Rate) * 2);
        device->Render(frames);
        frames.assign(static_cast<std::size_t>(seconds * Rate) * 2, 0.0f);
        device->Render(frames);
        Energy energy;
        for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
            energy.left += static_cast<double>(frames[i]) * frames[i];
            energy.right += static_cast<double>(frames[i + 1]) * frames[i + 1];
        }
        return energy;
    }
    int PlaySquare(const char* group, float pan = 0.0f) {
        AudioPlayRequest request;
        request.clip = square;
        request.group = audio->Mixer().FindGroup(group);
        request.settings.loop = true;
        request.settings.stereoPan = pan;
        return audio->Play(request);
    }

    // Declared before audio, so it is in place when SetUp opens OpenAL and outlives audio on
    // teardown.
    ScopedEnv drivers{"ALSOFT_DRIVERS", "null"};
    OpenAlOutput* device = nullptr;
    std::unique_ptr<AudioSystem> audio;
    // 6 kHz: above the filters' 5 kHz reference, so the low-pass bites on the fundamental.
    std::shared_ptr<const AudioClip> square = SquareWave(6000, 1.0f, Rate);
};

TEST_F(AudioRenderTest, LowPassLowersTheEnergyOfASquareWave) {
    PlaySquare("SFX_Gameplay");
    const Energy open = Render(0.1f);
    ASSERT_GT(open.Total(), 10.0);
    ASSERT_TRUE(audio->Mixer().SetFloat("LowHealthFilter", 600.0f));
    const Energy muffled = Render(0.1f);
    EXPECT_LT(muffled.Total(), open.Total() * 0.5);
    ASSERT_TRUE(audio->Mixer().SetFloat("LowHealthFilter", 22000.0f));
    EXPECT_NEAR(Render(0.1f).Total(), open.Total(), open.Total() * 0.1);
}

TEST_F(AudioRenderTest, GroupGainAndPanShapeTheOutput) {
    const int source = PlaySquare("Music", -1.0f);
    const Energy panned = Render(0.1f);
    EXPECT_GT(panned.left, panned.right * 4.0);

    ASSERT_TRUE(audio->Mixer().SetFloat("MusicVolume", -20.0f));
    const Energy quieter = Render(0.1f);
    EXPECT_NEAR(quieter.Total() / panned.Total(), 0.01, 0.004);  // -20 dB is a hundredth of the power

    audio->Stop(source);
    EXPECT_LT(Render(0.1f).Total(), 1e-6);
}

}  // namespace
}  // namespace engine::test
