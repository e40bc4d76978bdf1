/*
 * Turns an audio event and a clip into an engine play request, runs the start delay and the clip
 * length on its own clock, and calls the registered handler when the time is up. Play fills the
 * request and starts the voice, or leaves that to Tick when there is a delay. Stopping a voice or
 * changing its volume goes through OwnsVoice, which compares clips, so the request must still hold
 * the old clip when a voice is stopped.
 */
#include "app/audio/PoolableAudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace skyrend::app {

float PoolableAudioSource::Draw(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    if (lo == hi) return lo;
    // The distribution excludes its upper bound, so the bound is moved one float up to let hi
    // itself be drawn.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(_random);
}

bool PoolableAudioSource::OwnsVoice() const {
    return _voice >= 0 && _system.IsPlaying(_voice) && _system.Source(_voice).clip == _request.clip;
}

void PoolableAudioSource::Play(const AudioEvent* audioEvent, std::shared_ptr<const engine::AudioClip> clip,
                               const engine::AudioMixerGroup* group) {
    if (audioEvent == nullptr || clip == nullptr) {
        FireEvent();
        return;
    }
    // Worked out before the request is overwritten: a loop already sounding with this same clip
    // keeps its voice, so it runs on without a gap while the timer restarts.
    const bool keepsLoop = _request.settings.loop && _request.clip == clip && OwnsVoice();
    if (!keepsLoop) StopVoice();

    _playTime = clip->Length();
    _currentTime = 0.0f;
    _currentDelayTime = 0.0f;
    _delay = 0.0f;
    _playing = false;
    _active = true;
    _enabled = true;

    engine::AudioPlayRequest& r = _request;
    r = engine::AudioPlayRequest{};
    r.clip = std::move(clip);
    r.group = group;
    r.settings.loop = audioEvent->_loop || audioEvent->_modeType == AudioModeType::Loopable;
    if (const auto& p = audioEvent->_audioSourceParams) {
        _delay = p->_randomDelay ? Draw(p->_minDelay, p->_maxDelay) : p->_delay;
        r.settings.priority = p->_priority;
        r.settings.volume = p->_volume;
        if (p->_randomVolume) r.randomVolume = engine::FloatRange{p->_minVolume, p->_maxVolume};
        r.settings.pitch = p->_pitch;
        if (p->_randomPitch) r.randomPitch = engine::FloatRange{p->_minPitch, p->_maxPitch};
        r.settings.stereoPan = p->_stereoPan;
        r.settings.spatialBlend = p->_spatialBlend;
        r.settings.reverbZoneMix = p->_reverbZoneMix;
        r.settings.dopplerLevel = p->_dopplerLevel;
        r.settings.rolloffMode = p->_volumeRolloff;
        r.settings.minDistance = p->_minDistance;
        r.settings.maxDistance = p->_maxDistance;
    }
    engine::Transform* followed = _transformToFollow.Get();
    if (!_hasTransformToFollow) {
        _position = _positionToFollow;
    } else if (followed != nullptr) {
        _position = followed->GetPosition();
    }
    r.follow = followed;
    r.position = _position;

    if (_delay != 0.0f) return;  // the tick starts it
    _playing = true;
    if (!keepsLoop) StartVoice();
}

void PoolableAudioSource::SetVolume(float volume) {
    _request.settings.volume = volume;
    _request.randomVolume.reset();
    if (OwnsVoice()) _system.SetVolume(_voice, volume);
}

void PoolableAudioSource::StartVoice() {
    _voice = _system.Play(_request);
}

void PoolableAudioSource::StopVoice() {
    if (OwnsVoice()) _system.Stop(_voice);
    _voice = -1;
}

void PoolableAudioSource::Stop() {
    StopVoice();
}

void PoolableAudioSource::Tick(float deltaTime) {
    if (!_enabled) return;
    _currentDelayTime += deltaTime;
    // With a 0.5 s delay and 0.2 s frames the sums are 0.2, 0.4 and 0.6: the third tick starts the
    // voice and already counts 0.2 s of the clip.
    if (_delay <= _currentDelayTime) {
        if (!_playing) {
            _playing = true;
            // The followed transform may have gone during the delay; the request then falls back
            // to the last known position.
            if (_request.follow != nullptr) {
                _request.follow = _transformToFollow.Get();
                _request.position = _position;
            }
            StartVoice();
        }
        _currentTime += deltaTime;
        if (_playTime <= _currentTime) {
            FireEvent();
            return;
        }
    }
    if (engine::Transform* followed = _transformToFollow.Get()) _position = followed->GetPosition();
}

void PoolableAudioSource::FireEvent() {
    // Cleared before the handler runs, because a Play from within it sets the flag again.
    _enabled = false;
    if (_sourceFinishedCallback) {
        // The handler may release this source or start its next clip.
        const AudioSourceFinishedHandler handler = _sourceFinishedCallback;
        handler();
    }
}

void PoolableAudioSource::Release() {
    _active = false;
    _playing = false;
    _transformToFollow = nullptr;
    _hasTransformToFollow = false;
    _positionToFollow = {};
    _position = {};
    // Stopped before the request is reset, since OwnsVoice needs the clip in it.
    StopVoice();
    _request = engine::AudioPlayRequest{};
    _enabled = false;
}

}  // namespace skyrend::app
