/*
 * Turns animation events into particle emission and sound. ListenTo registers one handler per
 * event name on an animator and keeps the returned tokens, which StopListening later hands back. A
 * handler looks up its group through Group and its number through Count, then drives the group's
 * particle system, and the bursts end in PlayAudio. Initialize only supplies the sound output, so
 * bursts work without it, silently.
 */
#include "effects/AE_BurstParticles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

#include "app/audio/AudioEvent.h"
#include "engine/animation/Animator.h"

namespace skyrend::effects {

namespace {

// Counts beyond this are far past any system's particle cap.
constexpr float MaxCount = 1.0e9f;

}  // namespace

void AE_BurstParticles::Initialize(std::shared_ptr<app::ISoundPlayer> audioService, bool isLocalPlayer) {
    _audioService = std::move(audioService);
    _isLocalPlayer = isLocalPlayer;
}

// Dropping the old handlers first means that calling this twice, even with the same animator,
// never leaves an event handled twice.
void AE_BurstParticles::ListenTo(engine::Animator& animator) {
    StopListening();
    _animator = &animator;
    using Operation = void (AE_BurstParticles::*)(const engine::AnimationEvent&);
    // Each row pairs an event name with the method that serves it, and row i owns token i. The
    // assertion below ties the table to the token array, so a fifth event needs a larger array
    // too.
    const std::pair<const char*, Operation> operations[] = {
        {BurstParticlesEvent, &AE_BurstParticles::BurstParticles},
        {BurstParticlesStaticEvent, &AE_BurstParticles::BurstParticlesStatic},
        {EmitParticlesEvent, &AE_BurstParticles::EmitParticles},
        {EmitNoParamsEvent, &AE_BurstParticles::EmitNoParams}};
    static_assert(std::size(operations) == std::tuple_size_v<decltype(_handlerTokens)>);
    // A component destroyed without waking never says goodbye: its handlers find it gone.
    const engine::ObjectRef<AE_BurstParticles> self(this);
    for (std::size_t i = 0; i < _handlerTokens.size(); ++i) {
        const Operation operation = operations[i].second;
        _handlerTokens[i] = animator.AddEventHandler(operations[i].first,
                                                     [self, operation](const engine::AnimationEvent& event) {
                                                         if (AE_BurstParticles* component = self.Get())
                                                             (component->*operation)(event);
                                                     });
    }
}

// The reference yields null once the animator is destroyed, and then there is nothing to remove
// from. Clearing the reference and the tokens makes a repeated call harmless.
void AE_BurstParticles::StopListening() {
    if (engine::Animator* animator = _animator.Get())
        for (const int token : _handlerTokens) animator->RemoveEventHandler(token);
    _animator = nullptr;
    _handlerTokens.fill(0);
}

// Handlers come off before the sound service is let go, and the base class is told last.
void AE_BurstParticles::OnDestroy() {
    StopListening();
    _audioService.reset();
    ZarvoBehaviour::OnDestroy();
}

// The returned pointer points into _effectsGroups, so use it at once and don't keep it across a
// change to that vector.
const AE_BurstParticles::EffectsGroup* AE_BurstParticles::Group(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _effectsGroups.size()) return nullptr;
    const EffectsGroup& group = _effectsGroups[static_cast<std::size_t>(index)];
    return group.particleSystem ? &group : nullptr;
}

// The clamp comes before the cast because converting a float outside int's range is undefined in
// C++, and NaN, which a clamp would let through, is caught first. So 7.9 gives 7, 3e9 gives 1e9,
// and a negative value stays negative.
int AE_BurstParticles::Count(const engine::AnimationEvent& event) {
    const float value = event.floatParameter;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -MaxCount, MaxCount));
}

void AE_BurstParticles::PlayAudio() {
    if (_audioService && _audio) _audioService->PlayAt(*_audio, Transform().GetPosition(), _isLocalPlayer);
}

// A missing group or Location returns before PlayAudio, so such an event is silent as well. A
// count of zero still plays the sound.
void AE_BurstParticles::BurstParticles(const engine::AnimationEvent& event) {
    if (!IsEnabled()) return;
    const EffectsGroup* group = Group(event.intParameter);
    const engine::Transform* location = group != nullptr ? group->Location.Get() : nullptr;
    if (location == nullptr) return;
    group->particleSystem->EmitAt(location->GetPosition(), Count(event));
    PlayAudio();
}

void AE_BurstParticles::BurstParticlesStatic(const engine::AnimationEvent& event) {
    if (!IsEnabled()) return;
    const EffectsGroup* group = Group(event.intParameter);
    if (group == nullptr) return;
    group->particleSystem->Emit(Count(event));
    PlayAudio();
}

// The rate stays on the system until something sets it again, so a clip ends a stream with a
// second event whose float is 0. Fractions are lost: 2.7 sets a rate of 2.
void AE_BurstParticles::EmitParticles(const engine::AnimationEvent& event) {
    if (!IsEnabled()) return;
    if (const EffectsGroup* group = Group(event.intParameter))
        group->particleSystem->rateOverTime = static_cast<float>(Count(event));
}

void AE_BurstParticles::EmitNoParams(const engine::AnimationEvent& event) {
    if (const EffectsGroup* group = Group(event.intParameter)) group->particleSystem->Emit(Count(event));
    PlayAudio();
}

}  // namespace skyrend::effects
