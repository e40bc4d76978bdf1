#pragma once
// Plays AudioEvent records: picks the clip by the event's mode, takes a pooled source and instance,
// loads the clip through the clip loader and routes it to a mixer group. Play answers a positive play
// id, or a refusal code: -1 nothing played, -2 a sequence event already plays, -3 the event's
// instance limit; as the client's sound player every refusal is NoSound. Without audio (no sources) every
// play is refused and the first refusal alone is logged. It also sets the mixer's exposed
// parameters (user volumes, low health, kill streak). Main thread only; nothing is allocated per play once
// the pools are warm.
//
// The frame loop calls Update with the scaled frame time (the sources time their clips by it); the
// engine AudioSystem is ticked on its own and must outlive the service.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/IAudioClipLoader.h"
#include "app/audio/ISoundPlayer.h"
#include "app/audio/InternalAudioEvent.h"
#include "app/audio/PoolableAudioSource.h"
#include "data/caches/ApplicationSignals.h"
#include "data/settings/UserSettingsRecord.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioSystem.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

// The user's three volume percentages (0-100), kept in the user settings record.
using AudioVolumes = data::AudioSettingsData;

struct AudioServiceSetup {
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // Playback and the mixer; none: there are no sources and nothing plays.
    engine::AudioSystem* Audio = nullptr;
    std::shared_ptr<IAudioClipLoader> ResourceService;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloaded;
    std::shared_ptr<AudioVolumes> UserSettings;
    engine::AnimationCurve AttenuationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float MuteVolume = -80.0f;
    float MaxVolume = 0.0f;
    int SourcePoolSize = AudioConstants::AudioSourcePoolCount;
    // 0: no instance pool (every play is refused).
    int InternalEventPoolSize = AudioConstants::AudioSourcePoolCount;
    std::uint32_t Seed = std::random_device{}();
};

class AudioService final : public ISoundPlayer {
public:
    explicit AudioService(AudioServiceSetup setup);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // The source follows `transformToFollow` (none: stays at the origin).
    int Play(const AudioEvent* audioEvent, engine::Transform* transformToFollow, bool isLocalPlayerOutput);
    int Play(const AudioEvent* audioEvent, engine::Vector3 positionToFollow, bool isLocalPlayerOutput);
    // A Loopable event with an outro plays it first; ids not playing are ignored.
    void Stop(int id) override;
    // Stops the first playing instance whose event has the same Name (one instance, not all).
    void StopAll(const AudioEvent* audioEvent);
    void StopAll();

    // ---- the sound player ----
    int Play(const AudioEvent& sound, engine::Transform& follow, bool isLocalPlayerOutput) override;
    int PlayAt(const AudioEvent& sound, engine::Vector3 position, bool isLocalPlayerOutput) override;
    int PlayUnplaced(const AudioEvent& sound, bool isLocalPlayerOutput) override;
    void StopAll(const AudioEvent& sound) override { StopAll(&sound); }

    bool IsPlaying(std::string_view type) const;
    PoolableAudioSource* GetAudioSource(int id) const;

    void SetMusicVolume(float percentage);
    void SetVOVolume(float percentage);
    void SetSoundEffectVolume(float percentage);
    void MuteMusic(bool muted);
    void MuteGameSFX(bool muted);
    void SetHealthParams(float healthPercentage);
    void SetLocalPlayerKillStreak(int killStreak);
    float GetAttenuation(float percentage) const;

    engine::AudioListener* Listener() const { return _audio != nullptr ? &_audio->Listener() : nullptr; }
    const AudioVolumes* Volumes() const { return _userSettings.get(); }
    void OnAudioClipsLoaded(const std::vector<std::shared_ptr<const engine::AudioClip>>& clips);

    // Advances every source by the scaled frame time.
    void Update(float deltaTime);
    // The scene loader's gameplay-scene-unloaded notification: every instance stops (outros play).
    void OnGameplaySceneUnloaded() { StopAll(); }

    // Registered instances (tests and diagnostics).
    int ActiveCount() const { return static_cast<int>(_internalEvents.size()); }

private:
    int PlayBody(const AudioEvent& audioEvent, bool isLocalPlayerOutput, engine::Transform* transform,
                 engine::Vector3 position);
    struct Spawned {
        InternalAudioEvent* Instance;
        PoolableAudioSource* Source;
        int Id;
    };
    Spawned Spawn(const AudioEvent& audioEvent, engine::Transform* transform, engine::Vector3 position);
    void PlayAgain(InternalAudioEvent& instance);
    void Release(InternalAudioEvent& instance);
    void OnFinishPlayingAudioEvent(InternalAudioEvent& instance);
    bool CannotContinue(const InternalAudioEvent& instance) const;
    void OnApplicationReload();
    const engine::AudioMixerGroup* GroupFor(const AudioEvent& audioEvent, bool isLocalPlayerOutput) const;
    void SetVolumeParameter(const char* name, float percentage);
    void SetPercentageParameter(const char* name, float value, float logged);
    void SetVolume();
    PoolableAudioSource* SpawnSource();
    int Draw(int count);
    InternalAudioEvent* Find(int id) const;
    // Whether a refused play is logged: without audio every play is refused, and only the first is.
    bool ReportRefusal();

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    engine::AudioSystem* _audio;
    std::mt19937 _random;
    std::vector<std::unique_ptr<PoolableAudioSource>> _sources;
    bool _hasInternalEventPool;
    std::vector<std::shared_ptr<InternalAudioEvent>> _instances;
    // Play id -> instance, in the order registered (ids only grow, so sorted by id). A vector with
    // room reserved keeps plays free of allocation.
    std::vector<std::pair<int, InternalAudioEvent*>> _internalEvents;
    std::shared_ptr<data::ApplicationReloadSignal> _applicationReloaded;
    AudioEventPlayedHandler _played;
    std::shared_ptr<IAudioClipLoader> _resourceService;
    engine::AudioMixer* _audioMixer;
    std::shared_ptr<AudioVolumes> _userSettings;
    engine::AnimationCurve _attenuationCurve;
    float _muteVolume;
    float _maxVolume;
    int _udidGenerator = 0;
    bool _reportedNoAudio = false;
    std::vector<int> _removeAudioEventHashList;
};

}  // namespace skyrend::app
