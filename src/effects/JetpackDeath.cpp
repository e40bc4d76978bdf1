#include "effects/JetpackDeath.h"

#include <utility>

#include "engine/physics/PhysicsWorld.h"

namespace skyrend::effects {

void JetpackDeath::MakeAnchor(engine::PhysicsWorld& world) {
    if (_anchor != nullptr) return;
    engine::RigidBodyDesc desc;
    desc.shape = engine::ColliderShape::Sphere;
    desc.radius = AnchorRadius;
    desc.mass = AnchorMass;
    desc.position = Transform().GetPosition();
    desc.angularDamping = 1.0f;
    _world = &world;
    _anchor = &world.CreateBody(desc);
    _anchor->SetColliderEnabled(false);
    _anchor->SetUseGravity(false);
    _anchor->Sleep();
    _joint = &world.CreateFixedJoint(*_anchor, nullptr);
    // Held to nothing until a ragdoll is hung on it.
    _joint->Disconnect();
}

void JetpackDeath::Hang(engine::RigidBody& body) {
    if (_joint != nullptr) _joint->SetConnectedBody(&body);
}

void JetpackDeath::LetGo() {
    if (_joint == nullptr) return;
    // Relinked to the world first: a joint that still names a body is destroyed with that body.
    _joint->SetConnectedBody(nullptr);
    _joint->Disconnect();
}

void JetpackDeath::PullAnchor(engine::Vector3 velocity) {
    if (_anchor == nullptr) return;
    _anchor->SetPosition(Transform().GetPosition());
    _anchor->SetRotation(engine::Quaternion::Identity());
    _anchor->SetAngularVelocity({});
    _anchor->SetVelocity(velocity);
}

void JetpackDeath::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    _joint = nullptr;
    // The body takes its joint with it.
    if (_world != nullptr && _anchor != nullptr) _world->DestroyBody(*std::exchange(_anchor, nullptr));
}

}  // namespace skyrend::effects
