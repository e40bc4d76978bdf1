/*
 * Turns a dead pawn's posed rig into physics bodies, throws severed parts as gibs, then fades the
 * body and restores the pose. StartRagdoll and StartJetpackDeath begin a death; ToggleRagdoll only
 * schedules the physics change, which LateUpdate carries out one step a frame and FixedUpdate
 * completes with a single impulse. Update makes the bones follow the bodies, counts the lying time
 * and runs the fade, which ends in CleanUpRagdollData. Bones, limbs, limb states and gibs share
 * one index, the part id, while the body's renderers and their opacities are indexed by slot.
 * Initialize must have run before a death, since it makes the bodies and gibs.
 */
#include "presentation/pawns/Ragdoll.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/content/GameSettings.h"
#include "data/staticdata/Weapon.h"
#include "effects/GamePhysics.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PullIfBound.h"

namespace skyrend::presentation {

namespace {

using effects::Gib3d;
using effects::RagdollPartID;

constexpr float TwoPi = 6.283185307179586f;
constexpr float Pi = 3.14159265358979f;
constexpr float DegreesPerRadian = 57.29577951308232f;
constexpr engine::Vector3 DepthAxis{0.0f, 0.0f, 1.0f};
// A steep downward throw of an explosion is turned upward at half strength.
constexpr float SteepDownThrow = -10.0f;

int JiggleParam() {
    static const int id = engine::Animator::StringToHash("Jiggle");
    return id;
}

// The turn about the depth axis of a rotation made only of such turns, in (-pi, pi].
float TurnRadians(engine::Quaternion q) {
    // A quaternion and its negative are the same rotation but give angles a full turn apart, hence
    // the wrap. For z = w = 0.707 the result is pi/2; for z = w = -0.707 atan2 gives -3pi/4,
    // doubled to -3pi/2, and adding 2pi gives pi/2 again.
    float angle = 2.0f * std::atan2(q.z, q.w);
    if (angle > Pi) angle -= TwoPi;
    if (angle <= -Pi) angle += TwoPi;
    return angle;
}

struct Placement {
    engine::Vector3 Position;
    engine::Quaternion Rotation;
};

// A limb's body about its bone as posed: centred on the limb, turned along it as it is drawn (a mirrored
// model draws it the other way round).
Placement LimbPlacement(const engine::Transform& bone, engine::Vector3 center) {
    const engine::Vector3 pivot = bone.GetPosition();
    const engine::Vector3 middle = bone.TransformPoint(center);
    const engine::Vector3 along = middle - pivot;
    // With the centre on the pivot there is no direction to measure, so the bone's own rotation is
    // used.
    if (center.x * center.x + center.y * center.y < 1e-8f || along.x * along.x + along.y * along.y < 1e-8f)
        return {middle, bone.GetRotation()};
    // The turn is the angle from the limb's direction in bone space to its direction in the world.
    // A centre at (0, -1) drawn along (1, 0) gives 0 - (-90) = 90 degrees; a centre at (1, 0)
    // mirrored to (-1, 0) gives 180.
    const float turn = std::atan2(along.y, along.x) - std::atan2(center.y, center.x);
    return {middle, engine::Quaternion::AngleAxis(turn * DegreesPerRadian, DepthAxis)};
}

}  // namespace

// Compares only the first Count entries, in order: the same parts added in another order are not
// equal.
bool SeveredParts::operator==(const SeveredParts& other) const {
    if (Count != other.Count) return false;
    for (int i = 0; i < Count; ++i)
        if (Parts[static_cast<std::size_t>(i)] != other.Parts[static_cast<std::size_t>(i)]) return false;
    return true;
}

// Raises a weak launch to the minimum speed on each axis. X keeps its direction, and an X of
// exactly 0 stays 0. A Y below the minimum in size becomes the positive minimum, so a slight fall
// turns into a hop, while a fast fall passes through unchanged.
game::Vector2D Ragdoll::LaunchVelocity(game::Vector2D velocity) {
    if (std::abs(velocity.X) < MinDeathXVelocity) {
        const float sign = velocity.X > 0.0f ? 1.0f : (velocity.X < 0.0f ? -1.0f : 0.0f);
        velocity.X = sign * MinDeathXVelocity;
    }
    if (std::abs(velocity.Y) < MinDeathYVelocity) velocity.Y = MinDeathYVelocity;
    return velocity;
}

// Chooses the severed parts from the weapon, the hit height and a roll of 1 to 4. No weapon, or
// one that neither explodes nor does more than 9 damage, severs nothing. A damage of 10 at height
// 0.6 takes the head whatever the roll; at height 0.2 a roll of 1 takes the left arm, 2 the right,
// and 3 or 4 none. An exploding weapon at 0.2 takes both arms on a 3.
SeveredParts Ragdoll::DeathStyleParts(float hitHeight, const data::Weapon* weapon, int roll) {
    SeveredParts parts;
    const bool exploding = weapon != nullptr && weapon->IsExploding;
    const bool hard = weapon != nullptr && weapon->Damage > 9;
    // Height 0 counts as high, so only a negative height selects the legs.
    const bool high = hitHeight >= 0.0f;
    const RagdollPartID left = high ? RagdollPartID::LeftArm : RagdollPartID::LeftLeg;
    const RagdollPartID right = high ? RagdollPartID::RightArm : RagdollPartID::RightLeg;
    if (!exploding && !hard) return parts;
    if (!exploding && hitHeight > 0.5f) {
        parts.Add(RagdollPartID::Head);
        return parts;
    }
    if (roll == 1 || (exploding && roll == 3)) parts.Add(left);
    if (roll == 2 || (exploding && roll == 3)) parts.Add(right);
    return parts;
}

// Maps a part to the renderer slots that draw it. The table is static because the returned span
// points into it.
std::span<const int> Ragdoll::SlotsOf(RagdollPartID part) {
    static constexpr std::array<std::array<int, 2>, effects::GibCount> slots{
        {{1, 2}, {0, 0}, {5, 7}, {8, 10}, {9, 11}, {4, 6}}};
    const auto& pair = slots[static_cast<std::size_t>(part)];
    // The head has a single slot; the second entry of its pair only fills the row and is cut off
    // here.
    return {pair.data(), part == RagdollPartID::Head ? 1u : 2u};
}

Ragdoll::~Ragdoll() = default;

void Ragdoll::PullInject(zarvo::IContainer& c) {
    PullIfBound(c, GameSettings);
    PullIfBound(c, UserSettings);
    PullIfBound(c, Match);
    PullIfBound(c, Sounds);
    PullIfBound(c, BloodFactory);
}

void Ragdoll::Start() {
    Initialize();
}

// Runs once, whether called directly or through Start. The world is chosen before MakeBody and
// MakeGibs, which both use it; without a world the gibs are still made, but without bodies.
void Ragdoll::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // Death rolls, gib spread and spin draw from this one generator, so the same seed and the same
    // calls give the same results.
    _rand.seed(Seed);
    _bleeding.reserve(RagdollBloodFactory::PoolSize);
    _bodyParts.fill(1.0f);
    if (!Sounds) LogError("AUDIO SERVICE FAILED TO BE INJECTED");
    if (!BloodFactory) LogError("Ragdoll blood effects factory not found!");
    if (UserSettings) _showGore = UserSettings->ShowGore;
    for (std::size_t i = 0; i < _ragDollTransforms.size(); ++i) {
        if (_ragDollTransforms[i] == nullptr)
            LogError("Found uninitialized ragdoll transform found at index: {0} GameObject: {1}",
                     {std::to_string(i), GetGameObject().GetName()});
    }
    _world = Physics != nullptr ? Physics : effects::GamePhysics();
    MakeBody();
    MakeGibs();
    if (_ragDollRoot != nullptr) _ragDollRoot->SetLocalRotation(engine::Quaternion::Identity());
}

void Ragdoll::MakeBody() {
    if (_world == nullptr || _ragDollRoot == nullptr || _rootRigidBody != nullptr) return;
    // Kept before physics can move the root, because ReturnToPose puts the root back here.
    _rootLocalPosition = _ragDollRoot->GetLocalPosition();
    engine::RigidBodyDesc desc = _rootBodyDesc;
    desc.position = _ragDollRoot->TransformPoint(_rootBodyCenter);
    desc.rotation = _ragDollRoot->GetRotation();
    _rootRigidBody = &_world->CreateBody(desc);
    const auto onBoneCollision = [this](const engine::Collision& collision) { OnBoneCollision(collision); };
    _rootRigidBody->onCollisionEnter = onBoneCollision;
    for (std::size_t p = 0; p < _limbs.size(); ++p) {
        engine::Transform* bone = _ragDollTransforms[p];
        // The torso gets no body of its own here: the root body stands for it, and the limbs hinge
        // on that.
        if (p == static_cast<std::size_t>(RagdollPartID::Torso) || !_limbs[p] || bone == nullptr) continue;
        const RagdollLimb& limb = *_limbs[p];
        const Placement placed = LimbPlacement(*bone, limb.Center);
        engine::RigidBodyDesc limbDesc = limb.Body;
        limbDesc.position = placed.Position;
        limbDesc.rotation = placed.Rotation;
        LimbState& state = _limbState[p];
        state.PosedRotation = bone->GetLocalRotation();
        state.Body = &_world->CreateBody(limbDesc);
        state.Body->onCollisionEnter = onBoneCollision;
        // The body's own parts overlap at the joints: they never collide with each other.
        state.Body->IgnoreCollisionsWith(*_rootRigidBody);
        // Looking only at earlier limbs covers each pair once, as the later limb of a pair sets up
        // the exclusion.
        for (std::size_t q = 0; q < p; ++q)
            if (_limbState[q].Body != nullptr) state.Body->IgnoreCollisionsWith(*_limbState[q].Body);
        // The hinge limits are symmetric and in radians: a swing of 45 degrees, or of -45, allows
        // about -0.785 to 0.785.
        const float swing = std::abs(limb.SwingDegrees) / DegreesPerRadian;
        state.Joint = &_world->CreateHingeJoint(*state.Body, _rootRigidBody, bone->GetPosition(), DepthAxis,
                                                -swing, swing);
    }
    // The new bodies wait unlinked, asleep and without collisions until PlaceBodies wakes them.
    IdleBody();
}

// The bodies start where the pose stands, at rest; a jetpack death carries them without collisions or
// gravity.
void Ragdoll::PlaceBodies(bool isJetpackDeath) {
    const auto wake = [isJetpackDeath](engine::RigidBody& body, const Placement& at) {
        body.SetPosition(at.Position);
        body.SetRotation(at.Rotation);
        body.SetVelocity({});
        body.SetAngularVelocity({});
        body.SetColliderEnabled(!isJetpackDeath);
        body.SetUseGravity(!isJetpackDeath);
        body.WakeUp();
    };
    // The callers have checked that the root and its body exist. The root body is placed before
    // the limbs, whose hinges are linked to it below.
    const engine::Quaternion rootRotation = _ragDollRoot->GetRotation();
    const engine::Vector3 center = _ragDollRoot->TransformPoint(_rootBodyCenter);
    wake(*_rootRigidBody, {center, rootRotation});
    // The body sits at the body's centre, not at the root's pivot, so the transform follows with
    // the offset between the two, expressed in the body's own space.
    _rootRigidBody->BindTransform(
        _ragDollRoot, engine::Quaternion::Inverse(rootRotation) * (_ragDollRoot->GetPosition() - center));
    for (std::size_t p = 0; p < _limbState.size(); ++p) {
        LimbState& state = _limbState[p];
        engine::Transform* bone = _ragDollTransforms[p];
        if (state.Body == nullptr || bone == nullptr) continue;
        // A limb state has a body only if MakeBody found a limb description for it, so _limbs[p]
        // is set here.
        const Placement placed = LimbPlacement(*bone, _limbs[p]->Center);
        wake(*state.Body, placed);
        state.PosedRotation = bone->GetLocalRotation();
        // The limb's angle against the root at the moment of linking is the zero from which
        // FollowLimbs measures.
        state.LinkedRadians = TurnRadians(engine::Quaternion::Inverse(rootRotation) * placed.Rotation);
        // Linking again takes the pose as the hinge's rest.
        state.Joint->SetConnectedBody(_rootRigidBody);
    }
}

// Each limb's bone keeps its place on the body and turns as far as its body has turned against the root.
void Ragdoll::FollowLimbs() {
    if (_rootRigidBody == nullptr) return;
    const engine::Quaternion toRoot = engine::Quaternion::Inverse(_rootRigidBody->Rotation());
    for (std::size_t p = 0; p < _limbState.size(); ++p) {
        const LimbState& state = _limbState[p];
        engine::Transform* bone = _ragDollTransforms[p];
        // Unlinked limbs are left alone. This matters between ToggleRagdoll and the Place step,
        // when _enabled is already true but the bodies do not stand at the pose yet.
        if (state.Body == nullptr || bone == nullptr || !state.Joint->Connected()) continue;
        // The engine scales a part before turning it, so a mirrored model needs no turn of its own.
        const float turn = TurnRadians(toRoot * state.Body->Rotation()) - state.LinkedRadians;
        // Only the change since linking is added to the posed rotation: a limb linked at 0.3
        // radians and now at 0.8 turns its bone by 0.5, about 28.6 degrees.
        bone->SetLocalRotation(state.PosedRotation *
                               engine::Quaternion::AngleAxis(turn * DegreesPerRadian, DepthAxis));
    }
}

// Each gib is drawn with copies of its part's slot renderers, placed as they sit about the part's bone.
void Ragdoll::MakeGibs() {
    for (std::size_t p = 0; p < _gibInstances.size(); ++p) {
        const auto part = static_cast<RagdollPartID>(p);
        engine::Transform* bone = _ragDollTransforms[p];
        engine::GameObject& object =
            engine::GameObject::Create(std::string("Gib_") + effects::RagdollPartNames[p]);
        Gib3d& gib = object.AddComponent<Gib3d>();
        gib._partId = part;
        // Without a bone the pieces keep their world positions as offsets. Dismember skips such a
        // part, as it has no place to throw it from.
        const engine::Vector3 origin = bone != nullptr ? bone->GetPosition() : engine::Vector3{};
        for (const int slot : SlotsOf(part)) {
            for (engine::SpriteRenderer* source : _bodyPartSlots[static_cast<std::size_t>(slot)]) {
                if (source == nullptr) continue;
                engine::GameObject& piece = engine::GameObject::Create(source->GetGameObject().GetName());
                piece.GetTransform().SetParent(&object.GetTransform(), false);
                piece.GetTransform().SetLocalPosition(source->GetTransform().GetPosition() - origin);
                auto& renderer = piece.AddComponent<engine::SpriteRenderer>();
                renderer.SetSprite(source->GetSprite());
                renderer.SetSortingOrder(source->GetSortingOrder());
                gib._renderers.push_back(&renderer);
            }
        }
        // A gib takes the body description of its own part when there is a set of them, and the
        // common one otherwise.
        if (_world != nullptr) gib.CreateBody(*_world, Gibs ? Gibs->Bodies[p] : _gibBodyDesc);
        gib.Deactivate();
        _gibInstances[p] = &gib;
    }
}

// Takes the bodies out of the simulation without destroying them, so that the next death can use
// them again. The root transform is unbound and the hinges are disconnected, which leaves the
// bones free to be posed.
void Ragdoll::IdleBody() {
    const auto idle = [](engine::RigidBody& body) {
        body.BindTransform(nullptr);
        body.SetColliderEnabled(false);
        body.SetUseGravity(false);
        body.SetVelocity({});
        body.SetAngularVelocity({});
        body.Sleep();
    };
    if (_rootRigidBody != nullptr) idle(*_rootRigidBody);
    for (const LimbState& state : _limbState) {
        if (state.Body == nullptr) continue;
        state.Joint->Disconnect();
        idle(*state.Body);
    }
}

// Drops the pending physics step and the fade. The bodies, the gibs and the timers stay as they
// are.
void Ragdoll::Dispose() {
    _toggle = Toggle::None;
    _fading = false;
}

void Ragdoll::OnDisable() {
    // As the routines of an object that leaves the scene, its pending steps and fade go.
    if (!GetGameObject().ActiveInHierarchy()) Dispose();
}

void Ragdoll::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    Dispose();
    _enabled = false;
    _despawning = false;
    // The sprays go back while the factory is still held; StopBleeding does nothing once the
    // pointer is reset.
    StopBleeding(true);
    if (BloodFactory) BloodFactory->Clear();
    BloodFactory.reset();
    _killInfo = {};
    for (std::size_t p = 0; p < _gibInstances.size(); ++p) {
        if (Gib3d* gib = std::exchange(_gibInstances[p], nullptr).Get())
            engine::Object::Destroy(gib->GetGameObject());
    }
    if (_world != nullptr) {
        // Each body takes its joint with it.
        for (LimbState& state : _limbState)
            if (state.Body != nullptr) _world->DestroyBody(*std::exchange(state.Body, nullptr));
        _limbState = {};
        // The root body goes last, after the limbs whose joints are attached to it.
        if (_rootRigidBody != nullptr) _world->DestroyBody(*std::exchange(_rootRigidBody, nullptr));
    }
}

// ---- death ----

void Ragdoll::StartRagdoll(game::Vector2D velocity, bool isGibbed) {
    SetAnimatorEnabled(false);
    const game::Vector2D launch = LaunchVelocity(velocity);
    // Set before any severing, because Dismember throws the gibs with this force.
    _ragDollForce = {launch.X, launch.Y, 0.0f};
    // The body is replaced by gibs only when the death asks for it and gore is shown; otherwise it
    // falls whole.
    _showRagDoll = !(isGibbed && _showGore);
    if (_showRagDoll) {
        // The raised launch, not the raw velocity: the enable routine stores what it is given.
        ToggleRagdoll(true, launch, false);
        // Kill info that arrived while no body was shown was only stored, so its death style is
        // applied now. The copy is passed because TriggerDeathStyle assigns its argument to
        // _killInfo.
        if (_killInfo.Weapon) TriggerDeathStyle(online::KillInfo(_killInfo));
        return;
    }
    _ragdollParts = {};
    for (int p = 0; p < effects::GibCount; ++p) _ragdollParts.Add(static_cast<RagdollPartID>(p));
    Dismember();
    // Set directly, since no bodies are to be placed or launched. A later ToggleRagdoll(false)
    // still sees a change and restores the pose.
    _enabled = true;
    _despawnComplete.Invoke(*this);
}

void Ragdoll::StartJetpackDeath() {
    SetAnimatorEnabled(false);
    // Placed now, not at the end of the frame: the pawn facade ties the root body to the projectile's joint
    // at once, and the joint keeps the placement it finds.
    if (!_enabled && _rootRigidBody != nullptr && _ragDollRoot != nullptr) PlaceBodies(true);
    // The jetpack flag makes the Place step leave the bodies where they are and the Launch step
    // apply no impulse.
    ToggleRagdoll(true, {}, true);
}

void Ragdoll::TriggerDeathStyle(const online::KillInfo& killInfo) {
    // Stored even when no body is shown yet, so that StartRagdoll can apply it later.
    _killInfo = killInfo;
    if (!_showRagDoll) return;
    const int roll = std::uniform_int_distribution<int>(1, 4)(_rand);
    _ragdollParts = DeathStyleParts(killInfo.Offset.Y, killInfo.Weapon.get(), roll);
    if (effects::BurningDeath* burning = _burningDeathAnimation.Get();
        burning != nullptr && killInfo.IsBurningDeath())
        burning->StartBurningDeath();
    Dismember();
}

// Acts only on a change: a second call with the same value is ignored, its velocity included.
// _enabled changes at once, while the bodies follow in LateUpdate. An opposite call replaces the
// pending step, so enabling and disabling within one frame runs only the Idle step.
void Ragdoll::ToggleRagdoll(bool enabled, game::Vector2D velocity, bool isJetpackDeath) {
    if (enabled != _enabled) {
        if (enabled) {
            SetAnimatorEnabled(false);
            _toggle = Toggle::Place;
            _toggleVelocity = velocity;
            _toggleJetpack = isJetpackDeath;
        } else {
            Jiggle(true);
            // A pawn that respawns while its body dissolves comes back drawn whole.
            ResetDissolve();
            _toggle = Toggle::Idle;
        }
    }
    _enabled = enabled;
}

// One step of switching physics on or off a frame, at the end of the frame's updates.
void Ragdoll::LateUpdate() {
    // The step is cleared as it is read, and a case that needs another frame sets the next one.
    // Enabling runs Place, then Launch a frame later; disabling runs Idle, then Whole.
    switch (std::exchange(_toggle, Toggle::None)) {
        case Toggle::None:
            return;
        case Toggle::Place:
            if (!_toggleJetpack && _rootRigidBody != nullptr && _ragDollRoot != nullptr) PlaceBodies(false);
            _toggle = Toggle::Launch;
            return;
        case Toggle::Launch:
            // Only arms the impulse. FixedUpdate applies it, so the push falls on a physics step
            // with the bodies already placed.
            _applyForce = !_toggleJetpack;
            _ragDollForce = {_toggleVelocity.X, _toggleVelocity.Y, 0.0f};
            return;
        case Toggle::Idle:
            ReturnToPose();
            _toggle = Toggle::Whole;
            return;
        case Toggle::Whole:
            MakeWhole();
            return;
    }
}

void Ragdoll::ReturnToPose() {
    // Comes first, because while the root is bound its body would go on moving the transform that
    // is reset below.
    IdleBody();
    _applyForce = false;
    // Back in the view's pose at once: the pawn may be shown again before it is made whole.
    if (_ragDollRoot != nullptr) {
        _ragDollRoot->SetLocalPosition(_rootLocalPosition);
        _ragDollRoot->SetLocalRotation(engine::Quaternion::Identity());
    }
    for (std::size_t p = 0; p < _limbState.size(); ++p)
        if (_limbState[p].Body != nullptr && _ragDollTransforms[p] != nullptr)
            _ragDollTransforms[p]->SetLocalRotation(_limbState[p].PosedRotation);
}

void Ragdoll::MakeWhole() {
    // A pawn that respawns before its body was cleaned up comes back whole.
    _bodyParts.fill(1.0f);
    _fadePercent = 0.0f;
    ApplyBodyColors();
    if (_ragDollRoot != nullptr) _ragDollRoot->SetLocalRotation(engine::Quaternion::Identity());
    Jiggle(false);
}

// Applies the launch once: the flag and the force are cleared afterwards, so later physics steps
// add nothing. Without game settings the force is used unscaled.
void Ragdoll::FixedUpdate() {
    if (!_applyForce) return;
    const float multiplier =
        GameSettings ? GameSettings->GameplaySettings().RagdollVelocityMultiplier() : 1.0f;
    ApplyForce(_ragDollForce * multiplier);
    _applyForce = false;
    _ragDollForce = {};
}

// Every body sets off at the root's launch velocity: left to the joints, the limbs would be dragged along
// within one step (torn from their hinges).
void Ragdoll::ApplyForce(engine::Vector3 force) {
    if (_rootRigidBody == nullptr) return;
    const float rootMass = _rootRigidBody->Mass();
    _rootRigidBody->AddImpulse(force);
    // A root without a positive mass has no launch velocity to share, and the division below would
    // fail.
    if (!(rootMass > 0.0f)) return;
    // An impulse of 30 on a root of mass 10 gives a speed of 3; a limb of mass 2 then gets an
    // impulse of 6 and leaves at 3 as well.
    const engine::Vector3 velocity = force * (1.0f / rootMass);
    for (const LimbState& state : _limbState)
        if (state.Body != nullptr && state.Joint->Connected())
            state.Body->AddImpulse(velocity * state.Body->Mass());
}

// ---- severing ----

void Ragdoll::Dismember() {
    // Throws a gib for each entry of _ragdollParts, so the callers fill that list first. With gore
    // off nothing is thrown and the body keeps its parts.
    if (!_showGore || _ragdollParts.Count == 0) return;
    const app::GameplaySettings* settings = GameSettings ? &GameSettings->GameplaySettings() : nullptr;
    const float multiplier = settings != nullptr ? settings->GibVelocityMultiplier() : 1.0f;
    const float minSpread = settings != nullptr ? settings->GibMinSpreadAmount() : 0.0f;
    const float maxSpread = settings != nullptr ? settings->GibMaxSpreadAmount() : 0.0f;
    const engine::Transform* parent = Transform().GetParent();
    for (int i = 0; i < _ragdollParts.Count; ++i) {
        const RagdollPartID part = _ragdollParts.Parts[static_cast<std::size_t>(i)];
        Gib3d* gib = Gib(part);
        if (gib == nullptr) continue;
        gib->GetGameObject().SetActive(true);
        engine::Transform* bone = _ragDollTransforms[static_cast<std::size_t>(gib->RagDollPartID())];
        if (bone == nullptr) {
            gib->Deactivate();
            continue;
        }
        ListenGib(*gib);
        // The right limbs take the yaw of the left ones.
        const RagdollPartID yawPart = part == RagdollPartID::RightLeg   ? RagdollPartID::LeftLeg
                                      : part == RagdollPartID::RightArm ? RagdollPartID::LeftArm
                                                                        : part;
        const engine::Transform* yawBone = _ragDollTransforms[static_cast<std::size_t>(yawPart)];
        // Only the yaw is taken over, so the gib starts facing as the model does but without the
        // bone's tilt.
        const float yaw = (yawBone != nullptr ? yawBone : bone)->GetEulerAngles().y;
        gib->Place(bone->GetPosition(), engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        if (parent != nullptr) gib->GetTransform().SetLocalScale(Transform().GetLossyScale());
        // Where the body stays visible, the severed part is hidden on it and a spray marks the
        // wound. A fully gibbed body needs neither.
        if (_showRagDoll) {
            Bleed(*bone);
            ToggleRagdollPart(part, 0.0f);
        }

        const float a = Uniform(minSpread, maxSpread);
        const engine::Vector3 f = _ragDollForce;
        // The launch is turned by a random angle in radians, scaled, and its vertical part made
        // positive so that gibs fly upward. With no spread and a multiplier of 1, a launch of (4,
        // -8) becomes (4, 8).
        const engine::Vector3 force{(f.x * std::cos(a) - f.y * std::sin(a)) * multiplier,
                                    std::abs((f.x * std::sin(a) + f.y * std::cos(a)) * multiplier), 0.0f};
        // The spin goes either way with about equal chance but is never slower than 5, and it is
        // doubled about the depth axis: s = 6 gives (6, 6, 12).
        const float s = Uniform(0.0f, 1.0f) > 0.5f ? Uniform(-10.0f, -5.0f) : Uniform(5.0f, 10.0f);
        gib->ApplyForce(force, {s, s, 2.0f * s});
    }
    // More than four parts count as a full gibbing. If that sound is not set, the limb sound is
    // used.
    PlaySound(_ragdollParts.Count > 4 && _gibAudioEvent ? _gibAudioEvent : _limbAudioEvent);
}

// Throws every available gib from one point in random directions around a circle. It reads neither
// _ragdollParts nor the launch force, and it leaves the body's own renderers unchanged.
void Ragdoll::ExplodeRagdoll(engine::Vector3 position) {
    if (!_showGore) return;
    PlaySound(_gibAudioEvent);
    for (const engine::ObjectRef<Gib3d>& ref : _gibInstances) {
        Gib3d* gib = ref.Get();
        if (gib == nullptr) continue;
        gib->GetGameObject().SetActive(true);
        gib->Place(position, engine::Quaternion::Identity());
        ListenGib(*gib);
        const float theta = Uniform(0.0f, TwoPi);
        engine::Vector3 force{ExplodeSpeed * std::cos(theta), ExplodeSpeed * std::sin(theta), 0.0f};
        // A vertical force of -20 becomes 10, while one of -8 is kept as it is.
        if (force.y < SteepDownThrow) force.y *= -0.5f;
        const float k = Uniform(0.2f, 0.6f);
        gib->ApplyForce(force, force * k);
    }
}

// The spray sits on the body at the bone; its emitter starts as the object is activated.
void Ragdoll::Bleed(const engine::Transform& bone) {
    if (!BloodFactory || _ragDollRoot == nullptr) return;
    RagdollBlood* blood = BloodFactory->Spawn();
    if (blood == nullptr) return;
    // Remembered so that StopBleeding can find the spray later.
    _bleeding.emplace_back(blood);
    engine::Transform& transform = blood->GetTransform();
    transform.SetParent(_ragDollRoot, false);
    // In the root's space: the bone's own local position is relative to its parent bone.
    transform.SetLocalPosition(_ragDollRoot->InverseTransformPoint(bone.GetPosition()));
    transform.SetLocalRotation(engine::Quaternion::Identity());
}

// Stops the sprays in two stages. As the fade begins they only stop emitting and stay in the list;
// at clean-up they return to the factory and the list is emptied.
void Ragdoll::StopBleeding(bool release) {
    if (!BloodFactory) return;
    for (const engine::ObjectRef<RagdollBlood>& ref : _bleeding) {
        RagdollBlood* blood = ref.Get();
        if (blood == nullptr || !blood->Active()) continue;
        if (release)
            BloodFactory->Despawn(blood);
        else
            blood->StopEffect();
    }
    if (release) _bleeding.clear();
}

// The value is an opacity factor for the part's slots: 0 hides them, 1 shows them.
void Ragdoll::ToggleRagdollPart(RagdollPartID part, float value) {
    for (const int slot : SlotsOf(part)) _bodyParts[static_cast<std::size_t>(slot)] = value;
    ApplyBodyColors();
}

void Ragdoll::ApplyBodyColors() {
    for (std::size_t slot = 0; slot < _bodyPartSlots.size(); ++slot) {
        // A severed part has factor 0 and so stays hidden through the fade; a whole one at a fade
        // of 0.25 is drawn at 0.75.
        const float alpha = _bodyParts[slot] * (1.0f - _fadePercent);
        for (engine::SpriteRenderer* renderer : _bodyPartSlots[slot])
            if (renderer != nullptr) renderer->color.a = alpha;
    }
}

void Ragdoll::ListenGib(Gib3d& gib) {
    // A gib thrown again before its despawn keeps one subscription.
    UnlistenGib(gib);
    const auto p = static_cast<std::size_t>(gib.RagDollPartID());
    _gibDespawnTokens[p] = gib.DespawnCompleteEvent().Add([this](Gib3d& done) {
        UnlistenGib(done);
        done.Deactivate();
    });
    _gibCollidedTokens[p] = gib.CollidedEvent().Add(
        [this](engine::Vector3 position, engine::Vector3 normal) { _gibCollision.Invoke(position, normal); });
}

// A token of 0 means no subscription. Each token is swapped for 0 as it is used, so a second call
// does nothing.
void Ragdoll::UnlistenGib(Gib3d& gib) {
    const auto p = static_cast<std::size_t>(gib.RagDollPartID());
    if (const engine::EventToken token = std::exchange(_gibDespawnTokens[p], 0))
        gib.DespawnCompleteEvent().Remove(token);
    if (const engine::EventToken token = std::exchange(_gibCollidedTokens[p], 0))
        gib.CollidedEvent().Remove(token);
}

// Shared by the root and the limbs. A collision for which HardContact finds no contact is not
// reported.
void Ragdoll::OnBoneCollision(const engine::Collision& collision) {
    if (const std::optional<engine::ContactPoint> contact = effects::HardContact(collision))
        _ragdollCollision.Invoke(contact->point, contact->normal);
}

// ---- lying and fading ----

void Ragdoll::Update() {
    if (_enabled) FollowLimbs();
    // Lying and fading exclude each other: the timer in Advance stands still while the fade runs.
    if (_fading)
        Fade();
    else
        Advance(engine::Time::DeltaTime());
}

void Ragdoll::Advance(float deltaTime) {
    if (!_enabled || _despawning) return;
    // The time is chosen anew each frame; without a match the ordinary one applies.
    const float lifeTime = Match && Match->Match().IsSurvival ? SurvivalRagdollLifeTime : RagdollLifeTime;
    if (_ragDollLifeTimer < lifeTime) _ragDollLifeTimer += deltaTime;
    if (_ragDollLifeTimer < lifeTime || _fading) return;
    // Blocks Advance until CleanUpRagdollData clears it, so one death announces its despawn once.
    _despawning = true;
    _fading = true;
    _despawnBegin.Invoke(*this);
    StopBleeding(false);
    Fade();
}

// A frame of the fade, the clean-up once it has run its time.
void Ragdoll::Fade() {
    if (_currentFadeTime < RagdollFadeTime) {
        // Computed before the time is added, so the first frame of the fade still draws the body
        // in full.
        _fadePercent = _currentFadeTime / RagdollFadeTime;
        ApplyBodyColors();
        _currentFadeTime += engine::Time::DeltaTime();
        return;
    }
    _fading = false;
    CleanUpRagdollData();
    _showRagDoll = false;
    // ToggleRagdoll resets the dissolve only when it changes state. If the ragdoll was already
    // switched off during the fade, this call still does it.
    ResetDissolve();
}

void Ragdoll::ResetDissolve() {
    if (effects::BurningDeath* burning = _burningDeathAnimation.Get()) burning->ResetBurningDeath();
}

void Ragdoll::CleanUpRagdollData() {
    StopBleeding(true);
    _despawning = false;
    _currentFadeTime = 0.0f;
    _ragDollLifeTimer = 0.0f;
    // Schedules the return to the pose, which LateUpdate carries out in its Idle and Whole steps.
    ToggleRagdoll(false, {}, false);
    SetAnimatorEnabled(false);
    _bodyParts.fill(1.0f);
    _fadePercent = 0.0f;
    ApplyBodyColors();
    _despawnComplete.Invoke(*this);
    _showRagDoll = false;
    // Cleared so that the next StartRagdoll does not apply this death's weapon.
    _killInfo = {};
}

// ---- helpers ----

void Ragdoll::SetAnimatorEnabled(bool enabled) {
    if (_animator != nullptr) _animator->SetEnabled(enabled);
}

// Switches the animator on just to set or clear the trigger, and leaves it off whatever its state
// was before.
void Ragdoll::Jiggle(bool set) {
    if (_animator == nullptr) return;
    _animator->SetEnabled(true);
    if (set)
        _animator->SetTrigger(JiggleParam());
    else
        _animator->ResetTrigger(JiggleParam());
    _animator->SetEnabled(false);
}

void Ragdoll::PlaySound(const std::shared_ptr<const app::AudioEvent>& sound) {
    if (Sounds && sound) Sounds->Play(*sound, Transform(), false);
}

float Ragdoll::Uniform(float min, float max) {
    // An empty or reversed range gives min without drawing a number, since the distribution
    // requires min not to exceed max. The default gib spread of 0 to 0 therefore gives an angle of
    // 0.
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(_rand);
}

}  // namespace skyrend::presentation
