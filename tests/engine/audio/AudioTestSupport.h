/*
 * Builds clips whose samples are known exactly and stands in for an audio device that plays
 * nothing and keeps the arguments it is given. Starts, parameter updates, stops and effects pile
 * up in public vectors in call order, while the configuration and the listener position hold just
 * the last value. Nothing here clears them, so a test that works in phases has to do so itself.
 * The clip passed to Start is not kept.
 */
#pragma once
// Helpers for the audio tests: generated clips and an output that records what it is told.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"

namespace engine::test {

// A mono square wave of `hz` (a whole number of samples per period keeps it exact).
inline std::shared_ptr<const AudioClip> SquareWave(float hz, float seconds, int rate = 48000) {
    // Rounded, not cut, so that a product landing just below a whole number does not lose a frame.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<float> samples(frames);
    // At a rate of 48000, 480 Hz gives a period of 100 samples: 0 to 49 are 0.5 and 50 to 99 are
    // -0.5.
    const double period = static_cast<double>(rate) / static_cast<double>(hz);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = std::fmod(static_cast<double>(i), period) < period / 2.0 ? 0.5f : -0.5f;
    }
    return std::make_shared<const AudioClip>("Square", 1, rate, std::move(samples));
}

class RecordingOutput final : public IAudioDevice {
public:
    struct Started {
        int voice;
        float offset;
        VoiceParams params;
    };
    struct Effect {
        int group;
        bool present;
        float depth;
        float wetMix;
    };

    bool IsNull() const override { return false; }
    bool Configure(int voices, int groups) override {
        configured = {voices, groups};
        return true;
    }
    void Start(int voice, const std::shared_ptr<const AudioClip>&, float offset,
               const VoiceParams& params) override {
        starts.push_back({voice, offset, params});
    }
    // An update carries no offset, so the shared record gets 0.0f as a filler, not as a playback
    // position.
    void Apply(int voice, const VoiceParams& params) override { applied.push_back({voice, 0.0f, params}); }
    void Stop(int voice) override { stops.push_back(voice); }
    void SetListenerPosition(Vector3 position) override { listener = position; }
    void SetEffect(int group, bool present, float depth, float wetMix) override {
        effects.push_back({group, present, depth, wetMix});
    }

    std::pair<int, int> configured{};
    std::vector<Started> starts;
    std::vector<Started> applied;
    std::vector<int> stops;
    std::vector<Effect> effects;
    Vector3 listener;
};

}  // namespace engine::test
