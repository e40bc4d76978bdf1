#include "presentation/pawns/RagdollBlood.h"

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
    static const engine::Prefab prefab("RagdollBlood", [](engine::GameObject& object) {
        auto& blood = object.AddComponent<RagdollBlood>();
        auto& spray = object.AddComponent<engine::ParticleSystem>();
        spray.loop = true;
        spray.duration = 1.0f;
        spray.playOnAwake = true;
        spray.startLifetimeMin = 0.3f;
        spray.startLifetimeMax = 0.6f;
        spray.startSpeedMin = 1.0f;
        spray.startSpeedMax = 2.5f;
        spray.startSizeMin = 0.04f;
        spray.startSizeMax = 0.09f;
        spray.startColor.kind = engine::StartColor::Kind::TwoColors;
        spray.startColor.colorMin = {0.45f, 0.02f, 0.03f, 1.0f};
        spray.startColor.colorMax = {0.7f, 0.05f, 0.05f, 1.0f};
        spray.gravityModifier = 1.0f;
        spray.rateOverTime = 40.0f;
        spray.maxParticles = 48;
        spray.arcDegrees = 50.0f;
        spray.alphaOverLifetime = {{1.0f, 0.0f}, {0.0f, 1.0f}};
        spray.SetSortingOrder(200);
        blood._particleSystem = &spray;
    });
    return prefab;
}

}  // namespace skyrend::presentation
