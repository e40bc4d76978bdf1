/*
 * Runs one playing instance of an audio event on a borrowed source: it requests a clip, hands it
 * to the source when it arrives, and passes the source's end-of-playback signal to a registered
 * handler. Play binds the event and source, while PlayAgain starts a further clip on the same
 * pair. Release clears the instance for its next use.
 */
#include "app/audio/InternalAudioEvent.h"

#include <utility>

namespace skyrend::app {

InternalAudioEvent::InternalAudioEvent(std::shared_ptr<IAudioClipLoader> resourceService)
    : _resourceService(std::move(resourceService)) {
    _bitMask.Reset(0, 8);
}

void InternalAudioEvent::Play(const AssetReference& clip, PoolableAudioSource* source,
                              const AudioEvent* audioEvent, bool finished,
                              const engine::AudioMixerGroup* group) {
    _event = audioEvent;
    _source = source;
    if (_source != nullptr) {
        // The source holds a callback with a bare this, so Release has to unregister it before
        // letting go of the source.
        _source->RegisterPlayback([this] { OnSourceFinishPlaying(); });
    }
    PlayAgain(clip, finished, group);
}

void InternalAudioEvent::PlayAgain(const AssetReference& clip, bool finished,
                                   const engine::AudioMixerGroup* group) {
    _finished = finished;
    _currentAudioMixerGroup = group;
    _audioClip = clip;
    _active = true;
    if (_source != nullptr) {
        _source->SetTransformToFollow(_transformToFollow.Get());
        _source->SetPositionToFollow(_positionToFollow);
    }
    StartClip();
}

void InternalAudioEvent::StartClip() {
    const std::uint64_t request = ++_request;
    if (!_audioClip.IsValid(true) || _resourceService == nullptr) {
        // An unusable reference takes the same path as a failed load, so both are recorded as
        // failures.
        OnAudioClipLoaded(request, nullptr);
        return;
    }
    // The weak pointer covers an instance destroyed during the load; the request number covers one
    // that lives on but has moved to another clip.
    _resourceService->GetClip(_audioClip,
                              [weak = weak_from_this(), request](std::shared_ptr<const engine::AudioClip> c) {
                                  if (const auto self = weak.lock())
                                      self->OnAudioClipLoaded(request, std::move(c));
                              });
}

void InternalAudioEvent::OnAudioClipLoaded(std::uint64_t request,
                                           std::shared_ptr<const engine::AudioClip> clip) {
    if (request != _request || _source == nullptr || _event == nullptr) return;
    if (clip != nullptr) {
        _failedClips.assign(_failedClips.size(), false);
    } else {
        MarkClipFailed();
    }
    // Called for a null clip as well, after the failure is recorded, so FailedClipCount is already
    // up to date when the source reacts.
    _source->Play(_event, std::move(clip), _currentAudioMixerGroup);
}

void InternalAudioEvent::MarkClipFailed() {
    const auto& clips = _event->_audioClips;
    _failedClips.resize(clips.size(), false);
    // Every position holding the same reference fails alike.
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i] == _audioClip) _failedClips[i] = true;
    }
}

// Counts positions, not loads: with clips A, B, A and a failed A, positions 0 and 2 are marked and
// the answer is 2.
int InternalAudioEvent::FailedClipCount() const {
    int count = 0;
    for (const bool failed : _failedClips) count += failed ? 1 : 0;
    return count;
}

void InternalAudioEvent::OnSourceFinishPlaying() {
    if (_eventPlayedCallback) _eventPlayedCallback(*this);
}

void InternalAudioEvent::Release() {
    // Raised, not reset: starting again from zero could let a late load from the former use match
    // a new request.
    ++_request;
    if (_source != nullptr) _source->UnregisterPlayback();
    _eventPlayedCallback = nullptr;
    _event = nullptr;
    _bitMask.Reset(0, 8);
    _source = nullptr;
    _audioClip = AssetReference::Default();
    _finished = false;
    _lastClipPlayed = 0;
    _transformToFollow = nullptr;
    _positionToFollow = {};
    _currentAudioMixerGroup = nullptr;
    _active = false;
    _failedClips.assign(_failedClips.size(), false);
    UDID = 0;
}

}  // namespace skyrend::app
