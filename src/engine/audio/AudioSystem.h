#pragma once
// The game's sound: a fixed pool of sources, the mixer, one listener and asynchronous clip
// loading. The frame loop calls Update(Time::DeltaTime()) after LateUpdate: finished loads call
// back, delayed sources start, playing ones advance and end, followed transforms move their
// sources and the listener. The listener belongs to the system, not to a scene, so it lasts
// across scene loads. Main thread, except the loader's own worker. No allocation per frame.
//
// A start sets the source in this order: priority, volume (fixed or random in a range), pitch
// (fixed or random, clamped to [-3, 3]), stereo pan, spatial blend, reverb-zone mix, doppler
// level, rolloff mode, min and max distance, then loop, clip, output group and start time; the
// values are kept per source (Source(i)). Negative pitch cannot play backwards on the device:
// it plays forwards at the same speed. Spatial blend 0 is a flat, panned source; above 0 the
// source is placed in the world with distance attenuation. Reverb-zone mix and doppler level
// are kept but change nothing (there are no reverb zones, and sources carry no velocity).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// The settings a source starts with, in the order they are applied.
struct AudioSourceSettings {
    int priority = 128;  // 0 most important, 256 least
    float volume = 1.0f;
    float pitch = 1.0f;  // [-3, 3]
    float stereoPan = 0.0f;
    float spatialBlend = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 1.0f;
    int rolloffMode = 0;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool loop = false;
    float startTime = 0.0f;  // seconds into the clip
    float delay = 0.0f;      // scaled seconds before it starts
};

struct AudioPlayRequest {
    std::shared_ptr<const AudioClip> clip;
    const AudioMixerGroup* group = nullptr;  // nullptr: straight to the output
    AudioSourceSettings settings;
    std::optional<FloatRange> randomVolume;  // replaces settings.volume
    std::optional<FloatRange> randomPitch;   // replaces settings.pitch
    Transform* follow = nullptr;
    Vector3 position;  // where it plays when it follows no transform
};

enum class AudioSourcePhase { Idle, Delayed, Playing };

struct AudioSourceState {
    AudioSourcePhase phase = AudioSourcePhase::Idle;
    AudioSourceSettings settings;  // as applied: random values drawn, ranges clamped
    std::shared_ptr<const AudioClip> clip;
    int group = -1;
    float waited = 0.0f;  // of the delay
    float played = 0.0f;  // clip seconds since the start
    ObjectRef<Transform> follow;
    Vector3 position;
    VoiceParams voice;  // as last handed to the output
};

class AudioListener {
public:
    // nullptr: stays where it is. A destroyed transform leaves it at its last place.
    void Follow(Transform* transform) { _follow = transform; }
    void SetPosition(Vector3 position) { _position = position; }
    Vector3 Position() const { return _position; }

private:
    friend class AudioSystem;
    ObjectRef<Transform> _follow;
    Vector3 _position;
};

class AudioSystem {
public:
    static constexpr int DefaultPoolSize = 64;

    // Opens the default (or the named) device; when none opens, runs on the null output and
    // logs that once.
    static std::unique_ptr<AudioSystem> Create(const AudioMixerDesc& mixer = AudioMixerDesc::Default(),
                                               int poolSize = DefaultPoolSize,
                                               const std::optional<std::string>& deviceName = std::nullopt);
    // Throws std::invalid_argument for a null output or a pool size below 1 (and for a bad
    // mixer, see AudioMixer).
    AudioSystem(std::unique_ptr<IAudioDevice> output, const AudioMixerDesc& mixer,
                int poolSize = DefaultPoolSize, std::uint32_t seed = 0x5eedu);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The source index, or -1 (nothing plays) without a clip, or when every source is busy
    // with one more important than the request.
    int Play(const AudioPlayRequest& request);
    void Stop(int source);
    void StopAll();
    // A delayed or playing source's volume from now on (negative counts as 0); ignored for a bad or idle
    // index.
    void SetVolume(int source, float volume);
    // Delayed or playing.
    bool IsPlaying(int source) const;
    // Throws std::out_of_range for a bad index.
    const AudioSourceState& Source(int source) const { return _sources.at(static_cast<std::size_t>(source)); }
    int PoolSize() const { return static_cast<int>(_sources.size()); }

    AudioMixer& Mixer() { return _mixer; }
    AudioListener& Listener() { return _listener; }
    IAudioDevice& Output() { return *_output; }
    bool IsSilent() const { return _output->IsNull(); }

    // Decodes on a worker thread; `done` runs from a later Update with the clip, or nullptr
    // (logged) when the file cannot be read.
    void LoadClipAsync(std::filesystem::path file,
                       std::function<void(std::shared_ptr<const AudioClip>)> done);

    void Update(float deltaTime);

private:
    struct Loader;
    VoiceParams VoiceFor(const AudioSourceState& source) const;
    void ApplyMixer();
    void Finish(AudioSourceState& source, int index);
    float Draw(FloatRange range);

    std::unique_ptr<IAudioDevice> _output;
    AudioMixer _mixer;
    AudioListener _listener;
    std::vector<AudioSourceState> _sources;
    std::mt19937 _random;
    std::unique_ptr<Loader> _loader;
};

}  // namespace engine
