/*
 * Turns life-cycle callbacks into play and stop calls on the audio service, chosen by two designer
 * settings, and gives animation keyframes the same service. An enable that comes before Initialize
 * is skipped by OnEnable and made up for at the end of Initialize, so that activation is not lost.
 * Stop works on the id kept from the latest play.
 */
#include "app/audio/AudioTrigger.h"

namespace skyrend::app {

void AudioTrigger::Initialize() {
    if (Audio == nullptr) LogError(MissingAudioContextMessage);
    if (_playTrigger == AudioTriggerType::OnWake) Play();
    _isInitialized = true;
    if (IsActiveAndEnabled() && _playTrigger == AudioTriggerType::OnActivate) Play();
}

void AudioTrigger::OnEnable() {
    if (_isInitialized && _playTrigger == AudioTriggerType::OnActivate) Play();
}

void AudioTrigger::Start() {
    if (_playTrigger == AudioTriggerType::OnFirstTick) Play();
}

void AudioTrigger::OnDisable() {
    // Once the quit callback has run, a disable neither starts nor stops a sound.
    if (_applicationQuit) return;
    // Playing wins when both settings are OnDeactivate; the stop is then skipped.
    if (_playTrigger == AudioTriggerType::OnDeactivate) {
        Play();
    } else if (_stopTrigger == AudioTriggerType::OnDeactivate) {
        Stop();
    }
}

void AudioTrigger::OnDestroy() {
    if (_stopTrigger == AudioTriggerType::OnRemove) Stop();
    ZarvoBehaviour::OnDestroy();
}

void AudioTrigger::Play() {
    if (Audio == nullptr) return;
    engine::Transform* follow = nullptr;
    if (_followTarget) follow = _followTransform ? _followTransform.Get() : &Transform();
    _audioEventID = Audio->Play(_audioEvent.get(), follow, false);
}

void AudioTrigger::Stop() {
    if (Audio != nullptr && _audioEventID != AudioConstants::InvalidID) Audio->Stop(_audioEventID);
}

void AnimationAudio::Initialize() {
    if (Audio == nullptr) LogError(MissingAudioContextMessage);
}

void AnimationAudio::Play(const AudioEvent* audioEvent) {
    if (Audio != nullptr) Audio->Play(audioEvent, static_cast<engine::Transform*>(nullptr), false);
}

void AnimationAudio::Stop(const AudioEvent* audioEvent) {
    if (Audio != nullptr) Audio->StopAll(audioEvent);
}

}  // namespace skyrend::app
