#pragma once
// Particle bursts called by an animation clip's events, with a sound after each burst. The four events
// take the group index from the event's int and the particle count from its float, truncated toward zero:
//   BurstParticles        (when enabled) emits at the group's Location
//   BurstParticlesStatic  (when enabled) emits where the group's system is, by its own emission settings
//   EmitParticles         (when enabled) sets the group's emission rate over time to the count; silent
//   EmitNoParams          emits as BurstParticlesStatic, also while disabled
// An index outside the groups, or a group without a system (BurstParticles: or without a Location), emits
// nothing. The sound `_audio` plays at the component's position on the output Initialize chose, after each
// burst and after every EmitNoParams even when it emitted nothing. The component hears the events of the
// animator it listens to until either is destroyed. Main thread only; nothing is allocated per event.

#include <array>
#include <memory>
#include <vector>

#include "app/audio/ISoundPlayer.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "engine/animation/AnimatorController.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Animator;
}
namespace skyrend::app {
class AudioEvent;
}

namespace skyrend::effects {

class AE_BurstParticles final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* BurstParticlesEvent = "BurstParticles";
    static constexpr const char* BurstParticlesStaticEvent = "BurstParticlesStatic";
    static constexpr const char* EmitParticlesEvent = "EmitParticles";
    static constexpr const char* EmitNoParamsEvent = "EmitNoParams";

    struct EffectsGroup {
        engine::ObjectRef<engine::ParticleSystem> particleSystem;
        engine::ObjectRef<engine::Transform> Location;
    };

    // ---- designer fields ----
    std::vector<EffectsGroup> _effectsGroups;
    std::shared_ptr<const app::AudioEvent> _audio;

    // Where the sound plays (none: silent) and whether on the local player's output.
    void Initialize(std::shared_ptr<app::ISoundPlayer> audioService, bool isLocalPlayer);
    // Takes the four events of `animator`'s clips from now on, in place of the animator heard before.
    void ListenTo(engine::Animator& animator);

    void BurstParticles(const engine::AnimationEvent& event);
    void BurstParticlesStatic(const engine::AnimationEvent& event);
    void EmitParticles(const engine::AnimationEvent& event);
    void EmitNoParams(const engine::AnimationEvent& event);

    bool IsLocalPlayer() const { return _isLocalPlayer; }
    const std::shared_ptr<app::ISoundPlayer>& AudioService() const { return _audioService; }

protected:
    void OnDestroy() override;

private:
    // The group at `index` when it has a system; none otherwise.
    const EffectsGroup* Group(int index) const;
    static int Count(const engine::AnimationEvent& event);
    void PlayAudio();
    void StopListening();

    std::shared_ptr<app::ISoundPlayer> _audioService;
    bool _isLocalPlayer = false;
    engine::ObjectRef<engine::Animator> _animator;
    std::array<int, 4> _handlerTokens{};
};

}  // namespace skyrend::effects
