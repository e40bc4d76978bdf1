#pragma once
// One pooled playback slot of the audio service. It times its clip itself, in scaled game time from
// the end of its start delay and without regard to pitch, and then reports the clip finished; the
// engine voice it starts only renders the sound. The engine's AudioSystem must outlive it.

#include <functional>
#include <memory>
#include <random>

#include "app/audio/AudioEvent.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSystem.h"

namespace skyrend::app {

using AudioSourceFinishedHandler = std::function<void()>;

class PoolableAudioSource {
public:
    PoolableAudioSource(engine::AudioSystem& system, std::mt19937& random)
        : _system(system), _random(random) {}
    ~PoolableAudioSource() { StopVoice(); }
    PoolableAudioSource(const PoolableAudioSource&) = delete;
    PoolableAudioSource& operator=(const PoolableAudioSource&) = delete;

    // Starts `clip` for `audioEvent` on `group` (nullptr: the default output). Without an event or a
    // clip it reports the clip finished at once.
    void Play(const AudioEvent* audioEvent, std::shared_ptr<const engine::AudioClip> clip,
              const engine::AudioMixerGroup* group);
    void Stop();
    // The engine source's own volume (0 to 1), replacing the event's level until the next Play.
    void SetVolume(float volume);
    float Volume() const { return _request.settings.volume; }
    // Advances the delay and the clip by the scaled frame time; may report the clip finished.
    void Tick(float deltaTime);

    void Create() { _active = true; }
    void Release();
    bool Active() const { return _active; }
    // Ticking (a clip is under way).
    bool Enabled() const { return _enabled; }

    void RegisterPlayback(AudioSourceFinishedHandler handler) {
        _sourceFinishedCallback = std::move(handler);
    }
    void UnregisterPlayback() { _sourceFinishedCallback = nullptr; }

    engine::Transform* TransformToFollow() const { return _transformToFollow.Get(); }
    void SetTransformToFollow(engine::Transform* transform) {
        _transformToFollow = transform;
        _hasTransformToFollow = transform != nullptr;
    }
    engine::Vector3 PositionToFollow() const { return _positionToFollow; }
    void SetPositionToFollow(engine::Vector3 position) { _positionToFollow = position; }
    engine::Vector3 Position() const { return _position; }

    // The engine voice playing this source's clip, or -1.
    int Voice() const { return OwnsVoice() ? _voice : -1; }
    float PlayTime() const { return _playTime; }
    float CurrentTime() const { return _currentTime; }
    float Delay() const { return _delay; }
    bool Playing() const { return _playing; }

private:
    void StartVoice();
    void StopVoice();
    // The engine reuses voices: ours only while it still plays the clip we gave it.
    bool OwnsVoice() const;
    void FireEvent();
    float Draw(float lo, float hi);

    engine::AudioSystem& _system;
    std::mt19937& _random;
    float _currentTime = 0.0f;
    float _playTime = 0.0f;
    float _currentDelayTime = 0.0f;
    float _delay = 0.0f;
    bool _playing = false;
    engine::ObjectRef<engine::Transform> _transformToFollow;
    engine::Vector3 _positionToFollow;
    bool _hasTransformToFollow = false;
    AudioSourceFinishedHandler _sourceFinishedCallback;
    bool _active = false;
    bool _enabled = false;
    engine::Vector3 _position;
    engine::AudioPlayRequest _request;
    int _voice = -1;
};

}  // namespace skyrend::app
