/*
 * Runs a thrown body part through life, fade and completion, and switches its physics body between
 * idle and active. ApplyForce restarts the cycle, Update feeds frame time to Advance, and Advance
 * raises the completion event without idling the body itself; Deactivate does that. The body is
 * optional: without one the timers, emitters and fade still run.
 */
#include "effects/Gib.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace skyrend::effects {

// A relative speed of exactly 5 gives none, and the negated comparison turns NaN away as well.
std::optional<engine::ContactPoint> HardContact(const engine::Collision& collision) {
    if (collision.contactCount <= 0 || !(collision.RelativeSpeed() > HardContactSpeed)) return std::nullopt;
    return collision.contacts[0];
}

Gib3d::~Gib3d() {
    DestroyBody();
}

void Gib3d::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    DestroyBody();
}

void Gib3d::DestroyBody() {
    // The pointer is cleared as the body goes, so the destructor running after OnDestroy does not
    // destroy it twice.
    if (_world != nullptr && _rigidBody != nullptr) _world->DestroyBody(*std::exchange(_rigidBody, nullptr));
}

void Gib3d::CreateBody(engine::PhysicsWorld& world, const engine::RigidBodyDesc& desc) {
    if (_rigidBody != nullptr) return;
    _world = &world;
    _rigidBody = &world.CreateBody(desc);
    _rigidBody->BindTransform(&GetTransform());
    // The callback holds a bare this, so the body must not outlive the gib; DestroyBody in the
    // destructor sees to that.
    _rigidBody->onCollisionEnter = [this](const engine::Collision& collision) { OnCollision(collision); };
    IdleBody();
}

void Gib3d::Place(engine::Vector3 position, engine::Quaternion rotation) {
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
    if (_rigidBody == nullptr) return;
    _rigidBody->SetPosition(position);
    _rigidBody->SetRotation(rotation);
}

void Gib3d::ApplyForce(engine::Vector3 force, engine::Vector3 spin) {
    // Also without emitters: a gib thrown again must not keep the fade of its last throw.
    SetColor(engine::Color::White());
    for (engine::ParticleSystem* emitter : _particleSystems)
        if (emitter != nullptr) emitter->Play();
    _alive = true;
    _despawning = false;
    _fadeTimer = 0.0f;
    _currentLifeTime = 0.0f;
    if (_rigidBody == nullptr) return;
    // Old motion is cleared before the impulse, so a second throw does not add to the first.
    _rigidBody->SetVelocity({});
    _rigidBody->SetColliderEnabled(true);
    _rigidBody->SetUseGravity(true);
    _rigidBody->WakeUp();
    _rigidBody->AddImpulse(force);
    _rigidBody->SetAngularVelocity(spin);
}

void Gib3d::Deactivate() {
    IdleBody();
    GetGameObject().SetActive(false);
}

void Gib3d::IdleBody() {
    if (_rigidBody == nullptr) return;
    _rigidBody->SetColliderEnabled(false);
    _rigidBody->SetUseGravity(false);
    _rigidBody->SetVelocity({});
    _rigidBody->SetAngularVelocity({});
    _rigidBody->Sleep();
}

void Gib3d::Update() {
    Advance(engine::Time::DeltaTime());
}

// With steps of 0.5 s, five calls use up the life, the sixth to eighth draw alpha 1, 0.5 and 0,
// and the ninth raises the event.
void Gib3d::Advance(float deltaTime) {
    if (!_alive) return;
    if (!_despawning) {
        if (_currentLifeTime <= GibLifeTime) {
            _currentLifeTime += deltaTime;
            return;
        }
        _despawning = true;
        for (engine::ParticleSystem* emitter : _particleSystems)
            if (emitter != nullptr) emitter->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    }
    if (_fadeTimer <= GibFadeTime) {
        SetColor({1.0f, 1.0f, 1.0f, 1.0f - _fadeTimer / GibFadeTime});
        _fadeTimer += deltaTime;
        return;
    }
    // All state is reset before the event, so a handler may call ApplyForce at once without its
    // new throw being overwritten.
    _fadeTimer = 0.0f;
    _currentLifeTime = 0.0f;
    _alive = false;
    _despawning = false;
    _despawnComplete.Invoke(*this);
}

void Gib3d::OnCollision(const engine::Collision& collision) {
    if (const std::optional<engine::ContactPoint> contact = HardContact(collision))
        _collided.Invoke(contact->point, contact->normal);
}

void Gib3d::SetColor(engine::Color color) {
    for (engine::SpriteRenderer* renderer : _renderers)
        if (renderer != nullptr) renderer->color = color;
}

}  // namespace skyrend::effects
