#pragma once
// Rigid-body physics for ragdolls and gibs, on Bullet. It runs beside the match simulation's
// own 2D collision, which it does not replace: the arena takes part only as static colliders
// extruded from its polygon edges, handed in as plain 2D segments.
//
// The frame loop calls Step(fixedDeltaTime) after each FixedUpdate: impulses queued since the
// previous step are applied, the world advances exactly one fixed step, bound Transforms take
// their bodies' placements, then collision-enter callbacks run (pairs whose contact began in
// this step). Main thread. Bodies and joints are owned by the world; references stay valid
// until DestroyBody / DestroyJoint or the world's end. No allocation per step once every pair
// has been seen.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"

class btRigidBody;
class btCollisionShape;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

// Only the world creates bodies and joints.
class PhysicsKey {
    friend class PhysicsWorld;
    PhysicsKey() = default;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other collider towards this body
    float separation = 0.0f;
};

struct Collision {
    RigidBody* body = nullptr;   // the body told
    RigidBody* other = nullptr;  // nullptr for a static collider
    // Velocity of this body relative to the other at the first contact, before the step's
    // contact response (the speed of the impact).
    Vector3 relativeVelocity;
    float RelativeSpeed() const { return relativeVelocity.Magnitude(); }
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
};

enum class ColliderShape { Box, Sphere, Capsule };

struct RigidBodyDesc {
    ColliderShape shape = ColliderShape::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float height = 1.0f;                    // capsule: between the sphere centres, along y
    float mass = 1.0f;                      // 0: static
    Vector3 position;
    Quaternion rotation;
    float friction = 0.5f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
};

class RigidBody {
public:
    RigidBody(PhysicsKey, PhysicsWorld& world, const RigidBodyDesc& desc);
    ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports (wakes the body).
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    float Mass() const { return _mass; }

    // Queued: takes effect at the start of the next fixed step (at the centre of mass, or at a
    // world point, which also spins the body).
    void AddImpulse(Vector3 impulse);
    void AddImpulseAtPosition(Vector3 impulse, Vector3 worldPoint);

    void SetUseGravity(bool useGravity);
    bool UseGravity() const { return _useGravity; }
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // A disabled collider touches nothing; the body still moves.
    void SetColliderEnabled(bool enabled);
    bool ColliderEnabled() const { return _colliderEnabled; }

    // The two bodies pass through each other (both ways, until either is destroyed).
    void IgnoreCollisionsWith(RigidBody& other);

    // The Transform that follows this body after each step (nullptr: none), placed at `offset` in the
    // body's local space with the body's rotation.
    void BindTransform(Transform* transform, Vector3 offset = {}) {
        _transform = transform;
        _transformOffset = offset;
    }

    std::function<void(const Collision&)> onCollisionEnter;

private:
    friend class PhysicsWorld;
    friend class Joint;

    PhysicsWorld& _world;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btRigidBody> _body;
    float _mass;
    bool _useGravity = true;
    bool _colliderEnabled = true;
    Vector3 _pendingImpulse;
    Vector3 _pendingTorqueImpulse;
    bool _hasPendingImpulse = false;
    Vector3 _velocityBeforeStep;
    Vector3 _angularVelocityBeforeStep;
    ObjectRef<Transform> _transform;
    Vector3 _transformOffset;
    std::vector<RigidBody*> _ignoring;
};

// A constraint between a body and another body (or the world). Owned by the world; destroyed with
// either of its bodies.
class Joint {
public:
    virtual ~Joint();
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    RigidBody& Body() const { return _body; }
    // nullptr: held to the world.
    RigidBody* ConnectedBody() const { return _connected; }
    // Re-links to another body (or the world), keeping the current relative placement.
    void SetConnectedBody(RigidBody* connected);
    // Breaks the link; the bodies move freely. Connected() is false afterwards.
    void Disconnect();
    bool Connected() const { return _constraint != nullptr; }

protected:
    Joint(PhysicsWorld& world, RigidBody& body, RigidBody* connected);
    // Derived constructors call it once their own data is set.
    void Link();
    // The constraint between the body `a` and `b` (the connected body, or the world's fixed body), from
    // their current placements.
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b) = 0;
    btTypedConstraint* Constraint() const { return _constraint.get(); }

    PhysicsWorld& _world;
    RigidBody& _body;
    RigidBody* _connected;

private:
    std::unique_ptr<btTypedConstraint> _constraint;
};

// Holds two bodies (or a body and the world) in their relative placement at creation.
class FixedJoint final : public Joint {
public:
    FixedJoint(PhysicsKey, PhysicsWorld& world, RigidBody& body, RigidBody* connected, Vector3 anchor);
    ~FixedJoint() override;
    // Anchor in the body's local space; by default its origin. The connected anchor is
    // derived from the placement at the moment of linking.
    Vector3 Anchor() const { return _anchor; }

private:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b) override;
    Vector3 _anchor;
};

// A hinge: the body turns about one axis through a pivot, relative to the connected body (or the
// world), within [lower, upper] radians of its placement at creation; the other turns and every
// slide are held.
class HingeJoint final : public Joint {
public:
    // `pivot` and `axis` in world space at creation.
    HingeJoint(PhysicsKey, PhysicsWorld& world, RigidBody& body, RigidBody* connected, Vector3 pivot,
               Vector3 axis, float lowerRadians, float upperRadians);
    ~HingeJoint() override;
    // Radians from the placement at creation (0 when not connected).
    float Angle() const;
    float LowerLimit() const { return _lower; }
    float UpperLimit() const { return _upper; }
    // Pivot in the body's local space.
    Vector3 Pivot() const { return _pivot; }

private:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b) override;
    Vector3 _pivot;
    Quaternion _axisFrame;  // in the body's local space: z along the axis
    float _lower;
    float _upper;
};

// A 2D edge of the arena (plane z = 0).
struct EdgeSegment {
    Vector2 a;
    Vector2 b;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vector3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    RigidBody& CreateBody(const RigidBodyDesc& desc);
    // Also destroys the joints that use the body.
    void DestroyBody(RigidBody& body);
    // Anchor nullopt: the body's origin (automatic anchor).
    FixedJoint& CreateFixedJoint(RigidBody& body, RigidBody* connected,
                                 std::optional<Vector3> anchor = std::nullopt);
    // The body turns about `axis` through `pivot` (world space) relative to `connected` (nullptr: the
    // world), within [lowerRadians, upperRadians].
    HingeJoint& CreateHingeJoint(RigidBody& body, RigidBody* connected, Vector3 pivot, Vector3 axis,
                                 float lowerRadians, float upperRadians);
    void DestroyJoint(Joint& joint);
    std::size_t JointCount() const { return _joints.size(); }

    // Each edge becomes a static box `thickness` thick across it and `depth` deep along z, so
    // bodies rest thickness / 2 above the edge's line. Degenerate edges are skipped. Returns
    // the number of colliders added.
    std::size_t AddStaticEdges(std::span<const EdgeSegment> edges, float depth = 4.0f,
                               float thickness = 0.1f);
    void ClearStaticEdges();

    // Longest step simulated at once, seconds.
    static constexpr float MaxSubStep = 0.02f;

    // One fixed step; see the header comment for the order. Non-positive steps are ignored.
    void Step(float fixedDeltaTime);

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    std::size_t BodyCount() const { return _bodies.size(); }

private:
    friend class RigidBody;
    friend class Joint;
    struct Impl;
    struct StaticEdge;
    void ReportCollisions();

    std::unique_ptr<Impl> _impl;
    Vector3 _gravity;
    std::vector<std::unique_ptr<RigidBody>> _bodies;
    std::vector<std::unique_ptr<Joint>> _joints;
    std::vector<std::unique_ptr<StaticEdge>> _edges;
};

}  // namespace engine
