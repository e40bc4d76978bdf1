/*
 * Expiry runs on the server through one field, _explodeTime, used for two deadlines in turn: the
 * first marks the ring expired and sets the field again, the second removes the ring. Of these two
 * fields only _expired is written to the net state, as Destroyed, and SetEntityState reads it
 * back. Hiding is a separate static query over the core's rings that consults neither field.
 */
#include "game/entities/CloakRingEntity.h"

#include <vector>

#include "game/entities/PawnEntity.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {

// A ring without a core skips the despawn and is only destroyed.
void CloakRingEntity::Explode() {
    if (SkyrendGameCore* core = GameInstance()) core->Despawn(*this);
    Destroy();
}

// Compares squares, so no root is taken. With radius 10, a point offset by (6, 8) gives 100 < 100
// and counts as outside.
bool CloakRingEntity::Contains(const Vector2D& point) const {
    return (point - Position()).SquareMagnitude() < CollisionRadius * CollisionRadius;
}

bool CloakRingEntity::IsCloakedFrom(SkyrendGameCore& core, PawnEntity& pawn, PawnEntity& enemy) {
    const GameTeam team = pawn.Team();
    // A pair that Compare accepts is never hidden from each other, so the rings are not even
    // fetched.
    if (GameTeamExtensions::Compare(team, enemy.Team())) return false;
    std::vector<CloakRingEntity*> rings;
    core.GetEntitiesOfType(rings);
    const Vector2D inside = pawn.Position();
    const Vector2D outside = enemy.Position();
    for (CloakRingEntity* ring : rings) {
        if (ring == nullptr || ring->IsDestroyed()) continue;
        const PlayerEntity* owner = ring->Owner();
        if (owner == nullptr) continue;
        if (owner->Team != GameTeam::None && !GameTeamExtensions::Compare(owner->Team, team)) continue;
        // Each ring is judged alone: an enemy sharing this ring sees the pawn, unless another ring
        // holds the pawn but not the enemy.
        if (ring->Contains(inside) && !ring->Contains(outside)) return true;
    }
    return false;
}

void CloakRingEntity::Reset() {
    _explodeTime = NoExplodeTime;
    _expired = false;
    ActorEntity::Reset();
}

void CloakRingEntity::DrawDebugOverlay() {
    ActorEntity::DrawDebugOverlay();
    vireo::IDebugDrawer* drawer = DebugDrawer();
    if (drawer == nullptr) return;
    const Vector2D position = Position();
    drawer->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    drawer->DrawCircle(position.X, position.Y, CollisionRadius);
    const Vector2D ray = Vector2D::Rotate(Vector2D(DebugRayLength, 0.0f), Angle());
    drawer->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    drawer->DrawRay(position.X, position.Y, ray.X, ray.Y);
}

vireo::Pooled<CloakRingEntity> CloakRingEntity::CloneEntity() const {
    vireo::Pooled<CloakRingEntity> clone = ActorEntity::CloneEntity();
    clone->CollisionRadius = CollisionRadius;
    return clone;
}

vireo::Pooled<CloakRingNetState> CloakRingEntity::GetEntityState(const vireo::IServerClient* client,
                                                                 bool isInitialState) {
    vireo::Pooled<CloakRingNetState> state = ActorEntity::GetEntityState(client, isInitialState);
    state->Destroyed = _expired;
    return state;
}

void CloakRingEntity::SetEntityState(const CloakRingNetState& state, double timestamp) {
    ActorEntity::SetEntityState(state, timestamp);
    _expired = state.Destroyed;
}

void CloakRingEntity::OnServerUpdate(float dt) {
    ActorEntity::OnServerUpdate(dt);
    const double now = Now();
    // The first test also covers NoExplodeTime (-1), so an unset ring stops here. With a deadline
    // of 100, the first tick at or after 100 marks the ring expired and moves the deadline 2 s
    // past that tick; the first tick at or after the new deadline reaches Explode.
    if (_explodeTime <= 0.0 || _explodeTime > now) return;
    if (!_expired) {
        _explodeTime = now + PostExpireDespawnTime;
        _expired = true;
        return;
    }
    Explode();
}

}  // namespace skyrend::game
