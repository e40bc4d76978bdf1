/*
 * Each pawn query returns a public field as it stands, so a test changes an answer by assigning
 * the field and the next call sees it. The fields are independent: moving the pawn does not move
 * its boxes, and emptying a weapon does not change the ammo answer. Only the weapon lookups
 * combine fields, pairing the choice of hand with the weapon pointers. Assigning a field announces
 * nothing; a consumer that waits for events needs a separate Raise, made after the fields it will
 * read back are set.
 */
#pragma once
// The client's one pawn model with every answer set by the test, shared by the input, camera and HUD
// suites. Weapons are real records the test fills in; Raise fires the pawn's events as the facade would.

#include <cstdint>
#include <memory>
#include <optional>

#include "online/client/IClientPawn.h"

namespace skyrend::online::test {

// A weapon record with the values a consumer reads; the type says whether it is a primary one.
inline std::shared_ptr<data::Weapon> MakeWeapon(std::int32_t id, std::int32_t ammo, float shootCharge = 0.0f,
                                                bool primaryType = true, float force = 0.0f) {
    // Every call makes a new weapon and a new type record, so changing one pawn's default weapon
    // leaves other pawns' weapons alone.
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    weapon->Force = force;
    // Fixed at 1, so force times this time equals the force itself: 50 * 1 = 50 for the default
    // primary.
    weapon->ExplodeTime = 1.0f;
    weapon->Ammo = ammo;
    weapon->ShootCharge = shootCharge;
    auto type = std::make_shared<data::WeaponType>();
    type->IsPrimary = primaryType;
    weapon->WeaponType = type;
    return weapon;
}

class FakeClientPawn : public IClientPawn {
public:
    std::uint16_t Player = 0;
    bool Owner = false;
    int Team = 2;  // pawns of the same number share a team
    bool Alive = true;
    bool Ghosted = false;
    bool Zombie = false;
    bool Invisible = false;
    bool CarryingBomb = false;
    bool Firing = false;
    bool Aiming = false;
    bool Dodgeable = true;
    float DodgeRecharge = 0.0f;
    std::shared_ptr<const data::Perk> EquippedPerk;
    engine::Vector3 At{};
    engine::Vector3 ServerAt{};
    engine::Vector3 Velocity{};
    float GroundDistance = 100.0f;
    float Look = 90.0f;
    float Joystick = 90.0f;
    float Offset = 0.0f;
    // Empty until a test sets it, and not derived from At, so a test that moves the pawn must
    // place the box too.
    std::optional<game::AABB2D> Body;
    std::optional<game::AABB2D> BombBox;
    // A straight shot of force 50 and as much range.
    std::shared_ptr<data::Weapon> Primary = MakeWeapon(1, 5, 0.0f, true, 50.0f);
    std::shared_ptr<data::Weapon> Secondary = MakeWeapon(2, 1, 0.0f, false);
    std::shared_ptr<data::Weapon> Bomb = MakeWeapon(3, 1, 0.0f, false);
    bool HoldsPrimary = true;  // the weapon in hand is the primary (else the secondary)
    // Three answers are possible: true, false and none. It is not tied to the weapon record:
    // setting Primary->Ammo to 0 leaves this at true.
    std::optional<bool> HasAmmo = true;
    bool PrimaryOneShot = false;
    bool SecondaryOneShot = false;
    float PrimaryMultiplier = 1.0f, SecondaryMultiplier = 1.0f;
    float PrimaryRegen = 1.0f, SecondaryRegen = 1.0f;
    engine::Event<const PawnEvent&> Changes;

    void Raise(PawnEventKind kind, bool on = false, std::int32_t weaponID = 0, float amount = 0.0f) {
        // Only the event goes out; no field changes. Raise(kind, true, 3) sends {kind, true, 3,
        // 0.0f}.
        Changes.Invoke(PawnEvent{kind, on, weaponID, amount});
    }

    std::uint16_t PlayerID() const override { return Player; }
    bool IsOwner() const override { return Owner; }
    bool SameTeam(const IClientPawn& other) const override {
        // The interface gives no team number, so teams can be compared only with another fake; any
        // other kind of pawn counts as not on the team.
        const auto* fake = dynamic_cast<const FakeClientPawn*>(&other);
        return fake != nullptr && fake->Team == Team;
    }
    bool IsAlive() const override { return Alive; }
    bool IsGhosted() const override { return Ghosted; }
    bool IsZombie() const override { return Zombie; }
    bool IsInvisible() const override { return Invisible; }
    bool IsCarryingBomb() const override { return CarryingBomb; }
    bool IsFiring() const override { return Firing; }
    bool IsAiming() const override { return Aiming; }
    bool CanDodge() const override { return Dodgeable; }
    float DodgeRechargeTime() const override { return DodgeRecharge; }
    std::shared_ptr<const data::Perk> Perk() const override { return EquippedPerk; }
    engine::Vector3 Position() const override { return At; }
    engine::Vector3 ServerPosition() const override { return ServerAt; }
    engine::Vector3 ServerVelocity() const override { return Velocity; }
    float DistanceFromGround() const override { return GroundDistance; }
    float LookAngle() const override { return Look; }
    float InputJoystickAngle() const override { return Joystick; }
    float WeaponOffset() const override { return Offset; }
    std::optional<game::AABB2D> BodyBounds() const override { return Body; }
    std::optional<game::AABB2D> BombBounds() const override { return BombBox; }
    const data::Weapon* WeaponIn(PawnWeapon slot) const override {
        switch (slot) {
            case PawnWeapon::Current:
                // An empty hand gives null, with no fallback to the other weapon. The field keeps
                // ownership, so replacing it can end the life of a weapon whose raw pointer a
                // consumer still holds.
                return (HoldsPrimary ? Primary : Secondary).get();
            case PawnWeapon::Primary:
                return Primary.get();
            case PawnWeapon::Secondary:
                return Secondary.get();
            case PawnWeapon::Bomb:
                return Bomb.get();
        }
        return nullptr;
    }
    // With Primary reset this is false even while HoldsPrimary stays true, which agrees with the
    // null that WeaponIn gives for the current slot.
    bool CurrentWeaponIsPrimary() const override { return HoldsPrimary && Primary != nullptr; }
    std::optional<bool> CurrentWeaponHasAmmo() const override { return HasAmmo; }
    bool IsOneShot(bool primarySlot) const override {
        return primarySlot ? PrimaryOneShot : SecondaryOneShot;
    }
    float WeaponMultiplier(bool primarySlot) const override {
        return primarySlot ? PrimaryMultiplier : SecondaryMultiplier;
    }
    float WeaponRegenMultiplier(bool primarySlot) const override {
        return primarySlot ? PrimaryRegen : SecondaryRegen;
    }
    // Handed out by reference, so handlers added through the interface are the ones that Raise
    // reaches.
    engine::Event<const PawnEvent&>& Events() override { return Changes; }

    game::GameTeam OwnersTeam = game::GameTeam::None;
    game::GameTeam OwnerTeam() const override { return OwnersTeam; }

    engine::GameObject* Object = nullptr;
    engine::GameObject* SceneObject() const override { return Object; }
};

}  // namespace skyrend::online::test
