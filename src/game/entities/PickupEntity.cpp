/*
 * Holds the pickup steps that need no knowledge of the concrete kind, so PickupEntity<T> can share
 * them across its template instances. Nothing is kept between calls: Step works on a Motion passed
 * in by the caller, and the rest reads the game core. The announcing functions write one message
 * each and leave the removal of the pickup to the caller.
 */
#include "game/entities/PickupEntity.h"

#include <algorithm>
#include <limits>

#include "game/arena/Arena.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/core/IMatchRoom.h"
#include "game/core/MathUtils.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/ICircleTestable.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

float PickupLogic::PickUpSize(const SkyrendGameCore& core) {
    return core.Session != nullptr ? core.Session->PickUpSize : 0.0f;
}

void PickupLogic::Step(SkyrendGameCore& core, Motion& motion, std::int32_t collisionMask, float dt) {
    const Vector2D start = motion.Position;
    const Vector2D move = motion.Velocity * dt;
    const Vector2D end = start + move;
    RayHit2D hit;
    auto* arena = core.LoadedArena();
    if (arena != nullptr &&
        arena->SweepCircle(start, end, PickUpSize(core) + CollisionPadding, collisionMask, hit)) {
        // The pickup stops at the contact point and is lifted a little along the normal, so that
        // the next sweep does not begin in contact. The rest of the planned move is dropped.
        motion.Position = start + move.Normalized() * hit.Distance + hit.Normal * SurfaceOffset;
        motion.Velocity = Vector2D::Reflect(motion.Velocity, hit.Normal) * CollisionBounce;
    } else {
        motion.Position = end;
    }
    const float gravity = core.Session != nullptr ? core.Session->Gravity : 0.0f;
    // Gravity acts after the move, so it first shows in the next step. Without a session there is
    // none.
    motion.Velocity.Y -= gravity * dt;
    // The planned move decides, not the position after a bounce.
    if (move.SquareMagnitude() <= std::numeric_limits<float>::denorm_min()) {
        // Any larger move restarts the timer, so the still time has to be unbroken.
        motion.SleepTimer += dt;
        if (motion.SleepTimer > SleepDelay) motion.Sleeping = true;
    } else {
        motion.SleepTimer = 0.0f;
    }
}

bool PickupLogic::Touches(IPlayableEntity& pawn, const Vector2D& centre, float radius) {
    // A pawn that is not damageable counts as living here; TouchesLocalPlayer, in contrast,
    // requires one that is damageable and alive.
    if (const auto* damageable = KindOf<const IDamageable>(&pawn);
        damageable != nullptr && !damageable->IsAlive()) {
        return false;
    }
    const auto* testable = KindOf<const ICircleTestable>(&pawn);
    return testable != nullptr && testable->IntersectCircle(centre, radius);
}

bool PickupLogic::TouchesLocalPlayer(const SkyrendGameCore& core, const Vector2D& centre, float radius) {
    const PlayerEntity* local = core.LocalPlayer();
    if (local == nullptr) return false;
    vireo::GameEntity* controlled = local->ControlledEntity();
    const auto* damageable = KindOf<const IDamageable>(controlled);
    const auto* testable = KindOf<const ICircleTestable>(controlled);
    return damageable != nullptr && damageable->IsAlive() && testable != nullptr &&
           testable->IntersectCircle(centre, radius);
}

void PickupLogic::AnnouncePickedUp(SkyrendGameCore& core, IPlayableEntity& collector, SpawnItemType type,
                                   const Vector2D& position, float duration, const ItemSpawnAnchor* anchor) {
    // Without a room nothing is sent, and the rules are not told of the pickup either.
    IMatchRoom* room = core.Room();
    if (room == nullptr) return;
    auto* ownable = KindOf<IOwnableEntity>(&collector);
    PlayerEntity* owner = ownable != nullptr ? ownable->Owner() : nullptr;
    auto writer = room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgPickup));
    // A collector without an owning player is announced as player 0.
    writer->WriteUInt16(owner != nullptr ? owner->PlayerID : 0);
    writer->WriteUInt16(static_cast<std::uint16_t>(type));
    writer->WriteSingle(position.X, 0.1f);
    writer->WriteSingle(position.Y, 0.1f);
    writer->WriteBool(duration > 0.0f);
    // Whole seconds, clamped because a plain cast to 16 bits would wrap: 40000 is sent as 32767.
    writer->WriteInt16(
        static_cast<std::int16_t>(std::clamp(MathUtils::TruncateToInt32(duration), -32768, 32767)));
    writer->WriteBool(anchor != nullptr);
    // The respawn time is sent as an absolute network time and only when an anchor exists, so a
    // reader must check the preceding flag before reading it.
    if (anchor != nullptr) writer->WriteDouble(core.NetworkTime() + anchor->RespawnTime);
    room->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    if (owner != nullptr) core.Rules().ProcessPickUp(core, *owner, static_cast<std::int32_t>(type));
}

void PickupLogic::AnnounceDespawned(SkyrendGameCore& core, SpawnItemType type, const Vector2D& position) {
    IMatchRoom* room = core.Room();
    if (room == nullptr) return;
    auto writer = room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgPickupDespawned));
    writer->WriteUInt16(static_cast<std::uint16_t>(type));
    writer->WriteSingle(position.X, 0.1f);
    writer->WriteSingle(position.Y, 0.1f);
    room->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
}

ItemDataEntity* PickupLogic::FindItemData(SkyrendGameCore& core, std::uint32_t networkID) {
    // The empty id is answered without a search. An entity of another kind is not returned as item
    // data.
    if (networkID == vireo::NetworkEntityID::EmptyValue) return nullptr;
    return KindOf<ItemDataEntity>(core.Engine().FindByID(vireo::NetworkEntityID{networkID}));
}

}  // namespace skyrend::game
