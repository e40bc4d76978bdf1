#pragma once
// The seams a pawn view's hurt and death go through: the body's ragdoll, the visual records and
// effects of a kill, and the experience coins of the local killer. Each may be missing; the view then skips
// only the step that needs it. The sounds go through app::ISoundPlayer.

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
class VisualDataService;
class VisualEffectData;
}  // namespace skyrend::app
namespace skyrend::effects {
class VisualEffectService;
}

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

// The visual records a death reads and the effect service that plays a kill.
class IPawnDeathVisuals {
public:
    virtual ~IPawnDeathVisuals() = default;
    // Empty without the avatar's record.
    virtual PawnDeathAudio DeathAudio(std::int32_t avatarID) const = 0;
    // None without the weapon's visual record or a kill effect in it.
    virtual std::shared_ptr<app::VisualEffectData> KillEffect(std::int32_t weaponID) const = 0;
    virtual void PlayEffect(const std::shared_ptr<app::VisualEffectData>& effect, engine::Vector3 position,
                            bool isLocalPlayer, bool isEnemy) = 0;
};

// The visual data service and the visual effect service (either may be missing).
class VisualServicesPawnDeath final : public IPawnDeathVisuals {
public:
    VisualServicesPawnDeath(std::shared_ptr<const app::VisualDataService> records,
                            std::shared_ptr<effects::VisualEffectService> effects)
        : _records(std::move(records)), _effects(std::move(effects)) {}
    PawnDeathAudio DeathAudio(std::int32_t avatarID) const override;
    std::shared_ptr<app::VisualEffectData> KillEffect(std::int32_t weaponID) const override;
    void PlayEffect(const std::shared_ptr<app::VisualEffectData>& effect, engine::Vector3 position,
                    bool isLocalPlayer, bool isEnemy) override;

private:
    std::shared_ptr<const app::VisualDataService> _records;
    std::shared_ptr<effects::VisualEffectService> _effects;
};

}  // namespace skyrend::presentation
