#pragma once
// Blood spraying from where a ragdoll lost a part: a pooled object with one particle emitter, which plays
// when the object is activated. RagdollBloodFactory pools them per pawn (PoolSize made in advance).
// Main thread.

#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "foundation/di/Factories.h"

namespace skyrend::presentation {

class RagdollBlood final : public zarvo::MonoPoolable {
public:
    // ---- designer reference ----
    engine::ParticleSystem* _particleSystem = nullptr;

    void PlayEffect();
    // Stops emitting; live drops run their course.
    void StopEffect();
    bool IsEmitting() const { return _particleSystem != nullptr && _particleSystem->IsEmitting(); }
};

class RagdollBloodFactory final : public zarvo::MonoFactory<RagdollBlood> {
public:
    static constexpr int PoolSize = 20;
    using MonoFactory::MonoFactory;
};

// The template of RagdollBloodFactory's objects: a short dark-red spray.
const engine::Prefab& RagdollBloodTemplate();

}  // namespace skyrend::presentation
