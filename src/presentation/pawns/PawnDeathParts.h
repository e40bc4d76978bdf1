#pragma once
// The seams a pawn view's hurt and death go through: the body's ragdoll and the visual records of a kill
// (the avatar's death sounds, the weapon's kill effect). The sounds go through app::ISoundPlayer, the
// effects through IProjectileEffects.

#include <cstdint>
#include <memory>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Vector2D.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnStatusAudio.h"

namespace skyrend::app {
class AudioEvent;
class IVisualDataService;
class VisualEffectData;
}  // namespace skyrend::app

namespace skyrend::presentation {

// The physics body a dead pilot falls as. It lies a while, raises DespawnBegin and fades (FadePercent
// 0 to 1), then raises DespawnComplete; a body exploded into gibs raises DespawnComplete at once.
class IRagdoll {
public:
    virtual ~IRagdoll() = default;
    // `isGibbed`: the body explodes into gibs instead of falling.
    virtual void StartRagdoll(game::Vector2D velocity, bool isGibbed) = 0;
    // The body hangs, without gravity or collisions, on what the pawn facade ties its root body to.
    virtual void StartJetpackDeath() = 0;
    // The hanging body bursts into gibs at `position`.
    virtual void EndJetpackDeath(engine::Vector3 position) = 0;
    // The body the others hang on; none without physics.
    virtual engine::RigidBody* RootRigidBody() const = 0;
    // The kill information (it may arrive before or after the death): severed limbs, burning.
    virtual void TriggerDeathStyle(const online::KillInfo& killInfo) = 0;
    virtual void ToggleRagdoll(bool enabled, game::Vector2D velocity, bool isJetpackDeath) = 0;
    virtual void SetAnimatorToCullUpdates() = 0;
    virtual bool IsShowing() const = 0;
    virtual float FadePercent() const = 0;
    virtual engine::Transform* RagdollRoot() = 0;
    virtual engine::Event<IRagdoll&>& RagdollDespawnBegin() = 0;
    virtual engine::Event<IRagdoll&>& RagdollDespawnComplete() = 0;
    // (contact position, contact normal) of a hard bone contact, and of a gib's.
    virtual engine::Event<engine::Vector3, engine::Vector3>& RagdollCollision() = 0;
    virtual engine::Event<engine::Vector3, engine::Vector3>& GibCollision() = 0;
};

// The avatar's two death sounds; either may be missing.
struct PawnDeathAudio {
    std::shared_ptr<const app::AudioEvent> Death;
    std::shared_ptr<const app::AudioEvent> LocalPlayerDeath;
};

// The avatar's two death sounds; empty without its record.
PawnDeathAudio DeathAudioOf(const app::IVisualDataService& visuals, std::int32_t avatarID);
// The weapon's kill effect; none without its record or a kill effect in it.
std::shared_ptr<app::VisualEffectData> KillEffectOf(const app::IVisualDataService& visuals,
                                                    std::int32_t weaponID);

}  // namespace skyrend::presentation
