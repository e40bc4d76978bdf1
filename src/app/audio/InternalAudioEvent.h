#pragma once
// One playing instance of an AudioEvent: its play id, its pooled source, the clip under way and, in
// RandomlyUnique mode, which clips it has already played. Pooled by the audio service.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/IAudioClipLoader.h"
#include "app/audio/PoolableAudioSource.h"
#include "app/content/AssetReference.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "engine/audio/AudioMixer.h"
#include "foundation/util/BitMask.h"

namespace skyrend::app {

class InternalAudioEvent;
using AudioEventPlayedHandler = std::function<void(InternalAudioEvent&)>;

class InternalAudioEvent : public std::enable_shared_from_this<InternalAudioEvent> {
public:
    explicit InternalAudioEvent(std::shared_ptr<IAudioClipLoader> resourceService);

    void Play(const AssetReference& clip, PoolableAudioSource* source, const AudioEvent* audioEvent,
              bool finished, const engine::AudioMixerGroup* group);
    // The next clip on the same source and event.
    void PlayAgain(const AssetReference& clip, bool finished, const engine::AudioMixerGroup* group);

    void RegisterPlayedCallback(AudioEventPlayedHandler handler) {
        _eventPlayedCallback = std::move(handler);
    }
    void UnregisterPlayedCallback() { _eventPlayedCallback = nullptr; }

    void Create() { _active = true; }
    void Release();
    bool Active() const { return _active; }

    const AudioEvent* Event() const { return _event; }
    zarvo::IBitMask& UniquelyPlayed() { return _bitMask; }
    bool Finished() const { return _finished; }
    PoolableAudioSource* Source() const { return _source; }
    const engine::AudioMixerGroup* CurrentAudioMixerGroup() const { return _currentAudioMixerGroup; }
    int LastClipPlayed() const { return _lastClipPlayed; }
    void SetLastClipPlayed(int index) { _lastClipPlayed = index; }
    engine::Transform* TransformToFollow() const { return _transformToFollow.Get(); }
    void SetTransformToFollow(engine::Transform* transform) { _transformToFollow = transform; }
    engine::Vector3 PositionToFollow() const { return _positionToFollow; }
    void SetPositionToFollow(engine::Vector3 position) { _positionToFollow = position; }
    int UDID = 0;

    // Clips of the event that failed to start (an invalid reference or a failed load) since a clip last
    // started; lets the service end an instance whose next clips can never play.
    bool ClipFailed(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < _failedClips.size() &&
               _failedClips[static_cast<std::size_t>(index)];
    }
    int FailedClipCount() const;

private:
    void StartClip();
    void OnAudioClipLoaded(std::uint64_t request, std::shared_ptr<const engine::AudioClip> clip);
    void OnSourceFinishPlaying();
    void MarkClipFailed();

    AudioEventPlayedHandler _eventPlayedCallback;
    const AudioEvent* _event = nullptr;
    zarvo::BitMask _bitMask;
    PoolableAudioSource* _source = nullptr;
    AssetReference _audioClip;
    bool _finished = false;
    int _lastClipPlayed = 0;
    engine::ObjectRef<engine::Transform> _transformToFollow;
    engine::Vector3 _positionToFollow;
    const engine::AudioMixerGroup* _currentAudioMixerGroup = nullptr;
    std::shared_ptr<IAudioClipLoader> _resourceService;
    bool _active = false;
    std::vector<bool> _failedClips;  // sized on the first failure only
    // Bumped by every clip start and release, so a load that arrives for an earlier clip is dropped.
    std::uint64_t _request = 0;
};

}  // namespace skyrend::app
