/*
 * Checks the mixer without an audio output: parameters set and read by name, percentages turned
 * into decibels and gain, and a group's settings combined with its parent's. Routing is read again
 * after SetFloat, so later expectations build on values already set. Layouts that don't hold
 * together must fail in the constructor, before there is a mixer to use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine::test {
namespace {

TEST(AudioMixerTest, ExposedParametersBySetNameWithAResult) {
    AudioMixer mixer(AudioMixerDesc::Default());
    ASSERT_NE(mixer.FindGroup("SFX_Gameplay"), nullptr);
    EXPECT_EQ(mixer.FindGroup("sfx"), nullptr);  // exact names only
    EXPECT_EQ(mixer.FindGroup("SFX_Gameplay")->parent, mixer.FindGroup("SFX")->index);

    for (const char* name : {"MusicVolume", "VOVolume", "SFXVolume", "SFX_Gameplay_Volume", "LowHealthFilter",
                             "LowHealthMusic", "KillStreakEffectDepth", "KillStreakWetMix"}) {
        EXPECT_TRUE(mixer.SetFloat(name, 0.25f)) << name;
        float value = 0.0f;
        EXPECT_TRUE(mixer.GetFloat(name, value)) << name;
        EXPECT_FLOAT_EQ(value, 0.25f) << name;
    }
    float value = 0.0f;
    // A name that isn't exposed fails on both set and get, while NaN is refused even for a known
    // name.
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", value));
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", NAN));
}

TEST(AudioMixerTest, DecibelCurveAndTheGroupChain) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    struct Case {
        float percentage;
        float decibels;
    };
    // The curve's 0 to 1 output spans -80 to 0 dB, so 25 percent gives -80 + 0.25 * 80 = -60.
    for (const Case& c : {Case{0, -80}, Case{25, -60}, Case{50, -40}, Case{100, 0}}) {
        EXPECT_NEAR(VolumePercentToDecibels(c.percentage, linear), c.decibels, 1e-4f) << c.percentage;
    }
    const AnimationCurve eased({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // With flat tangents the curve at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, which gives
    // -67.5 dB.
    EXPECT_NEAR(VolumePercentToDecibels(25, eased), -80.0f + 0.15625f * 80.0f, 1e-4f);
    // The -80 dB floor counts as silence; the plain formula would leave a gain of 0.0001.
    EXPECT_FLOAT_EQ(DecibelsToGain(-80.0f), 0.0f);
    EXPECT_NEAR(DecibelsToGain(-20.0f), 0.1f, 1e-6f);

    AudioMixer mixer(AudioMixerDesc::Default());
    const int gameplay = mixer.FindGroup("SFX_Gameplay")->index;
    EXPECT_NEAR(mixer.Routing(gameplay).gain, 1.0f, 1e-6f);
    EXPECT_GT(mixer.Routing(gameplay).gainHF, 0.99f);  // the open filter is transparent
    mixer.SetFloat("SFXVolume", -6.0f);
    mixer.SetFloat("SFX_Gameplay_Volume", -14.0f);
    EXPECT_NEAR(mixer.Routing(gameplay).gain, 0.1f, 1e-4f);  // parent and child: -20 dB
    mixer.SetFloat("LowHealthFilter", 600.0f);
    EXPECT_LT(mixer.Routing(gameplay).gainHF, 0.02f);
    EXPECT_EQ(mixer.Routing(gameplay).effectGroup, -1);
    const int music = mixer.FindGroup("Music")->index;
    EXPECT_EQ(mixer.Routing(music).effectGroup, music);
    mixer.SetFloat("LowHealthMusic", 1200.0f);
    EXPECT_LT(mixer.Routing(music).gainLF, 0.05f);
}

TEST(AudioMixerTest, BadLayoutsAreRefused) {
    AudioMixerDesc twoRoots{{{"A", "", false}, {"B", "", false}}, {}};
    AudioMixerDesc orphan{{{"A", "", false}, {"B", "C", false}}, {}};
    AudioMixerDesc duplicate{{{"A", "", false}, {"A", "A", false}}, {}};
    AudioMixerDesc badParameter{{{"A", "", false}}, {{"P", "Z", MixerControl::VolumeDb, 0.0f}}};
    // The last three fail because B names a parent C that no group has, A appears twice, and P
    // controls a group Z that doesn't exist.
    for (const AudioMixerDesc* desc : {&twoRoots, &orphan, &duplicate, &badParameter}) {
        EXPECT_THROW(AudioMixer{*desc}, std::invalid_argument);
    }
}

}  // namespace
}  // namespace engine::test
