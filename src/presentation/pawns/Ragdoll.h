#pragma once
// The body a dead pilot falls as. The pilot's model follows the root rigid body (the torso) in the game's
// physics world (colliding with the arena's extruded edges), launched with the pawn's death velocity; each
// limb that has a body (head, arms, legs) is hinged to it at its bone, within its swing, and the bone turns
// with it. After 2.5 s (2.0 s in the survival mode) it fades for 0.5 s and resets, so the same view can
// respawn. The kill decides which
// parts are severed: each flies off as a gib (effects/Gib.h) made from the part's own drawings and is
// hidden on the body, and blood sprays from its bone until the body is cleaned up. A gibbing kill with gore
// shown throws all six gibs instead of a body.
//
// A burning kill dissolves the body over one second (_burningDeathAnimation); the dissolve is undone when
// the body is cleaned up or the pawn respawns. A jetpack death places the bodies at once and hangs them,
// without gravity or collisions, on what the pawn facade ties the root body to; its end bursts into gibs.
//
// Timing: StartRagdoll switches physics on at the end of the frame's updates (LateUpdate) and launches at
// the next one; the launch impulse lands on the next fixed step after that. No routine is started. The
// body-part visibilities and the fade are written into the colours of the body-part slots' renderers. Main
// thread; after set-up nothing is allocated per frame.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "app/audio/ISoundPlayer.h"
#include "effects/Gib.h"
#include "effects/RagdollGibSettings.h"
#include "effects/SmallVisualBehaviours.h"
#include "engine/ObjectRef.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "presentation/pawns/PawnDeathParts.h"
#include "presentation/pawns/RagdollBlood.h"

namespace skyrend::app {
class AudioEvent;
class GameSettings;
}  // namespace skyrend::app
namespace skyrend::data {
class Weapon;
}

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::presentation {

struct PawnDisplaySettings;

// A limb's body: hinged to the root body at its bone (the pivot), which turns with it.
struct RagdollLimb {
    // Shape, mass and material; the ragdoll places it.
    engine::RigidBodyDesc Body;
    // The body's centre in the bone's local space, from the pivot along the limb.
    engine::Vector3 Center;
    // The turn allowed either way about the view's depth axis.
    float SwingDegrees = 45.0f;
};

// The parts one kill severs, in order; at most all six.
struct SeveredParts {
    std::array<effects::RagdollPartID, effects::GibCount> Parts{};
    int Count = 0;
    void Add(effects::RagdollPartID part) { Parts[static_cast<std::size_t>(Count++)] = part; }
    bool operator==(const SeveredParts& other) const;
};

class Ragdoll final : public zarvo::ZarvoBehaviour,
                      public IRagdoll,
                      public zarvo::IPullInject,
                      public zarvo::IInitialize,
                      public zarvo::IDisposable {
public:
    static constexpr int MaxBodyPartCount = 12;
    static constexpr float MinDeathXVelocity = 12.0f;
    static constexpr float MinDeathYVelocity = 3.0f;
    static constexpr float RagdollLifeTime = 2.5f;
    static constexpr float SurvivalRagdollLifeTime = 2.0f;
    static constexpr float RagdollFadeTime = 0.5f;
    // Throw of a body exploded in place.
    static constexpr float ExplodeSpeed = 20.0f;

    // The launch for a death at `velocity`: horizontal speeds below 12 raised to 12 (0 stays 0), vertical
    // ones below 3 in size made 3 upward.
    static game::Vector2D LaunchVelocity(game::Vector2D velocity);
    // The parts a kill severs: by the hit's height `hitHeight`, the weapon (none: neither exploding nor
    // hard-hitting) and a roll of 1 to 4.
    static SeveredParts DeathStyleParts(float hitHeight, const data::Weapon* weapon, int roll);
    // The body-part slots of a part (the others are never changed).
    static std::span<const int> SlotsOf(effects::RagdollPartID part);

    // ---- designer references (set by the pilot's recipe; any may be missing) ----
    engine::Animator* _animator = nullptr;
    // Root of the posed body: it follows the root body while physics is on.
    engine::Transform* _ragDollRoot = nullptr;
    // The bones by part id (Torso, Head, LeftArm, LeftLeg, RightLeg, RightArm).
    std::array<engine::Transform*, effects::GibCount> _ragDollTransforms{};
    // The renderers of each body-part slot.
    std::array<std::vector<engine::SpriteRenderer*>, MaxBodyPartCount> _bodyPartSlots;
    std::shared_ptr<const app::AudioEvent> _gibAudioEvent;
    std::shared_ptr<const app::AudioEvent> _limbAudioEvent;
    engine::RigidBodyDesc _rootBodyDesc;
    // The root body's centre in the ragdoll root's local space.
    engine::Vector3 _rootBodyCenter;
    // By part id; none: the bone stays as posed. The torso's entry is unused: it rides the root body.
    std::array<std::optional<RagdollLimb>, effects::GibCount> _limbs;
    // The body of every gib when no gib settings are given.
    engine::RigidBodyDesc _gibBodyDesc;
    // The dissolve of a burning death; none: a burning death falls like any other.
    engine::ObjectRef<effects::BurningDeath> _burningDeathAnimation;

    // ---- collaborators (any may be absent) ----
    // None: the game's (effects/GamePhysics.h), read when set up.
    engine::PhysicsWorld* Physics = nullptr;
    std::shared_ptr<const app::GameSettings> GameSettings;
    // Each part's gib body; none: every gib is thrown as _gibBodyDesc.
    std::shared_ptr<const effects::GibSettings> Gibs;
    std::shared_ptr<const PawnDisplaySettings> UserSettings;
    // The running match: a survival ragdoll lies longer.
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<app::ISoundPlayer> Sounds;
    // Sprays blood where a part was severed from a body that is shown.
    std::shared_ptr<RagdollBloodFactory> BloodFactory;
    // Seeds the rolls of the death styles and the gibs' throws.
    std::uint32_t Seed = std::random_device{}();

    ~Ragdoll() override;

    void PullInject(zarvo::IContainer& container) override;
    // Idle body, the six gibs made from the body-part slots, gore from the user settings.
    void Initialize() override;
    void Dispose() override;

    // ---- IRagdoll ----
    void StartRagdoll(game::Vector2D velocity, bool isGibbed) override;
    void StartJetpackDeath() override;
    void TriggerDeathStyle(const online::KillInfo& killInfo) override;
    void ToggleRagdoll(bool enabled, game::Vector2D velocity, bool isJetpackDeath) override;
    void SetAnimatorToCullUpdates() override { _cullUpdates = true; }
    bool IsShowing() const override { return _enabled; }
    float FadePercent() const override { return _fadePercent; }
    engine::Transform* RagdollRoot() override { return _ragDollRoot; }
    engine::Event<IRagdoll&>& RagdollDespawnBegin() override { return _despawnBegin; }
    engine::Event<IRagdoll&>& RagdollDespawnComplete() override { return _despawnComplete; }
    engine::Event<engine::Vector3, engine::Vector3>& RagdollCollision() override { return _ragdollCollision; }
    engine::Event<engine::Vector3, engine::Vector3>& GibCollision() override { return _gibCollision; }

    // Throws all six gibs from `position` in random directions (gore shown only).
    void ExplodeRagdoll(engine::Vector3 position);
    void EndJetpackDeath(engine::Vector3 position) override { ExplodeRagdoll(position); }
    // Adds the impulse to the root body, when there is one; its hinged limbs set off at the same velocity.
    void ApplyForce(engine::Vector3 force);
    void OnBoneCollision(const engine::Collision& collision);
    // One frame of `deltaTime` seconds of lying (Update passes the scaled frame time).
    void Advance(float deltaTime);

    engine::RigidBody* RootRigidBody() const override { return _rootRigidBody; }
    engine::RigidBody* LimbBody(effects::RagdollPartID part) const {
        return _limbState[static_cast<std::size_t>(part)].Body;
    }
    effects::Gib3d* Gib(effects::RagdollPartID part) const {
        return _gibInstances[static_cast<std::size_t>(part)].Get();
    }
    float BodyPartVisibility(int slot) const { return _bodyParts[static_cast<std::size_t>(slot)]; }
    bool IsDespawning() const { return _despawning; }
    bool ShowsRagdoll() const { return _showRagDoll; }
    bool CullsUpdates() const { return _cullUpdates; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The steps of switching physics on (place the bodies, then launch) and off (back in the pose, then
    // whole), one at the end of the updates of each frame from the frame it was switched in.
    enum class Toggle { None, Place, Launch, Idle, Whole };

    void ReturnToPose();
    void MakeWhole();
    void Fade();
    void MakeBody();
    void PlaceBodies(bool isJetpackDeath);
    void FollowLimbs();
    void MakeGibs();
    void IdleBody();
    void Dismember();
    void Bleed(const engine::Transform& bone);
    void StopBleeding(bool release);
    void CleanUpRagdollData();
    void ResetDissolve();
    void ToggleRagdollPart(effects::RagdollPartID part, float value);
    void ApplyBodyColors();
    void SetAnimatorEnabled(bool enabled);
    void Jiggle(bool set);
    void ListenGib(effects::Gib3d& gib);
    void UnlistenGib(effects::Gib3d& gib);
    void PlaySound(const std::shared_ptr<const app::AudioEvent>& sound);
    float Uniform(float min, float max);

    engine::Event<IRagdoll&> _despawnBegin;
    engine::Event<IRagdoll&> _despawnComplete;
    engine::Event<engine::Vector3, engine::Vector3> _ragdollCollision;
    engine::Event<engine::Vector3, engine::Vector3> _gibCollision;

    struct LimbState {
        engine::RigidBody* Body = nullptr;
        engine::HingeJoint* Joint = nullptr;
        // The bone's local rotation when the body took over, and the limb's turn against the root then.
        engine::Quaternion PosedRotation;
        float LinkedRadians = 0.0f;
    };

    engine::PhysicsWorld* _world = nullptr;
    engine::RigidBody* _rootRigidBody = nullptr;
    std::array<LimbState, effects::GibCount> _limbState{};
    engine::Vector3 _rootLocalPosition;
    std::array<engine::ObjectRef<effects::Gib3d>, effects::GibCount> _gibInstances{};
    // The sprays this body's severed parts started, until it is cleaned up.
    std::vector<engine::ObjectRef<RagdollBlood>> _bleeding;
    std::array<engine::EventToken, effects::GibCount> _gibDespawnTokens{};
    std::array<engine::EventToken, effects::GibCount> _gibCollidedTokens{};
    std::array<float, MaxBodyPartCount> _bodyParts{};
    SeveredParts _ragdollParts;
    online::KillInfo _killInfo;
    engine::Vector3 _ragDollForce;
    std::mt19937 _rand;
    Toggle _toggle = Toggle::None;
    game::Vector2D _toggleVelocity;
    bool _toggleJetpack = false;
    // The lying body fades, one step a frame, before it is cleaned up.
    bool _fading = false;
    float _ragDollLifeTimer = 0.0f;
    float _currentFadeTime = 0.0f;
    float _fadePercent = 0.0f;
    bool _enabled = false;
    bool _despawning = false;
    bool _showRagDoll = false;
    bool _showGore = true;
    bool _applyForce = false;
    bool _cullUpdates = false;
    bool _initialized = false;
};

}  // namespace skyrend::presentation
