/*
 * Wraps a Bullet dynamics world behind bodies, joints and static edges that are owned by
 * PhysicsWorld and handed out as references. Step is the centre: it applies queued impulses,
 * records velocities, runs Bullet, copies poses to the linked transforms and finally reports new
 * contacts. Bullet objects lead back to their RigidBody through the user pointer, which is null
 * for static edges. Bullet keeps raw pointers to shapes, bodies and constraints, so much of the
 * code here is about order: joints go before bodies, and objects leave the world before they are
 * freed. Bodies destroyed inside a collision callback are freed after the callbacks end.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
// Bullet's quaternion constructor takes x, y, z, w, with the scalar part last.
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

}  // namespace

// Member order matters: the world is built from pointers to the four objects above it, and since
// members are destroyed in reverse, it is gone before they are.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Pair> touching;     // pairs in contact after the previous step, sorted
    std::vector<Pair> touchingNow;  // scratch for this step
    std::vector<Collision> enters;  // this step's reports, two per new pair
    // True while onCollisionEnter callbacks run; DestroyBody then queues the body instead of
    // freeing it.
    bool dispatching = false;
    // Bodies waiting for the callbacks to finish. They are still owned by _bodies, so pointers in
    // the remaining reports stay valid.
    std::vector<RigidBody*> pendingDestroy;
};

// The body refers to the shape by raw pointer, so the shape is declared first and destroyed last.
struct PhysicsWorld::StaticEdge {
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btRigidBody> body;
};

// --- RigidBody ---

RigidBody::RigidBody(PhysicsKey, PhysicsWorld& world, const RigidBodyDesc& desc)
    : _world(world), _mass(std::max(0.0f, desc.mass)) {
    // The thinnest half-dimension, used below for the swept test. For spheres and capsules that is
    // the radius; for a box it is the smallest half extent.
    float smallest = desc.radius;
    switch (desc.shape) {
        case ColliderShape::Box:
            _shape = std::make_unique<btBoxShape>(ToBt(desc.halfExtents));
            smallest = std::min({desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z});
            break;
        case ColliderShape::Sphere:
            _shape = std::make_unique<btSphereShape>(desc.radius);
            break;
        case ColliderShape::Capsule:
            _shape = std::make_unique<btCapsuleShape>(desc.radius, desc.height);
            break;
    }
    btVector3 inertia(0, 0, 0);
    // Bullet treats mass 0 as static, and such a body keeps zero inertia. Negative masses were
    // already raised to 0.
    if (_mass > 0.0f) {
        _shape->calculateLocalInertia(_mass, inertia);
    }
    // No motion state is given, so poses are read from and written to the body's own world
    // transform.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _shape.get(), inertia);
    info.m_startWorldTransform = btTransform(ToBt(desc.rotation), ToBt(desc.position));
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    _body = std::make_unique<btRigidBody>(info);
    // ReportCollisions uses this pointer to get from a Bullet object back to its RigidBody.
    _body->setUserPointer(this);
    if (_mass > 0.0f) {
        // Small, fast gibs would tunnel through thin edges without a swept test.
        _body->setCcdMotionThreshold(smallest * 0.5f);
        // The swept sphere must fit inside the shape. With a smallest half extent of 0.1, the
        // sweep starts once a step moves the body more than 0.05 and uses a sphere of radius 0.04.
        _body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    _world._impl->world.addRigidBody(_body.get());
}

// Other bodies hold pointers to this one, both in their own list and in Bullet's ignore list, so
// both are cleaned before the body goes. The loop edits the partners' lists, not the one it walks,
// as a body cannot be its own partner.
RigidBody::~RigidBody() {
    for (RigidBody* other : _ignoring) {
        other->_body->setIgnoreCollisionCheck(_body.get(), false);
        std::erase(other->_ignoring, this);
    }
    _world._impl->world.removeRigidBody(_body.get());
}

// Works both ways, whichever body it is called on. Calling it again or with the body itself does
// nothing, which keeps one entry per partner for the destructor to undo.
void RigidBody::IgnoreCollisionsWith(RigidBody& other) {
    if (&other == this || std::find(_ignoring.begin(), _ignoring.end(), &other) != _ignoring.end()) {
        return;
    }
    _body->setIgnoreCollisionCheck(other._body.get(), true);
    other._body->setIgnoreCollisionCheck(_body.get(), true);
    _ignoring.push_back(&other);
    other._ignoring.push_back(this);
}

Vector3 RigidBody::Position() const {
    return FromBt(_body->getWorldTransform().getOrigin());
}
Quaternion RigidBody::Rotation() const {
    return FromBt(_body->getWorldTransform().getRotation());
}
// Moves the body at once, without changing its velocity. It is woken because Bullet does not
// simulate a sleeping body, which would otherwise hang at the new place.
void RigidBody::SetPosition(Vector3 position) {
    _body->getWorldTransform().setOrigin(ToBt(position));
    _body->activate(true);
}
void RigidBody::SetRotation(Quaternion rotation) {
    _body->getWorldTransform().setRotation(ToBt(rotation));
    _body->activate(true);
}
Vector3 RigidBody::Velocity() const {
    return FromBt(_body->getLinearVelocity());
}
// Setting a velocity does not wake a Bullet body by itself, hence the activate call.
void RigidBody::SetVelocity(Vector3 velocity) {
    _body->setLinearVelocity(ToBt(velocity));
    _body->activate(true);
}
Vector3 RigidBody::AngularVelocity() const {
    return FromBt(_body->getAngularVelocity());
}
void RigidBody::SetAngularVelocity(Vector3 radiansPerSecond) {
    _body->setAngularVelocity(ToBt(radiansPerSecond));
    _body->activate(true);
}

// Impulses are summed and handed to Bullet at the start of the next Step, so Velocity does not
// show them before that.
void RigidBody::AddImpulse(Vector3 impulse) {
    _pendingImpulse += impulse;
    _hasPendingImpulse = true;
}

// Splits an off-centre push into a central impulse and a twist, offset cross impulse. A push of
// (0, 2, 0) at a point 1 to the right of the centre adds (0, 0, 2) of twist. The offset uses the
// body's position at the time of the call.
void RigidBody::AddImpulseAtPosition(Vector3 impulse, Vector3 worldPoint) {
    _pendingImpulse += impulse;
    _pendingTorqueImpulse += Vector3::Cross(worldPoint - Position(), impulse);
    _hasPendingImpulse = true;
}

// The flag stops Bullet from giving the body the world's gravity again, for example when
// SetColliderEnabled re-adds it. The body also keeps its own gravity value, so that has to be set
// in both branches.
void RigidBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (useGravity) {
        _body->setFlags(_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(ToBt(_world._gravity));
    } else {
        _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(btVector3(0, 0, 0));
    }
    _body->activate(true);
}

// Velocities are cleared first, so the body does not carry on with its old motion when woken. An
// impulse still waiting is kept and wakes the body in the next Step.
void RigidBody::Sleep() {
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    _body->activate(true);
}

bool RigidBody::IsSleeping() const {
    return _body->getActivationState() == ISLAND_SLEEPING;
}

// Bullet fixes the collision filter when a body is added, so changing it means taking the body out
// and adding it again. The body goes on being simulated while disabled; it just touches nothing.
void RigidBody::SetColliderEnabled(bool enabled) {
    if (enabled == _colliderEnabled) {
        return;
    }
    _colliderEnabled = enabled;
    btDiscreteDynamicsWorld& world = _world._impl->world;
    world.removeRigidBody(_body.get());  // also drops its broadphase pairs
    if (enabled) {
        world.addRigidBody(_body.get());
    } else {
        // A pair collides when each side's mask accepts the other's group. A mask of 0 accepts no
        // group, so every pair with this body is refused.
        world.addRigidBody(_body.get(), btBroadphaseProxy::DefaultFilter, 0);
    }
    _body->activate(true);
}

// --- Joints ---

Joint::Joint(PhysicsWorld& world, RigidBody& body, RigidBody* connected)
    : _world(world), _body(body), _connected(connected) {}

// Takes the constraint out of the world and wakes the joined bodies, so both bodies must still
// exist when a joint is destroyed.
Joint::~Joint() {
    Disconnect();
}

// Builds the constraint through the virtual MakeConstraint. The derived constructors call this
// themselves, because during the base constructor the call would not reach their override.
void Joint::Link() {
    btRigidBody& a = *_body._body;
    // Without a connected body the joint holds on to Bullet's shared fixed body, which pins it to
    // the world.
    btRigidBody& b = _connected != nullptr ? *_connected->_body : btTypedConstraint::getFixedBody();
    _constraint = MakeConstraint(a, b);
    // Jointed bodies do not collide with each other.
    _world._impl->world.addConstraint(_constraint.get(), true);
    a.activate(true);
}

// Disconnect has to run while _connected still names the old partner, so that one is woken too.
// Link then measures the frames again, so the joint holds the bodies as they stand now.
void Joint::SetConnectedBody(RigidBody* connected) {
    Disconnect();
    _connected = connected;
    Link();
}

// Does nothing when already disconnected, so the destructor can follow an earlier explicit call.
// _connected is left as it was.
void Joint::Disconnect() {
    if (_constraint) {
        _world._impl->world.removeConstraint(_constraint.get());
        _constraint.reset();
        _body._body->activate(true);
        if (_connected != nullptr) {
            _connected->_body->activate(true);
        }
    }
}

FixedJoint::FixedJoint(PhysicsKey, PhysicsWorld& world, RigidBody& body, RigidBody* connected, Vector3 anchor)
    : Joint(world, body, connected), _anchor(anchor) {
    // Link reads _anchor through MakeConstraint, so it runs after the member is set.
    Link();
}

FixedJoint::~FixedJoint() = default;

std::unique_ptr<btTypedConstraint> FixedJoint::MakeConstraint(btRigidBody& a, btRigidBody& b) {
    const btTransform frameInA(btQuaternion::getIdentity(), ToBt(_anchor));
    // Expresses A's anchor frame in B's space, so the joint starts without any error to correct.
    // Unrotated, with A at x 5, B at x 2 and the anchor at x 1, B's frame gets x 4; both mean
    // world x 6.
    const btTransform frameInB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameInA;
    return std::make_unique<btFixedConstraint>(a, b, frameInA, frameInB);
}

// Pivot and axis come in world space and are stored in the body's local space, so they stay right
// when the joint is linked again after the body has moved. The limits may be given in either
// order.
HingeJoint::HingeJoint(PhysicsKey, PhysicsWorld& world, RigidBody& body, RigidBody* connected, Vector3 pivot,
                       Vector3 axis, float lowerRadians, float upperRadians)
    : Joint(world, body, connected),
      _lower(std::min(lowerRadians, upperRadians)),
      _upper(std::max(lowerRadians, upperRadians)) {
    const Quaternion toLocal = Quaternion::Inverse(body.Rotation());
    _pivot = toLocal * (pivot - body.Position());
    btVector3 localAxis = ToBt(toLocal * axis);
    // Normalising a zero-length axis would divide by zero, so such an axis is replaced by the
    // body's local z.
    if (localAxis.length2() < 1e-12f) {
        localAxis = btVector3(0, 0, 1);
    }
    // Bullet's hinge turns about the z axis of its frame, so the frame is the shortest rotation
    // that takes z onto the wanted axis.
    _axisFrame = FromBt(shortestArcQuat(btVector3(0, 0, 1), localAxis.normalized()));
    Link();
}

HingeJoint::~HingeJoint() = default;

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody& b) {
    const btTransform frameInA(ToBt(_axisFrame), ToBt(_pivot));
    // Both frames coincide at this moment, so the angle starts at 0 and the limits count from the
    // pose at linking. Linking again sets a new zero.
    const btTransform frameInB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameInA;
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameInA, frameInB, false);
    // Hard at the limits: no free play before them, a firm push back, no bounce.
    hinge->setLimit(_lower, _upper, 1.0f, 0.8f, 0.0f);
    return hinge;
}

// In radians, or 0 while disconnected. The cast holds because MakeConstraint in this class creates
// a btHingeConstraint.
float HingeJoint::Angle() const {
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    return hinge != nullptr ? hinge->getHingeAngle() : 0.0f;
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Vector3 gravity) : _impl(std::make_unique<Impl>()), _gravity(gravity) {
    _impl->world.setGravity(ToBt(gravity));
    // Chains of light limbs on a heavier body need more passes than the default ten to hold.
    _impl->world.getSolverInfo().m_numIterations = 30;
    // Room for an ordinary step's contacts without reallocating; the lists can still grow beyond
    // it.
    _impl->touching.reserve(64);
    _impl->touchingNow.reserve(64);
    _impl->enters.reserve(64);
}

// Joint destructors touch their bodies, and body destructors touch the Bullet world, so the three
// groups are emptied in this order while _impl still exists.
PhysicsWorld::~PhysicsWorld() {
    _joints.clear();
    _bodies.clear();
    ClearStaticEdges();
}

// Bodies live on the heap, so the returned reference survives growth of the vector and stays valid
// until the body is destroyed.
RigidBody& PhysicsWorld::CreateBody(const RigidBodyDesc& desc) {
    _bodies.push_back(std::make_unique<RigidBody>(PhysicsKey{}, *this, desc));
    return *_bodies.back();
}

// Outside callbacks the body is freed at once and the reference is dead on return. During
// callbacks it is queued, and a second request for the same body is ignored so that it is not
// freed twice.
void PhysicsWorld::DestroyBody(RigidBody& body) {
    if (_impl->dispatching) {
        // A collision callback may destroy bodies that later reports still name.
        if (std::find(_impl->pendingDestroy.begin(), _impl->pendingDestroy.end(), &body) ==
            _impl->pendingDestroy.end()) {
            _impl->pendingDestroy.push_back(&body);
        }
        return;
    }
    // Joints go first, whichever side the body is on, because their destructors still wake it.
    std::erase_if(_joints, [&](const std::unique_ptr<Joint>& joint) {
        return &joint->Body() == &body || joint->ConnectedBody() == &body;
    });
    const btCollisionObject* object = body._body.get();
    // Pairs are compared by address. A new body could be given the freed address, and a leftover
    // pair would then hide its first contact. Erasing keeps the list sorted.
    std::erase_if(_impl->touching,
                  [object](const Pair& p) { return p.first == object || p.second == object; });
    std::erase_if(_bodies, [&](const std::unique_ptr<RigidBody>& b) { return b.get() == &body; });
}

FixedJoint& PhysicsWorld::CreateFixedJoint(RigidBody& body, RigidBody* connected,
                                           std::optional<Vector3> anchor) {
    // With no anchor given, the joint sits at the body's own origin, since the anchor is in local
    // space.
    auto joint =
        std::make_unique<FixedJoint>(PhysicsKey{}, *this, body, connected, anchor.value_or(Vector3{}));
    // The reference is taken before the pointer is moved into the list; the joint itself stays
    // where it is.
    FixedJoint& made = *joint;
    _joints.push_back(std::move(joint));
    return made;
}

HingeJoint& PhysicsWorld::CreateHingeJoint(RigidBody& body, RigidBody* connected, Vector3 pivot, Vector3 axis,
                                           float lowerRadians, float upperRadians) {
    auto joint = std::make_unique<HingeJoint>(PhysicsKey{}, *this, body, connected, pivot, axis, lowerRadians,
                                              upperRadians);
    HingeJoint& made = *joint;
    _joints.push_back(std::move(joint));
    return made;
}

// Erasing the owner runs the joint's destructor, which removes the constraint from Bullet. The
// reference is invalid afterwards.
void PhysicsWorld::DestroyJoint(Joint& joint) {
    std::erase_if(_joints, [&](const std::unique_ptr<Joint>& j) { return j.get() == &joint; });
}

std::size_t PhysicsWorld::AddStaticEdges(std::span<const EdgeSegment> edges, float depth, float thickness) {
    std::size_t added = 0;
    for (const EdgeSegment& edge : edges) {
        const Vector2 along = edge.b - edge.a;
        const float length = along.Magnitude();
        // Skips segments too short to have a direction. Written as a negated test so that a NaN
        // length is skipped too.
        if (!(length > 1e-5f)) {
            continue;
        }
        auto staticEdge = std::make_unique<StaticEdge>();
        // Half a thickness past each end closes the gaps at the polygon's corners.
        staticEdge->shape = std::make_unique<btBoxShape>(
            btVector3(length * 0.5f + thickness * 0.5f, thickness * 0.5f, depth * 0.5f));
        const Vector2 middle = (edge.a + edge.b) * 0.5f;
        // Turns the box's long side into the segment's direction: a segment going straight up
        // gives a quarter turn.
        const btTransform placement(btQuaternion(btVector3(0, 0, 1), std::atan2(along.y, along.x)),
                                    btVector3(middle.x, middle.y, 0.0f));
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, staticEdge->shape.get());
        info.m_startWorldTransform = placement;
        info.m_friction = 0.8f;
        staticEdge->body = std::make_unique<btRigidBody>(info);
        // Null marks an object without a RigidBody. ReportCollisions gives it zero velocity and
        // sends it no report.
        staticEdge->body->setUserPointer(nullptr);
        _impl->world.addRigidBody(staticEdge->body.get());
        _edges.push_back(std::move(staticEdge));
        ++added;
    }
    return added;
}

// As with bodies, remembered contacts are dropped because the addresses may be reused, and the
// body leaves the world before it is freed.
void PhysicsWorld::ClearStaticEdges() {
    for (const auto& edge : _edges) {
        const btCollisionObject* object = edge->body.get();
        std::erase_if(_impl->touching,
                      [object](const Pair& p) { return p.first == object || p.second == object; });
        _impl->world.removeRigidBody(edge->body.get());
    }
    _edges.clear();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    // Kept as well as passed to Bullet, because SetUseGravity needs the value when it turns
    // gravity back on for a body.
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
}

void PhysicsWorld::Step(float fixedDeltaTime) {
    // Rejects zero, negative and NaN steps; waiting impulses are kept for the next valid one.
    if (!(fixedDeltaTime > 0.0f)) {
        return;
    }
    for (const auto& body : _bodies) {
        btRigidBody& b = *body->_body;
        if (body->_hasPendingImpulse) {
            b.activate(true);
            b.applyCentralImpulse(ToBt(body->_pendingImpulse));
            b.applyTorqueImpulse(ToBt(body->_pendingTorqueImpulse));
            body->_pendingImpulse = {};
            body->_pendingTorqueImpulse = {};
            body->_hasPendingImpulse = false;
        }
        // Taken after the impulses but before Bullet runs, because the solver has already stopped
        // or bounced the bodies by the time contacts are reported. These values give the speed of
        // impact.
        body->_velocityBeforeStep = FromBt(b.getLinearVelocity());
        body->_angularVelocityBeforeStep = FromBt(b.getAngularVelocity());
    }
    // Joints stretch and bodies sink under long steps: a step longer than MaxSubStep runs as equal
    // substeps (collisions are still reported once, after the last).
    const int substeps = std::max(1, static_cast<int>(std::ceil(fixedDeltaTime / MaxSubStep - 1e-4f)));
    for (int i = 0; i < substeps; ++i) {
        // With 0 as the substep limit Bullet advances by exactly the time given, instead of
        // collecting it into its own fixed steps.
        _impl->world.stepSimulation(fixedDeltaTime / static_cast<float>(substeps), 0);
    }
    for (const auto& body : _bodies) {
        // Bodies whose handle yields no transform are skipped. The offset is local to the body, so
        // it is rotated before being added.
        if (Transform* transform = body->_transform.Get()) {
            const Quaternion rotation = body->Rotation();
            transform->SetPosition(body->Position() + rotation * body->_transformOffset);
            transform->SetRotation(rotation);
        }
    }
    // Runs last, so callbacks see the linked transforms already at their new poses.
    ReportCollisions();
}

// Compares this step's touching pairs with the previous step's and reports those that are new.
// Reports are collected first and delivered afterwards, so callbacks do not run while Bullet's
// manifolds are being read.
void PhysicsWorld::ReportCollisions() {
    Impl& impl = *_impl;
    impl.touchingNow.clear();
    impl.enters.clear();
    const auto velocityAt = [](const btCollisionObject* object, const btVector3& point) {
        const auto* body = static_cast<const RigidBody*>(object->getUserPointer());
        if (body == nullptr) {
            return Vector3{};
        }
        const Vector3 offset = FromBt(point - object->getWorldTransform().getOrigin());
        // The velocity of a point on a turning body is its linear velocity plus spin cross offset
        // from the centre.
        return body->_velocityBeforeStep + Vector3::Cross(body->_angularVelocityBeforeStep, offset);
    };
    const int manifolds = impl.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = impl.dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold's points until they part beyond its breaking threshold, so
        // "has points" is a steady touching test (no flicker on resting contacts).
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // Ordering by address gives a pair the same key whichever way round Bullet lists it.
        const Pair pair = a < b ? Pair{a, b} : Pair{b, a};
        // Two objects can share more than one manifold; the first with points supplies the report.
        // The list is not sorted yet, so this is a plain scan.
        if (std::find(impl.touchingNow.begin(), impl.touchingNow.end(), pair) != impl.touchingNow.end()) {
            continue;
        }
        impl.touchingNow.push_back(pair);
        // Pairs that already touched in the previous step get no new report. The binary search
        // relies on the sort below.
        if (std::binary_search(impl.touching.begin(), impl.touching.end(), pair)) {
            continue;
        }
        auto* bodyA = static_cast<RigidBody*>(a->getUserPointer());
        auto* bodyB = static_cast<RigidBody*>(b->getUserPointer());
        Collision forA{bodyA, bodyB, {}, {}, 0};
        Collision forB{bodyB, bodyA, {}, {}, 0};
        for (int c = 0; c < manifold->getNumContacts() && forA.contactCount < 4; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (forA.contactCount == 0) {
                // Measured at the first contact point. If A falls at 5 onto a static edge, A's
                // report holds (0, -5, 0), and the report for the other side is the negative.
                forA.relativeVelocity =
                    velocityAt(a, point.getPositionWorldOnA()) - velocityAt(b, point.getPositionWorldOnB());
                forB.relativeVelocity = -forA.relativeVelocity;
            }
            const auto n = static_cast<std::size_t>(forA.contactCount++);
            const Vector3 normalOnB = FromBt(point.m_normalWorldOnB);  // from B towards A
            forA.contacts[n] = {FromBt(point.getPositionWorldOnA()), normalOnB, point.getDistance()};
            forB.contacts[n] = {FromBt(point.getPositionWorldOnB()), -normalOnB, point.getDistance()};
            forB.contactCount = forA.contactCount;
        }
        // An edge has no RigidBody and receives nothing; the body that hit it gets a report whose
        // other side is null.
        if (bodyA != nullptr) {
            impl.enters.push_back(forA);
        }
        if (bodyB != nullptr) {
            impl.enters.push_back(forB);
        }
    }
    // Sorted before the swap, which makes this the previous step's list next time and recycles the
    // old one as scratch. It happens before the callbacks, so bodies destroyed there are purged
    // from the current list.
    std::sort(impl.touchingNow.begin(), impl.touchingNow.end());
    impl.touching.swap(impl.touchingNow);

    impl.dispatching = true;
    for (const Collision& collision : impl.enters) {
        // A body destroyed by an earlier callback gets no further reports. It can still be named
        // as the other side of one, which works because it is not freed yet.
        const bool gone = std::find(impl.pendingDestroy.begin(), impl.pendingDestroy.end(), collision.body) !=
                          impl.pendingDestroy.end();
        if (!gone && collision.body->onCollisionEnter) {
            collision.body->onCollisionEnter(collision);
        }
    }
    // Must be cleared before the loop, or DestroyBody would just queue the bodies again.
    impl.dispatching = false;
    for (RigidBody* body : impl.pendingDestroy) {
        DestroyBody(*body);
    }
    impl.pendingDestroy.clear();
}

}  // namespace engine
