#pragma once
// One severed body part of a dead pilot, thrown by physics: a rigid body in the game's physics world with
// the part's drawings and optional blood emitters. ApplyForce (re)starts it; it lives 2 s, fades over 1 s
// and then raises DespawnCompleteEvent. Hard contacts (relative speed above 5) raise CollidedEvent with the
// contact's point and normal. Between throws the body is idle: no collisions, no gravity, asleep.
// Main thread; nothing is allocated per frame.

#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::effects {

// The parts of a pilot's body that a ragdoll severs, in the order of its gibs.
enum class RagdollPartID : int { Torso = 0, Head = 1, LeftArm = 2, LeftLeg = 3, RightLeg = 4, RightArm = 5 };
inline constexpr int GibCount = 6;

// Contacts harder than this (relative speed) are reported by gibs and ragdolls.
inline constexpr float HardContactSpeed = 5.0f;

// The first contact of a collision whose relative speed exceeds HardContactSpeed; none for a softer one or
// a collision without contact points.
std::optional<engine::ContactPoint> HardContact(const engine::Collision& collision);

class Gib3d final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float GibFadeTime = 1.0f;
    static constexpr float GibLifeTime = 2.0f;

    // ---- designer references (set by the gib's maker) ----
    RagdollPartID _partId = RagdollPartID::Torso;
    // The part's drawing; the fade runs over their colours.
    std::vector<engine::SpriteRenderer*> _renderers;
    std::vector<engine::ParticleSystem*> _particleSystems;

    ~Gib3d() override;

    // Makes the gib's idle body in `world` (which must outlive the gib); the object follows it.
    void CreateBody(engine::PhysicsWorld& world, const engine::RigidBodyDesc& desc);
    // Moves the object and its body.
    void Place(engine::Vector3 position, engine::Quaternion rotation);
    // Throws the gib: colours back to opaque, emitters playing, timers reset, the body colliding under
    // gravity with the impulse `force` and the angular velocity `spin` (radians per second).
    void ApplyForce(engine::Vector3 force, engine::Vector3 spin);
    // Hides the object and idles its body.
    void Deactivate();
    // One frame of `deltaTime` seconds of life or fade (Update passes the scaled frame time).
    void Advance(float deltaTime);
    void OnCollision(const engine::Collision& collision);

    engine::Event<Gib3d&>& DespawnCompleteEvent() { return _despawnComplete; }
    engine::Event<engine::Vector3, engine::Vector3>& CollidedEvent() { return _collided; }
    RagdollPartID RagDollPartID() const { return _partId; }
    int HashID() const { return _hashId; }
    void SetHashID(int id) { _hashId = id; }
    const std::vector<engine::SpriteRenderer*>& GibRenderer() const { return _renderers; }
    engine::RigidBody* Body() const { return _rigidBody; }
    bool IsAlive() const { return _alive; }
    bool IsDespawning() const { return _despawning; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void DestroyBody();
    void SetColor(engine::Color color);
    void IdleBody();

    engine::Event<Gib3d&> _despawnComplete;
    engine::Event<engine::Vector3, engine::Vector3> _collided;
    engine::PhysicsWorld* _world = nullptr;
    engine::RigidBody* _rigidBody = nullptr;
    float _fadeTimer = 0.0f;
    float _currentLifeTime = 0.0f;
    bool _alive = true;
    bool _despawning = false;
    int _hashId = 0;
};

}  // namespace skyrend::effects
