/*
 * Plays audio events by pairing a pooled event instance with a pooled source under an increasing
 * id. A request runs through PlayBody, which picks the first clip by the event's mode, and Spawn,
 * which takes the pair from the pools and lists it. When a clip ends, the instance calls back into
 * OnFinishPlayingAudioEvent, which either releases the pair or starts the next clip. The service
 * also turns user volumes, health and kill streaks into mixer parameters.
 */
#include "app/audio/AudioService.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace skyrend::app {

namespace {

// The most clips the played-clip mask is used for. With 31 clips the full mask is (1 << 31) - 1,
// the largest value a std::int32_t can hold.
constexpr int MaxUniqueClips = 31;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

std::string VectorText(engine::Vector3 v) {
    std::ostringstream text;
    text << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return text.str();
}

}  // namespace

// Missing collaborators are logged and not thrown, so the service can always be built. Later calls
// then refuse to play or leave the mixer alone.
AudioService::AudioService(AudioServiceSetup setup)
    : _logger(std::move(setup.Logger)),
      _audio(setup.Audio),
      _random(setup.Seed),
      _hasInternalEventPool(setup.InternalEventPoolSize > 0),
      _applicationReloaded(std::move(setup.ApplicationReloaded)),
      _resourceService(std::move(setup.ResourceService)),
      _audioMixer(setup.Audio != nullptr ? &setup.Audio->Mixer() : nullptr),
      _userSettings(std::move(setup.UserSettings)),
      _attenuationCurve(std::move(setup.AttenuationCurve)),
      _muteVolume(setup.MuteVolume),
      _maxVolume(setup.MaxVolume) {
    // Spawn registers this same callable on each instance. It captures this, so the service must
    // stay at one address and outlive any registration.
    _played = [this](InternalAudioEvent& instance) { OnFinishPlayingAudioEvent(instance); };
    _removeAudioEventHashList.reserve(static_cast<std::size_t>(std::max(setup.InternalEventPoolSize, 1)));

    if (_audio == nullptr) {
        if (_logger) _logger->LogError("Audio factory not found!");
    } else {
        for (int i = 0; i < setup.SourcePoolSize; ++i) {
            _sources.push_back(std::make_unique<PoolableAudioSource>(*_audio, _random));
        }
    }
    // A size of zero turns playing off, because PlayBody refuses without an event pool. A positive
    // size is only a start: Spawn adds instances when none is free.
    if (_hasInternalEventPool) {
        _internalEvents.reserve(50);
        for (int i = 0; i < setup.InternalEventPoolSize; ++i) {
            _instances.push_back(std::make_shared<InternalAudioEvent>(_resourceService));
        }
    } else if (_logger) {
        _logger->LogError("Internal event factory not found!");
    }
    if (_applicationReloaded) {
        _applicationReloaded->AddListener({this, &AudioService::OnApplicationReload});
    } else if (_logger) {
        _logger->LogError("Application reload signal not found!");
    }
    if (!_resourceService && _logger) _logger->LogError("Resource service not found!");
    // SetVolume reads _userSettings without a check, so it may be called only when the settings
    // exist.
    if (_userSettings) {
        SetVolume();
    } else if (_logger) {
        _logger->LogError("_userSettings is not found!");
    }
}

AudioService::~AudioService() {
    // The listener is removed with the same object and method it was added with; otherwise a later
    // reload would call into a destroyed service.
    if (_applicationReloaded)
        _applicationReloaded->RemoveListener({this, &AudioService::OnApplicationReload});
    for (const auto& instance : _instances) instance->Release();
    for (const auto& source : _sources) source->Release();
}

// Answers a positive id or a negative code. Only InvalidID is logged here; a duplicate or a
// reached source limit is an ordinary refusal that the caller sees from the code, and a null event
// is refused without a log entry.
int AudioService::Play(const AudioEvent* audioEvent, engine::Transform* transformToFollow,
                       bool isLocalPlayerOutput) {
    if (audioEvent == nullptr) return AudioConstants::InvalidID;
    const int id = PlayBody(*audioEvent, isLocalPlayerOutput, transformToFollow, {});
    if (id == AudioConstants::InvalidID && _logger && ReportRefusal()) {
        _logger->LogError(
            "Unable to play audio event! Event: {0} Transform: {1} isLocalPlayer: {2}", audioEvent->Name(),
            transformToFollow != nullptr ? VectorText(transformToFollow->GetPosition()) : "null",
            isLocalPlayerOutput);
    }
    return id;
}

int AudioService::Play(const AudioEvent* audioEvent, engine::Vector3 positionToFollow,
                       bool isLocalPlayerOutput) {
    if (audioEvent == nullptr) return AudioConstants::InvalidID;
    const int id = PlayBody(*audioEvent, isLocalPlayerOutput, nullptr, positionToFollow);
    if (id == AudioConstants::InvalidID && _logger && ReportRefusal()) {
        _logger->LogError("Unable to play audio event! Event: {0} positionToFollow: {1} isLocalPlayer: {2}",
                          audioEvent->Name(), VectorText(positionToFollow), isLocalPlayerOutput);
    }
    return id;
}

// With audio present each refusal is reported. Without it every play is refused, so one report is
// enough and the flag silences the rest. Callers test the logger first, so the flag is not used up
// when nothing can be written.
bool AudioService::ReportRefusal() {
    if (_audio != nullptr) return true;
    if (_reportedNoAudio) return false;
    _reportedNoAudio = true;
    return true;
}

namespace {

// Ids above zero pass through, so 7 stays 7, while the refusal codes -1, -2 and -3 all become
// NoSound. Callers of the ISoundPlayer methods therefore cannot tell why a sound was refused.
int Handle(int id) {
    return id > 0 ? id : ISoundPlayer::NoSound;
}

}  // namespace

int AudioService::Play(const AudioEvent& sound, engine::Transform& follow, bool isLocalPlayerOutput) {
    return Handle(Play(&sound, &follow, isLocalPlayerOutput));
}

int AudioService::PlayAt(const AudioEvent& sound, engine::Vector3 position, bool isLocalPlayerOutput) {
    return Handle(Play(&sound, position, isLocalPlayerOutput));
}

// The cast selects the Transform overload; with a null transform there is nothing to follow, and a
// default position is passed along.
int AudioService::PlayUnplaced(const AudioEvent& sound, bool isLocalPlayerOutput) {
    return Handle(Play(&sound, static_cast<engine::Transform*>(nullptr), isLocalPlayerOutput));
}

// Both ends are inclusive, so Draw(3) gives 0, 1 or 2. The count must be at least 1, which
// PlayBody ensures for new plays by refusing an event without clips.
int AudioService::Draw(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(_random);
}

int AudioService::PlayBody(const AudioEvent& audioEvent, bool isLocalPlayerOutput,
                           engine::Transform* transform, engine::Vector3 position) {
    if (_audio == nullptr) return AudioConstants::InvalidID;
    if (audioEvent._audioClips.empty() || !_hasInternalEventPool) {
        if (_logger) _logger->LogError("Unable to play audio event! Event: {0}", audioEvent.Name());
        return AudioConstants::InvalidID;
    }
    int count = 0;
    InternalAudioEvent* playing = nullptr;
    for (const auto& [id, instance] : _internalEvents) {
        // Plays are matched by the address of the event record, whereas StopAll and IsPlaying
        // compare names. Two records with one name thus have separate limits here.
        if (instance->Event() != &audioEvent) continue;
        ++count;
        if (playing == nullptr) playing = instance;
    }
    const engine::AudioMixerGroup* group = GroupFor(audioEvent, isLocalPlayerOutput);
    const int n = static_cast<int>(audioEvent._audioClips.size());
    const auto& clips = audioEvent._audioClips;
    int id = AudioConstants::InvalidID;

    switch (audioEvent._modeType) {
        case AudioModeType::Random:
        case AudioModeType::RandomlyUnique: {
            // Checked before anything is spawned, so a refusal leaves the pools untouched. With
            // _maxSources at 1, a second play during the first returns -3.
            if (count >= audioEvent._maxSources) return AudioConstants::MaxAudioSourceLimit;
            const int i = Draw(n);
            const Spawned spawned = Spawn(audioEvent, transform, position);
            InternalAudioEvent* instance = spawned.Instance;
            id = spawned.Id;
            // Marked before the clip starts: a clip that cannot start may release the instance at once.
            if (audioEvent._modeType == AudioModeType::RandomlyUnique && n <= MaxUniqueClips) {
                instance->UniquelyPlayed().SetTrue(i);
            }
            instance->Play(clips[static_cast<std::size_t>(i)], spawned.Source, &audioEvent, !audioEvent._loop,
                           group);
            // The id is returned even if the instance was already released inside Play. Find then
            // yields null for it, and Stop does nothing.
            return id;
        }
        case AudioModeType::Sequence: {
            // A sequence runs once at a time, whatever _maxSources says.
            if (playing != nullptr) return AudioConstants::DuplicateAudioEvent;
            const Spawned spawned = Spawn(audioEvent, transform, position);
            InternalAudioEvent* instance = spawned.Instance;
            id = spawned.Id;
            // The flag marks the last clip of a play. For a sequence that does not loop it is true
            // at once with a single clip; with three clips PlayAgain passes it at index 2.
            instance->Play(clips[0], spawned.Source, &audioEvent, !audioEvent._loop && n == 1, group);
            return id;
        }
        case AudioModeType::Loopable: {
            if (count >= audioEvent._maxSources) return AudioConstants::MaxAudioSourceLimit;
            const Spawned spawned = Spawn(audioEvent, transform, position);
            InternalAudioEvent* instance = spawned.Instance;
            id = spawned.Id;
            // The intro is never the last clip: when it ends, PlayAgain moves on to the loop clip
            // and repeats that until Stop.
            instance->Play(clips[static_cast<std::size_t>(LoopTrackIDs::Intro)], spawned.Source, &audioEvent,
                           false, group);
            return id;
        }
        case AudioModeType::Simultaneously: {
            // Each clip gets its own instance, source and id, and the id of the last one is
            // returned. Three clips with ids 5, 6 and 7 answer 7. _maxSources is not consulted in
            // this mode.
            for (int i = 0; i < n; ++i) {
                const Spawned spawned = Spawn(audioEvent, transform, position);
                InternalAudioEvent* instance = spawned.Instance;
                id = spawned.Id;
                // Set before Play, because a clip that cannot start may call back at once, and
                // CannotContinue and PlayAgain both read this index.
                instance->SetLastClipPlayed(i);
                instance->Play(clips[static_cast<std::size_t>(i)], spawned.Source, &audioEvent,
                               !audioEvent._loop, group);
            }
            return id;
        }
    }
    // Reached only when the mode holds a number outside the enum.
    if (_logger) _logger->LogError("No handling for AudioModeType " + ToString(audioEvent._modeType));
    return AudioConstants::InvalidID;
}

// Reuses the first idle source and grows the pool when all are busy. Sources are held by
// unique_ptr, so pointers handed out earlier stay valid when the vector reallocates.
PoolableAudioSource* AudioService::SpawnSource() {
    for (const auto& source : _sources) {
        if (!source->Active()) {
            source->Create();
            return source.get();
        }
    }
    _sources.push_back(std::make_unique<PoolableAudioSource>(*_audio, _random));
    _sources.back()->Create();
    return _sources.back().get();
}

AudioService::Spawned AudioService::Spawn(const AudioEvent& audioEvent, engine::Transform* transform,
                                          engine::Vector3 position) {
    InternalAudioEvent* instance = nullptr;
    for (const auto& candidate : _instances) {
        if (!candidate->Active()) {
            instance = candidate.get();
            break;
        }
    }
    if (instance == nullptr) {
        _instances.push_back(std::make_shared<InternalAudioEvent>(_resourceService));
        instance = _instances.back().get();
    }
    instance->Create();
    PoolableAudioSource* source = SpawnSource();
    // Registered before the caller starts a clip; a clip that fails to start would otherwise have
    // no way to report back.
    instance->RegisterPlayedCallback(_played);
    instance->SetTransformToFollow(transform);
    instance->SetPositionToFollow(position);
    const int id = ++_udidGenerator;
    instance->UDID = id;
    if (InternalAudioEvent* existing = Find(id)) {
        if (_logger) {
            _logger->LogError("Duplicate audio ID for {0}, {1} conflicts with existing {2}", id,
                              audioEvent.Name(),
                              existing->Event() != nullptr ? existing->Event()->Name() : std::string{});
        }
    } else {
        // Ids only increase, so appending keeps the list sorted by id. Find's binary search
        // depends on that order, and a new entry must not be inserted elsewhere.
        _internalEvents.emplace_back(id, instance);
    }
    return {instance, source, id};
}

// Null means that the id was never issued, or that its play has ended and been released.
InternalAudioEvent* AudioService::Find(int id) const {
    const auto it = std::lower_bound(_internalEvents.begin(), _internalEvents.end(), id,
                                     [](const auto& entry, int key) { return entry.first < key; });
    return it != _internalEvents.end() && it->first == id ? it->second : nullptr;
}

// Runs when an instance is done with a clip. The checks come before PlayAgain because that call
// may re-enter this method when the next clip cannot start.
void AudioService::OnFinishPlayingAudioEvent(InternalAudioEvent& instance) {
    if (instance.Finished()) {
        Release(instance);
        return;
    }
    if (CannotContinue(instance)) {
        Release(instance);
        return;
    }
    PlayAgain(instance);
}

bool AudioService::CannotContinue(const InternalAudioEvent& instance) const {
    // Continuing runs within the same call when a clip cannot start, so an instance whose next clips
    // have all failed would restart itself without end.
    const AudioEvent* audioEvent = instance.Event();
    if (audioEvent == nullptr || instance.FailedClipCount() == 0) return false;
    switch (audioEvent->_modeType) {
        case AudioModeType::Loopable:
            // The loop clip is the one that would play next, so its failure ends the play. A
            // failed intro alone does not.
            return instance.ClipFailed(static_cast<int>(LoopTrackIDs::Loop));
        case AudioModeType::Simultaneously:
            // Such an instance keeps to a single clip, so the failure of that clip leaves nothing
            // else to try.
            return instance.ClipFailed(instance.LastClipPlayed());
        default:
            // The other modes move between clips and give up once as many have failed as the event
            // has: with three clips, one or two failures still let the play go on.
            return instance.FailedClipCount() >= static_cast<int>(audioEvent->_audioClips.size());
    }
}

// Starts the next clip on the same instance, so the id the caller holds stays valid across clips.
// The mixer group chosen for the first clip is kept.
void AudioService::PlayAgain(InternalAudioEvent& instance) {
    const AudioEvent* audioEvent = instance.Event();
    if (audioEvent == nullptr) return;
    const auto& clips = audioEvent->_audioClips;
    const int n = static_cast<int>(clips.size());
    const engine::AudioMixerGroup* group = instance.CurrentAudioMixerGroup();
    switch (audioEvent->_modeType) {
        case AudioModeType::Random: {
            const int i = Draw(n);
            instance.PlayAgain(clips[static_cast<std::size_t>(i)], !audioEvent->_loop, group);
            return;
        }
        case AudioModeType::RandomlyUnique: {
            // The mask holds 31 usable bits (offsets wrap beyond): a longer list is drawn freely
            // rather than searched for a clear bit that may not exist.
            if (n > MaxUniqueClips) {
                instance.PlayAgain(clips[static_cast<std::size_t>(Draw(n))], !audioEvent->_loop, group);
                return;
            }
            zarvo::IBitMask& mask = instance.UniquelyPlayed();
            // Once all n bits are set the mask is reset, as the draw loop below would otherwise
            // find no clear bit and never end. For n = 3 the full value is (1 << 3) - 1 = 7. The
            // 64-bit one keeps the shift by 31 in range.
            if (mask.IntValue() == static_cast<std::int32_t>((std::int64_t{1} << n) - 1)) mask.Reset(0, 8);
            int i = Draw(n);
            while (mask.GetBit(i)) i = Draw(n);
            mask.SetTrue(i);
            instance.PlayAgain(clips[static_cast<std::size_t>(i)], !audioEvent->_loop, group);
            return;
        }
        case AudioModeType::Sequence: {
            // With three clips, index 1 is followed by 2, and 2 by (2 + 1) % 3 = 0. Index 2 is
            // flagged as the last clip unless the event loops.
            const int i = (instance.LastClipPlayed() + 1) % n;
            // Stored before the clip starts: if it fails at once, the nested callback must step on
            // from this index and not try the same clip again.
            instance.SetLastClipPlayed(i);
            instance.PlayAgain(clips[static_cast<std::size_t>(i)], !audioEvent->_loop && i == n - 1, group);
            return;
        }
        case AudioModeType::Loopable: {
            // The loop clip sits at index 1, so the access below needs at least two clips.
            if (n < 2) {
                if (_logger) {
                    _logger->Log("Attempting to play the loop sound for: {0} with a clipCount of: {1}",
                                 audioEvent->Name(), n);
                }
                return;
            }
            instance.PlayAgain(clips[static_cast<std::size_t>(LoopTrackIDs::Loop)], false, group);
            return;
        }
        case AudioModeType::Simultaneously: {
            const int i = instance.LastClipPlayed();
            if (i < n) instance.PlayAgain(clips[static_cast<std::size_t>(i)], !audioEvent->_loop, group);
            return;
        }
    }
    if (_logger) _logger->LogError("No handling for AudioModeType " + ToString(audioEvent->_modeType));
}

// A loopable event with a third clip is not cut off: its outro starts, flagged as the last clip,
// and the finished callback releases the instance later. Everything else is released at once, and
// an unknown id is ignored.
void AudioService::Stop(int id) {
    InternalAudioEvent* instance = Find(id);
    if (instance == nullptr) return;
    const AudioEvent* audioEvent = instance->Event();
    if (audioEvent != nullptr && audioEvent->_modeType == AudioModeType::Loopable &&
        audioEvent->_audioClips.size() > 2) {
        instance->PlayAgain(audioEvent->_audioClips[static_cast<std::size_t>(LoopTrackIDs::Outro)], true,
                            instance->CurrentAudioMixerGroup());
        return;
    }
    Release(*instance);
}

void AudioService::Release(InternalAudioEvent& instance) {
    // Goes first, so that releasing the source cannot lead back into OnFinishPlayingAudioEvent for
    // an instance that is being taken down.
    instance.UnregisterPlayedCallback();
    const auto it = std::find_if(_internalEvents.begin(), _internalEvents.end(),
                                 [&](const auto& entry) { return entry.second == &instance; });
    // The instance may be absent from the list, since a reload clears it while outros still play.
    // Its source and the instance itself must be released all the same.
    if (it != _internalEvents.end()) _internalEvents.erase(it);
    // The source is fetched and released while the instance still refers to it, hence before
    // instance.Release().
    if (PoolableAudioSource* source = instance.Source()) source->Release();
    instance.Release();
}

void AudioService::StopAll(const AudioEvent* audioEvent) {
    if (audioEvent == nullptr) return;
    for (const auto& [id, instance] : _internalEvents) {
        if (instance == nullptr) {
            if (_logger) {
                _logger->LogError("AudioService.StopAll for " + audioEvent->Name() +
                                  " encountered null internalEvent");
            }
            continue;
        }
        if (instance->Event() == nullptr) {
            if (_logger) {
                _logger->LogError("{0}.{1} for {2} encountered null or destroyed {3}.{4}. UDID: {5}",
                                  "AudioService", "StopAll", audioEvent->Name(), "internalEvent",
                                  "AudioEvent", id);
            }
            continue;
        }
        // Compared by name, so a play started from another record with the same name matches too.
        if (instance->Active() && instance->Event()->Name() == audioEvent->Name()) {
            _removeAudioEventHashList.push_back(id);
            break;
        }
    }
    // Stop can erase from _internalEvents, which would invalidate the loop above. The id is
    // therefore noted first and stopped once the loop is over.
    for (const int id : _removeAudioEventHashList) Stop(id);
    _removeAudioEventHashList.clear();
}

void AudioService::StopAll() {
    for (const auto& [id, instance] : _internalEvents) {
        if (instance != nullptr && instance->Active()) _removeAudioEventHashList.push_back(id);
    }
    for (const int id : _removeAudioEventHashList) Stop(id);
    // The list is a member shared by both StopAll methods and must be empty again on return, or
    // the next call would stop stale ids.
    _removeAudioEventHashList.clear();
}

// An instance playing its outro after Stop is still listed and therefore counts as playing.
bool AudioService::IsPlaying(std::string_view type) const {
    return std::any_of(_internalEvents.begin(), _internalEvents.end(), [&](const auto& entry) {
        return entry.second->Event() != nullptr && entry.second->Event()->Name() == type;
    });
}

// The service owns the source. Once the play ends, the same object may be given to another play,
// so callers should ask again by id and not keep the pointer.
PoolableAudioSource* AudioService::GetAudioSource(int id) const {
    const InternalAudioEvent* instance = Find(id);
    return instance != nullptr ? instance->Source() : nullptr;
}

void AudioService::OnApplicationReload() {
    // Comes before the list is cleared, because StopAll finds the instances through it.
    StopAll();
    // Instances still playing an outro finish on their own: unregistered here, released by their
    // finished callback.
    _internalEvents.clear();
}

// Null means that no group is set. An unknown group name is logged, but the sound still plays,
// only without a group.
const engine::AudioMixerGroup* AudioService::GroupFor(const AudioEvent& audioEvent,
                                                      bool isLocalPlayerOutput) const {
    const std::string& name = isLocalPlayerOutput ? audioEvent._localOutput : audioEvent._output;
    if (name.empty() || name == "None" || _audioMixer == nullptr) return nullptr;
    if (const engine::AudioMixerGroup* group = _audioMixer->FindGroup(name)) return group;
    if (_logger)
        _logger->LogError("Unable to find AudioMixerGroup '{0}' for AudioEvent: {1}", name,
                          audioEvent.Name());
    return nullptr;
}

float AudioService::GetAttenuation(float percentage) const {
    return engine::VolumePercentToDecibels(percentage, _attenuationCurve, _muteVolume, _maxVolume);
}

void AudioService::SetVolumeParameter(const char* name, float percentage) {
    if (_audioMixer == nullptr) return;
    if (!_audioMixer->SetFloat(name, GetAttenuation(percentage)) && _logger) {
        _logger->LogError("Unable to set {0} Volume: {1}", name, percentage);
    }
}

// The value set and the value logged differ: the message shows the game-side input, such as the
// health, and not the mixer number computed from it.
void AudioService::SetPercentageParameter(const char* name, float value, float logged) {
    if (_audioMixer == nullptr) return;
    if (!_audioMixer->SetFloat(name, value) && _logger) {
        _logger->LogError("Unable to set {0} Percentage: {1}", name, logged);
    }
}

void AudioService::SetVolume() {
    SetVolumeParameter(AudioConstants::MusicVolumeParam, _userSettings->MusicVolume);
    SetVolumeParameter(AudioConstants::VOVolumeParam, _userSettings->VOVolume);
    SetVolumeParameter(AudioConstants::SFXVolumeParam, _userSettings->SFXVolume);
}

// The setting is stored even without a mixer, and MuteMusic(false) later reads it back.
void AudioService::SetMusicVolume(float percentage) {
    SetVolumeParameter(AudioConstants::MusicVolumeParam, percentage);
    if (_userSettings) _userSettings->MusicVolume = percentage;
}

void AudioService::SetVOVolume(float percentage) {
    SetVolumeParameter(AudioConstants::VOVolumeParam, percentage);
    if (_userSettings) _userSettings->VOVolume = percentage;
}

void AudioService::SetSoundEffectVolume(float percentage) {
    SetVolumeParameter(AudioConstants::SFXVolumeParam, percentage);
    if (_userSettings) _userSettings->SFXVolume = percentage;
}

void AudioService::MuteMusic(bool muted) {
    if (_audioMixer == nullptr) return;
    // Muting leaves the stored setting alone, so unmuting returns to the user's volume, or to 100
    // without settings.
    const float percentage = muted ? 0.0f : (_userSettings ? _userSettings->MusicVolume : 100.0f);
    _audioMixer->SetFloat(AudioConstants::MusicVolumeParam, GetAttenuation(percentage));
}

void AudioService::MuteGameSFX(bool muted) {
    if (_audioMixer == nullptr) return;
    // This parameter is separate from the user's SFX volume, so unmuting can go straight to 100
    // without losing that setting.
    _audioMixer->SetFloat(AudioConstants::SFX_Gameplay_Volume, GetAttenuation(muted ? 0.0f : 100.0f));
}

void AudioService::SetHealthParams(float healthPercentage) {
    const float h = healthPercentage;
    // Health is a fraction from 0 to 1. At 0.3 the filter gets 600 + 21400 * 0.3 = 7020, and the
    // music value is 10 + 1190 * (1 - 0.3 / 0.6) = 605. From 0.6 upwards the music value stays at
    // 10.
    SetPercentageParameter(AudioConstants::LowHealthFilter, 600.0f + (22000.0f - 600.0f) * Clamp01(h), h);
    SetPercentageParameter(
        AudioConstants::LowHealthMusic,
        10.0f + (1200.0f - 10.0f) * Clamp01(1.0f - h / AudioConstants::ApplyLowHealthMusicThreshold), h);
}

void AudioService::SetLocalPlayerKillStreak(int killStreak) {
    // Streaks below 3 give 0, 3 gives 0.2, and 6 gives 0.2 + 3 * 0.8 / 3 = 1, where the clamp
    // holds longer ones.
    const float s = killStreak < 3 ? 0.0f : 0.2f + static_cast<float>(killStreak - 3) * 0.8f / 3.0f;
    const float t = Clamp01(s);
    SetPercentageParameter(AudioConstants::KillStreakEffectDepth, 0.5f * t, t);
    // The wet mix follows a smooth curve and the depth a straight line. At t = 0.2 the depth is
    // 0.1 and the mix 0.7 * (0.12 - 0.016) = 0.0728.
    SetPercentageParameter(AudioConstants::KillStreakWetMix, 0.7f * (3.0f * t * t - 2.0f * t * t * t), t);
}

// Clips are cached under their own names. Null entries are skipped, so a partly failed load still
// caches the rest.
void AudioService::OnAudioClipsLoaded(const std::vector<std::shared_ptr<const engine::AudioClip>>& clips) {
    if (!_resourceService) return;
    for (const auto& clip : clips) {
        if (clip != nullptr) _resourceService->CacheClip(clip->Name(), clip);
    }
}

// The size is read again on each round, so a source added during a tick is itself ticked in the
// same call.
void AudioService::Update(float deltaTime) {
    // A tick may release sources or spawn new ones (growing the pool): index, not iterators.
    for (std::size_t i = 0; i < _sources.size(); ++i) _sources[i]->Tick(deltaTime);
}

}  // namespace skyrend::app
