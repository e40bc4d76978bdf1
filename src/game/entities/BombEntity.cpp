/*
 * Moves the loose bomb and decides how it ends. Update runs Motion while the bomb is awake: it
 * sweeps a circle along the step, then either passes a portal, bounces or moves freely, and
 * applies gravity last. OnServerUpdate afterwards checks pickup, timer and kill height, in that
 * order. A pickup removes the bomb silently, while the other two endings go through DespawnBomb,
 * which announces them. Clients correct their own motion from the replicated state.
 */
#include "game/entities/BombEntity.h"

#include "game/arena/Arena.h"
#include "game/arena/PortalAnchor.h"
#include "game/core/IMatchRoom.h"
#include "game/core/MathUtils.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/BombMessages.h"
#include "game/entities/EntityMessages.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {
namespace {

constexpr float SurfaceOffset = 0.01f;
constexpr float PortalMarginExtra = 0.5f;

}  // namespace

void SendBombResetMessage(SkyrendGameCore& core) {
    IMatchRoom* room = core.Room();
    if (room == nullptr) return;
    room->EndMessage(room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgBombReset)),
                     vireo::QoSChannel::Reliable);
}

void SendBombExplodedMessage(SkyrendGameCore& core, const Vector2D& position) {
    IMatchRoom* room = core.Room();
    if (room == nullptr) return;
    auto writer = room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgBombExploded));
    writer->WriteSingle(position.X, 0.01f);
    writer->WriteSingle(position.Y, 0.01f);
    room->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
}

vireo::Pooled<BombEntity> BombEntity::CloneEntity() const {
    vireo::Pooled<BombEntity> clone = PropEntity::CloneEntity();
    // Holder, velocity and sleep state are not copied here.
    clone->Team = Team;
    clone->SelfDestructTime = SelfDestructTime;
    return clone;
}

void BombEntity::Reset() {
    _instigatorID = 0;
    _instigator = {};
    SelfDestructTime = 0.0;
    Team = GameTeam::None;
    TotalAggro = 0.0f;
    // A fresh object drops the old listeners, so they do not hear the bounces of the next bomb
    // taken from the pool. References obtained earlier through Events() end here.
    _events = std::make_unique<ClientEvents>();
    _tempPortalAnchors.clear();
    PropEntity::Reset();
}

void BombEntity::OnStart() {
    PropEntity::OnStart();
    // Starting wipes motion and the dropped flag, so SetHolder, SetVelocity and SetSleeping(false)
    // only last if they are called after this has run.
    _isSleeping = true;
    _wasDropped = false;
    _velocity = Vector2D::Zero;
    _sleepTimer = 0.0f;
    _exploded = false;
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    // Without this weapon the bomb has no gravity and loses all its speed at a bounce.
    _bombWeapon = core->GameData().GetWeapon(BombWeaponID);
    _bombExplosion = core->GameData().GetWeapon(BombExplosionID);
    _projectileTemplate = dynamic_cast<const ProjectileEntity*>(
        core->Engine().EntityTable().FindByName(ProjectileTemplateName));
}

void BombEntity::SetHolder(PlayerEntity& holder) {
    _instigator = PlayerEntity::PlayerRef(&holder);
    _instigatorID = holder.PlayerID;
    _wasDropped = true;
    Team = holder.Team;
}

void BombEntity::SetResetTime(double seconds) {
    // Stored as an absolute network time: 8 seconds set at time 100 makes the bomb due at 108.
    SelfDestructTime = Now() + seconds;
}

PlayerEntity* BombEntity::LastHolder() const {
    SkyrendGameCore* core = GameInstance();
    // Looked up by id on each call, so a player record replaced under the same id is still found.
    return core != nullptr && _instigatorID != 0 ? core->FindPlayerByID(_instigatorID) : nullptr;
}

double BombEntity::SelfDestructTimeLeft() const {
    // Negative once the time has passed, and also when no timer is set on a running engine.
    return Engine() != nullptr ? SelfDestructTime - Now() : SelfDestructTime;
}

float BombEntity::PickUpSize() const {
    const SkyrendGameCore* core = GameInstance();
    return core != nullptr && core->Session != nullptr ? core->Session->PickUpSize : 0.0f;
}

float BombEntity::Radius() const {
    // The size used for collisions and portals; the pickup test uses PickUpSize alone.
    return PickUpSize() + (_bombWeapon ? _bombWeapon->ProjectileSize : 0.0f);
}

bool BombEntity::CanPickUp(vireo::GameEntity& entity) const {
    if (_exploded) return false;
    const auto* pawn = dynamic_cast<const PawnEntity*>(&entity);
    return pawn != nullptr && pawn->IsAlive() && !pawn->IsGhosted && pawn->CanPickUpBomb();
}

void BombEntity::CreateExplosionProjectile(SkyrendGameCore& core, std::uint16_t instigatorID,
                                           const ProjectileEntity* projectileTemplate,
                                           const WeaponRef& weapon, const Vector2D& position, float angle) {
    if (projectileTemplate == nullptr || !weapon) {
        core.Logger().LogError("Bomb explosion needs the \"{0}\" template and weapon {1}",
                               std::string(ProjectileTemplateName), BombExplosionID);
        return;
    }
    ProjectileEntity& projectile = core.Instantiate<ProjectileEntity>(projectileTemplate);
    projectile.SetPosition(position);
    projectile.SetWeaponInfo(weapon);
    projectile.SetDoubleDamage(false);
    projectile.Fire(static_cast<std::int32_t>(instigatorID), angle, 1.0f, false, false);
}

void BombEntity::Update(float dt) {
    PropEntity::Update(dt);
    if (!_isSleeping && !IsDestroyed()) Motion(dt);
}

void BombEntity::Motion(float dt) {
    SkyrendGameCore* core = GameInstance();
    auto* arena = core != nullptr ? dynamic_cast<Arena*>(&core->GameArena()) : nullptr;
    const Vector2D from = Position();
    const Vector2D to = from + _velocity * dt;
    RayHit2D hit;
    if (arena != nullptr && arena->SweepCircle(from, to, Radius(), CollisionMask, hit)) {
        // Stops at the contact point and lifts the bomb slightly off the surface, so that the next
        // sweep does not start in contact with it.
        SetPosition(from + (to - from).Normalized() * hit.Distance + hit.Normal * SurfaceOffset);
        // Portals are tried only when the sweep hits something. A passage replaces the bounce, so
        // it raises no bounce event and sets no bounce time.
        if (!MoveThroughPortals()) {
            _velocity =
                Vector2D::Reflect(_velocity, hit.Normal) * (_bombWeapon ? _bombWeapon->ForceBounce : 0.0f);
            // Compares squared speed after damping, so the limit is a speed of 1.5. With a
            // ForceBounce of 0.5, a head-on hit at speed 4 leaves 2 and counts, while one at speed
            // 2 leaves 1 and does not.
            if (_velocity.SquareMagnitude() >= MinBounceThresholdSqr) {
                if (!IsServer()) {
                    _events->OnClientBombBounced.Fire(hit.Normal);
                } else if (auto* mode = dynamic_cast<IBombMode*>(core->GameMode())) {
                    mode->SetLastBounceTime(Now());
                }
            }
        }
    } else {
        SetPosition(to);
    }
    if (_bombWeapon) _velocity.Y -= _bombWeapon->ForceGravity * dt;
    // Judges the step the velocity asked for, not the distance covered, so a bomb stopped short by
    // a surface still counts as moving.
    if ((to - from).SquareMagnitude() <= MathUtils::EPSILON) {
        _sleepTimer += dt;
        if (_sleepTimer > SleepDelay) _isSleeping = true;
    } else {
        _sleepTimer = 0.0f;
    }
}

bool BombEntity::MoveThroughPortals() {
    SkyrendGameCore* core = GameInstance();
    auto* arena = core != nullptr ? dynamic_cast<Arena*>(&core->GameArena()) : nullptr;
    if (arena == nullptr) return false;
    const float margin = Radius() + PortalMarginExtra;
    const PortalAnchor* entry =
        ProjectileEntity::FindPortalAt(*arena, Position(), margin, _tempPortalAnchors);
    if (entry == nullptr || entry->DestinationPortalAnchor == nullptr) return false;
    const PortalAnchor& exit = *entry->DestinationPortalAnchor;
    const Vector2D direction = ProjectileEntity::PortalExitDirection(_velocity, *entry, exit);
    // Speed is read before the velocity is overwritten, so the passage turns the bomb without
    // slowing it.
    const float speed = _velocity.Magnitude();
    // Leaves the exit at the same distance that was used to detect the entry.
    SetPosition(exit.Position + direction * margin);
    _velocity = direction * speed;
    ProjectileEntity::SendPortalHit(*core, *entry, exit);
    return true;
}

void BombEntity::OnServerUpdate(float dt) {
    PropEntity::OnServerUpdate(dt);
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr || _exploded || IsDestroyed()) return;
    // Pickup comes first: a bomb touched in the very tick its timer runs out is grabbed and does
    // not explode.
    const float pickUpSize = PickUpSize();
    for (IPlayableEntity* playable : core->Pawns()) {
        auto* pawn = dynamic_cast<PawnEntity*>(playable);
        if (pawn == nullptr || !CanPickUp(*pawn) || !pawn->IntersectCircle(Position(), pickUpSize)) continue;
        pawn->SendMessage(GrabBombMessage{});
        core->Despawn(*this);
        Destroy();
        // The bomb is gone, so neither another pawn nor the checks below may act on it.
        return;
    }
    if (SelfDestructTime > 0.0 && SelfDestructTime <= Now()) {
        // Set before the projectile is fired; from here on CanPickUp refuses and later server
        // updates do nothing.
        _exploded = true;
        // Fired under the last holder's player id, or 0 if nobody has held this bomb.
        CreateExplosionProjectile(*core, _instigatorID, _projectileTemplate, _bombExplosion, Position(),
                                  Angle());
        DespawnBomb();
        return;
    }
    auto* arena = dynamic_cast<Arena*>(&core->GameArena());
    const KillHeightAnchor* killHeight = arena != nullptr ? arena->GetKillHeightAnchor() : nullptr;
    if (killHeight != nullptr && killHeight->Position.Y > Position().Y) DespawnBomb();
}

// Shared by the timer and the kill height, so clients receive the explosion message in both cases,
// though only the timer fires a projectile. The position is sent before the bomb is destroyed.
void BombEntity::DespawnBomb() {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    SendBombResetMessage(*core);
    SendBombExplodedMessage(*core, Position());
    core->Despawn(*this);
    Destroy();
}

vireo::Pooled<BombEntityNetState> BombEntity::GetEntityState(const vireo::IServerClient* client,
                                                             bool isInitialState) {
    vireo::Pooled<BombEntityNetState> state = PropEntity::GetEntityState(client, isInitialState);
    BombEntityNetState& s = *state;
    s.LinkedEntityID = 0;
    s.IsAwake = !_isSleeping;
    s.IsDropped = _wasDropped;
    s.SetVelocity(_velocity);
    s.SetPrecisePosition(Position());
    s.Team = static_cast<std::uint32_t>(Team);
    s.SelfDestructTime = SelfDestructTime;
    return state;
}

void BombEntity::SetEntityState(const BombEntityNetState& state, double timestamp) {
    PropEntity::SetEntityState(state, timestamp);
    // Applied after the base state, so the precise position has the last word.
    SetPosition(state.PrecisePosition());
    _isSleeping = !state.IsAwake;
    _wasDropped = state.IsDropped;
    // A sleeping bomb keeps its old local velocity, which Update ignores until it wakes.
    if (state.IsAwake) _velocity = state.Velocity();
    Team = static_cast<GameTeam>(state.Team);
    SelfDestructTime = state.SelfDestructTime;
}

}  // namespace skyrend::game
