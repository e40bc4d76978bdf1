/*
 * Provides two hand-set pawns for tests of aiming and of ammunition refill. Each getter returns a
 * public field or a fixed value, so a test changes a field and the code under test sees it at its
 * next call. The defaults describe an ordinary living pawn with a weapon, and a test need only set
 * what it is about.
 */
#pragma once
// The aim's and the refill's views of a pawn with settable state, shared by the auto-aim, refill and
// scene-input tests.

#include <optional>

#include "engine/Event.h"
#include "input/AmmoChargeController.h"
#include "input/AutoAimEngine.h"

namespace skyrend::input::test {

struct AimPawn final : IAimPawn {
    bool Alive = true;
    std::int32_t Player = 0;
    bool Ghosted = false;
    bool Owner = false;
    bool Invisible = false;
    int Team = 2;
    engine::Vector3 At{};
    engine::Vector2 Velocity{};
    float Look = 90.0f;
    float Joystick = 90.0f;
    bool Aiming = false;
    // Reset it to stand for a pawn without a weapon.
    std::optional<AimWeapon> Weapon = AimWeapon{30.0f, 50.0f, 0.0f, 0.0f};

    bool IsAlive() const override { return Alive; }
    std::int32_t PlayerID() const override { return Player; }
    bool IsGhosted() const override { return Ghosted; }
    bool IsOwner() const override { return Owner; }
    bool IsInvisible() const override { return Invisible; }
    bool SameTeam(const IAimPawn& other) const override {
        // The cast is unchecked, so pawns compared with this one must be AimPawn objects too.
        return static_cast<const AimPawn&>(other).Team == Team;
    }
    engine::Vector3 Position() const override { return At; }
    engine::Vector2 ServerVelocity() const override { return Velocity; }
    float DistanceFromGround() const override { return 100.0f; }
    float LookAngle() const override { return Look; }
    float InputJoystickAngle() const override { return Joystick; }
    bool IsAiming() const override { return Aiming; }
    bool IsFiring() const override { return false; }
    bool IsCarryingBomb() const override { return false; }
    bool CurrentWeaponIsPrimary() const override { return true; }
    std::optional<AimWeapon> CurrentWeapon() const override { return Weapon; }
};

// Defaults to a pawn with both weapons, the secondary with a fixed regeneration of half speed and
// the primary with a settable one.
struct AmmoPawn final : IAmmoPawn {
    // 0.0625 and 0.125 are 1/16 and 1/8, which a float holds exactly, so sums of them bring in no
    // rounding.
    std::optional<RefillWeapon> Primary = RefillWeapon{0.0625f, 0.125f, 4, true};  // 0.5 s to refill
    std::optional<RefillWeapon> Secondary = RefillWeapon{0.0f, 1.0f, 1, false};
    bool OneShot = false;
    float PrimaryRegen = 1.0f;
    // Handed out by reference below, so a test raises this member and the listeners added through
    // the interface hear it.
    engine::Event<bool, float> Ammo;
    engine::Event<bool> Bomb;

    std::optional<RefillWeapon> PrimaryWeapon() const override { return Primary; }
    std::optional<RefillWeapon> SecondaryWeapon() const override { return Secondary; }
    // The argument is ignored: both weapons share the one flag.
    bool WeaponContextIsOneShot(bool) const override { return OneShot; }
    float PrimaryWeaponMultiplier() const override { return 1.0f; }
    float PrimaryWeaponRegenMultiplier() const override { return PrimaryRegen; }
    float SecondaryWeaponMultiplier() const override { return 1.0f; }
    float SecondaryWeaponRegenMultiplier() const override { return 0.5f; }
    engine::Event<bool, float>& PawnAmmoChanged() override { return Ammo; }
    engine::Event<bool>& CarringBombChanged() override { return Bomb; }
};

}  // namespace skyrend::input::test
