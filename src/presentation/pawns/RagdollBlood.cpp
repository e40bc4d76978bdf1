/*
 * Builds the pooled blood spray and controls its emitter. The template's build function adds the
 * component and the emitter to the same object and links them; PlayEffect and StopEffect then work
 * through that link and do nothing while it is null.
 */
#include "presentation/pawns/RagdollBlood.h"

#include "effects/EmitterLook.h"
#include "engine/GameObject.h"

namespace skyrend::presentation {

void RagdollBlood::PlayEffect() {
    if (_particleSystem != nullptr) _particleSystem->Play();
}

void RagdollBlood::StopEffect() {
    if (_particleSystem != nullptr)
        _particleSystem->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

const engine::Prefab& RagdollBloodTemplate() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid and every caller shares one template.
    static const engine::Prefab prefab("RagdollBlood", [](engine::GameObject& object) {
        auto& blood = object.AddComponent<RagdollBlood>();
        auto& spray = object.AddComponent<engine::ParticleSystem>();
        spray.playOnAwake = true;
        // At 40 drops a second, each living at most 0.6 s, about 24 are alive at once, within the
        // cap of 48.
        effects::ApplyLook(spray, {.lifetimeMin = 0.3f,
                                   .lifetimeMax = 0.6f,
                                   .speedMin = 1.0f,
                                   .speedMax = 2.5f,
                                   .sizeMin = 0.04f,
                                   .sizeMax = 0.09f,
                                   .first = {0.45f, 0.02f, 0.03f, 1.0f},
                                   .second = {0.7f, 0.05f, 0.05f, 1.0f},
                                   .duration = 1.0f,
                                   .rate = 40.0f,
                                   .arcDegrees = 50.0f,
                                   .gravity = 1.0f,
                                   .maxParticles = 48,
                                   .alpha = {{1.0f, 0.0f}, {0.0f, 1.0f}},
                                   .sortingOrder = 200});
        blood._particleSystem = &spray;
    });
    return prefab;
}

}  // namespace skyrend::presentation
