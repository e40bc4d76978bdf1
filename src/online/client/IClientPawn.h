#pragma once
// One pawn of the client's match as every consumer above the match reads it (camera, input, HUD, views):
// read-only queries answering neutral values without entity, owner or view, and one event list for the
// pawn's changes. The presentation's pawn facade implements it, and the client game service hands pawns out
// as it (its pawn list, the local pawn, LocalPawnCreatedSignal); the local pawn's aim is written by the
// input into its own AimState, never through this interface. The pawn is a scene component: a holder that
// may outlive it keeps it as an engine::ObjectRef.

#include <cstdint>
#include <memory>
#include <optional>

#include "data/staticdata/Perk.h"
#include "data/staticdata/Weapon.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "game/core/AABB2D.h"
#include "game/core/GameTeam.h"

namespace engine {
class GameObject;
}

namespace skyrend::online {

enum class PawnEventKind : std::uint8_t {
    Respawned,
    Died,
    GhostChanged,     // On: ghosted now
    TeleportChanged,  // On: teleporting now
    WeaponSwitched,   // On: the primary slot; WeaponID: the weapon now in it
    AmmoChanged,      // On: the primary slot; Amount: the ammo fraction 0..1
    Dodged,
    CarryingBombChanged,  // On: carrying now
};

struct PawnEvent {
    PawnEventKind Kind = PawnEventKind::Respawned;
    bool On = false;
    std::int32_t WeaponID = 0;
    float Amount = 0.0f;
};

// The pawn's weapon slots as read by WeaponIn.
enum class PawnWeapon : std::uint8_t { Current, Primary, Secondary, Bomb };

class IClientPawn {
public:
    virtual ~IClientPawn() = default;

    // ---- who ----
    virtual std::uint16_t PlayerID() const = 0;
    // Owned by this client.
    virtual bool IsOwner() const = 0;
    // The owners' teams share a bit; false when a side has no owner.
    virtual bool SameTeam(const IClientPawn& other) const = 0;

    // ---- state ----
    virtual bool IsAlive() const = 0;
    virtual bool IsGhosted() const = 0;
    virtual bool IsZombie() const = 0;
    virtual bool IsInvisible() const = 0;
    virtual bool IsCarryingBomb() const = 0;
    virtual bool IsFiring() const = 0;
    // The local pawn's aim is held (the input's aim state); false for every other pawn.
    virtual bool IsAiming() const = 0;
    virtual bool CanDodge() const = 0;
    // Seconds between two dodges.
    virtual float DodgeRechargeTime() const = 0;
    // The owner's equipped perk; none without one.
    virtual std::shared_ptr<const data::Perk> Perk() const = 0;

    // ---- where ----
    // The presented position, world units.
    virtual engine::Vector3 Position() const = 0;
    virtual engine::Vector3 ServerPosition() const = 0;
    virtual engine::Vector3 ServerVelocity() const = 0;
    virtual float DistanceFromGround() const = 0;
    // Degrees clockwise from straight up, as drawn.
    virtual float LookAngle() const = 0;
    // The local stick's aim, same units; 0 for every other pawn.
    virtual float InputJoystickAngle() const = 0;
    // The weapon's height above the position.
    virtual float WeaponOffset() const = 0;
    // World rectangles of the body and of the carried bomb as drawn; none when not drawn.
    virtual std::optional<game::AABB2D> BodyBounds() const = 0;
    virtual std::optional<game::AABB2D> BombBounds() const = 0;

    // ---- weapons ----
    // The weapon record in a slot; none when the slot is empty.
    virtual const data::Weapon* WeaponIn(PawnWeapon slot) const = 0;
    // The weapon in hand is the primary slot's.
    virtual bool CurrentWeaponIsPrimary() const = 0;
    // Whether the weapon in hand has ammo; none without a weapon context.
    virtual std::optional<bool> CurrentWeaponHasAmmo() const = 0;
    // Whether a slot's weapon context fires one shot per press; false without the context.
    virtual bool IsOneShot(bool primarySlot) const = 0;
    // A slot's timing and regeneration multipliers; 1 without the context.
    virtual float WeaponMultiplier(bool primarySlot) const = 0;
    virtual float WeaponRegenMultiplier(bool primarySlot) const = 0;

    // ---- changes ----
    virtual engine::Event<const PawnEvent&>& Events() = 0;

    // ---- the owner, as the HUD shows it ----
    // The owner's team; none without owner.
    virtual game::GameTeam OwnerTeam() const = 0;

    // ---- the scene ----
    // The object the pawn is drawn under (what rides with it hangs there); none for a pawn outside a scene.
    virtual engine::GameObject* SceneObject() const = 0;
};

}  // namespace skyrend::online
