/*
 * Gives the query templates of the header their way into the core, and handles the two messages of
 * a shot. A projectile scan casts a ray against the arena, sweeps a circle through the filtered
 * colliders and keeps the nearer hit. The candidate list belongs to the core and is refilled by
 * each sweep. Input is accepted from the owning client alone, and a push reaches the local
 * player's pawn alone.
 */
#include "game/core/HitQueries.h"

#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/IMatchRoom.h"
#include "game/core/MathUtils.h"
#include "game/core/PlayerDamageMessage.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game {

bool HitQueries::CheckCircle(float x, float y, float radius) {
    const Vector2D centre(x, y);
    for (ICollider* collider : _core.DynamicColliders()) {
        auto* moving = KindOf<IMoveableEntity>(collider);
        if (moving == nullptr || !moving->IsEnabled()) continue;
        Vector2D d = moving->Position() - centre;
        // Clamps the offset to the rim. With radius 2 and a collider 10 to the right, 100 > 4, so
        // the tested point lies 2 to the right of the centre; a collider centred inside the circle
        // is tested at its own position.
        if (d.SquareMagnitude() > radius * radius) d = d.Normalized() * radius;
        if (collider->ContainsPoint(centre + d)) return true;
    }
    return false;
}

// Defined here, like Candidates, so that the header's templates work with a forward-declared core.
std::span<ICollider* const> HitQueries::Colliders() const {
    return _core.DynamicColliders();
}

std::vector<ICollider*>& HitQueries::Candidates() {
    return _core.HitCandidates();
}

bool HitQueries::SweepNearest(const Vector2D& start, const Vector2D& end, float radius,
                              std::span<ICollider* const> candidates, RayHit2D& hit) {
    return CollisionUtils::SweepCircleCollisionSet(start, end, radius, CollisionUtils::MaskAll, candidates,
                                                   hit);
}

bool HitQueries::SweepAll(const Vector2D& start, const Vector2D& end, float radius,
                          std::span<ICollider* const> candidates, std::vector<RayHit2D>& hits) {
    return CollisionUtils::SweepCircleCollisionSetAll(start, end, radius, CollisionUtils::MaskAll, candidates,
                                                      hits);
}

bool HitQueries::ScanArena(const Vector2D& start, float angle, float distance, Vector2D& end, RayHit2D& hit) {
    const float a = angle * MathUtils::PI / 180.0f;
    // Written before the arena is looked up, because the caller sweeps the colliders to this same
    // point even when no arena is loaded. An angle of 90 gives a point `distance` along Y.
    end = start + Vector2D(MathUtils::Cos(a), MathUtils::Sin(a)) * distance;
    auto* arena = _core.LoadedArena();
    return arena != nullptr && arena->Raycast(start, end, CollisionUtils::MaskPenetrateBridge, hit);
}

bool HitQueries::PickNearer(bool hitArena, const RayHit2D& arenaHit, bool hitCollider,
                            const RayHit2D& colliderHit, RayHit2D& hit) {
    if (!hitArena && !hitCollider) return false;
    if (hitArena && hitCollider) {
        hit = arenaHit.Distance < colliderHit.Distance ? arenaHit : colliderHit;
    } else {
        hit = hitArena ? arenaHit : colliderHit;
    }
    return true;
}

void HitQueries::HandleMsgPlayerInput(const vireo::IServerClient& sender, vireo::DataReader& reader) {
    try {
        const std::uint16_t playerID = reader.ReadUInt16();
        PlayerEntity* player = _core.FindPlayerByID(playerID);
        if (player == nullptr) return;
        // Compared by address. A player without a client refuses input from any sender, and the
        // log then shows 0 as the expected ID.
        if (player->OwnerClient != &sender) {
            const IMatchRoom* room = _core.Room();
            _core.Logger().LogError(
                "Input for Player ID {0} received from Client ID: {1} instead of expected Client ID: {2}",
                playerID, room != nullptr ? room->ClientID(sender) : 0u,
                room != nullptr && player->OwnerClient != nullptr ? room->ClientID(*player->OwnerClient)
                                                                  : 0u);
            return;
        }
        // The body is read by the playable itself, so a read that fails in there also ends in the
        // catch below.
        if (IPlayableEntity* playable = player->ControlledPlayable()) playable->ServerHandleInput(reader);
    } catch (const vireo::NetcodeError&) {
        _core.Logger().LogWarning("Dropped a malformed player input message");
    }
}

void HitQueries::HandleMsgPlayerDamage(vireo::DataReader& reader) {
    try {
        const std::optional<PlayerDamageMessage> report = PlayerDamageMessage::ReadPawnForm(reader);
        if (!report) return;
        PlayerEntity* local = _core.LocalPlayer();
        if (local == nullptr || local->PlayerID != report->PlayerID) return;
        if (report->Push.SquareMagnitude() <= 0.0f) return;
        // The cast gives null when the local player controls nothing or something other than a
        // pawn, and the push is then dropped.
        if (auto* pawn = dynamic_cast<PawnEntity*>(local->ControlledEntity())) {
            pawn->StorePush(report->InputSequence, report->Push);
        }
    } catch (const vireo::NetcodeError&) {
        _core.Logger().LogWarning("Dropped a malformed player damage message");
    }
}

}  // namespace skyrend::game
