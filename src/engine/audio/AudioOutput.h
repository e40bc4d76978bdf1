#pragma once
// The seam between the audio system and a sound device. The system decides everything (which
// voice plays what, gains, filters, positions, when it ends); an output only renders voices.
// OpenAlOutput renders through OpenAL (a device or a loopback device); NullAudioDevice stands
// in when no device opens, so every call keeps working in silence.

#include <memory>

#include "engine/Math.h"

namespace engine {

class AudioClip;

struct VoiceParams {
    float gain = 1.0f;   // volume times the group chain's gain
    float pitch = 1.0f;  // > 0
    // 2D voices sit relative to the listener on a unit circle by their pan; 3D voices at their
    // world position with distance attenuation.
    bool spatial = false;
    Vector3 position;
    int rolloffMode = 0;  // 0 logarithmic (inverse), 1 linear, 2 custom (treated as inverse)
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool loop = false;
    float gainHF = 1.0f;  // direct-path filter
    float gainLF = 1.0f;
    int effectSlot = -1;  // group index whose effect slot the voice sends to
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual bool IsNull() const = 0;
    // Prepares `count` voices and one effect slot per mixer group; false when it cannot.
    virtual bool Configure(int voices, int groups) = 0;
    virtual void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
                       const VoiceParams& params) = 0;
    virtual void Apply(int voice, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetListenerPosition(Vector3 position) = 0;
    virtual void SetEffect(int group, bool present, float depth, float wetMix) = 0;
};

class NullAudioDevice final : public IAudioDevice {
public:
    bool IsNull() const override { return true; }
    bool Configure(int, int) override { return true; }
    void Start(int, const std::shared_ptr<const AudioClip>&, float, const VoiceParams&) override {}
    void Apply(int, const VoiceParams&) override {}
    void Stop(int) override {}
    void SetListenerPosition(Vector3) override {}
    void SetEffect(int, bool, float, float) override {}
};

}  // namespace engine
