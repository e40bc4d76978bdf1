#pragma once
// Scene components that let designers play sounds without code. AudioTrigger plays and stops one
// event at chosen moments of its life; AnimationAudio plays and stops events from animation keyframe
// events. Both get the AudioService from their object context ([Inject] "AudioService").

#include <cstdint>
#include <memory>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/Reflection.h"

namespace skyrend::app {

enum class AudioTriggerType : std::int32_t {
    None = 0,
    OnWake = 1,        // when the component is injected
    OnActivate = 2,    // each time it becomes active after injection
    OnDeactivate = 3,  // when it becomes inactive
    OnRemove = 4,      // when it is destroyed
    OnFirstTick = 5,   // at its first tick
};

inline constexpr const char* MissingAudioContextMessage =
    "Audio trigger has no GameObjectContext.  You must have a game object context attached, with the audio "
    "trigger in the Components list in order for it to play.";

class AudioTrigger : public zarvo::ZarvoBehaviour, public zarvo::IInitialize {
public:
    std::shared_ptr<AudioService> Audio;  // injected

    // Designer settings.
    AudioTriggerType _playTrigger = AudioTriggerType::None;
    AudioTriggerType _stopTrigger = AudioTriggerType::None;
    std::shared_ptr<AudioEvent> _audioEvent;
    bool _followTarget = false;
    engine::ObjectRef<engine::Transform> _followTransform;  // none: the trigger's own transform

    void Initialize() override;
    void Play();
    // Stops the last play; the stored id stays.
    void Stop();
    // The last answer of Play (a play id or a refusal code), -1 before any.
    int AudioEventID() const { return _audioEventID; }

    static void Describe(zarvo::BuilderOf<AudioTrigger> auto& t) {
        t.Name("Skyrend.AudioTrigger");
        t.Inject("AudioService", &AudioTrigger::Audio);
    }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { _applicationQuit = true; }

private:
    int _audioEventID = AudioConstants::InvalidID;
    bool _applicationQuit = false;
    bool _isInitialized = false;
};

class AnimationAudio : public zarvo::ZarvoBehaviour, public zarvo::IInitialize {
public:
    std::shared_ptr<AudioService> Audio;  // injected

    void Initialize() override;
    // Keyframe events: plays on the normal output without a transform; stops the first instance of the
    // event's name.
    void Play(const AudioEvent* audioEvent);
    void Stop(const AudioEvent* audioEvent);

    static void Describe(zarvo::BuilderOf<AnimationAudio> auto& t) {
        t.Name("Skyrend.AnimationAudio");
        t.Inject("AudioService", &AnimationAudio::Audio);
    }
};

}  // namespace skyrend::app
