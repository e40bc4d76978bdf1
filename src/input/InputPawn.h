#pragma once
// What the gameplay input reads of the local pawn and writes back to it. The pawn facade implements
// this; the input side never sees the rest of the facade.

#include <optional>

#include "engine/Math.h"

namespace skyrend::input {

// The two weapon-record values that decide how a control fires.
struct InputWeapon {
    float ShootCharge = 0.0f;  // above 0: a charge weapon
    int Ammo = 0;              // 1: a one-shot weapon
};

class IInputPawn {
public:
    virtual ~IInputPawn() = default;

    virtual bool IsAlive() const = 0;
    virtual bool IsGhosted() const = 0;
    virtual bool IsZombie() const = 0;
    virtual bool IsCarryingBomb() const = 0;
    virtual bool CanDodge() const = 0;
    virtual std::optional<InputWeapon> PrimaryWeapon() const = 0;
    virtual std::optional<InputWeapon> SecondaryWeapon() const = 0;
    virtual std::optional<InputWeapon> BombWeapon() const = 0;
    // Whether the weapon in hand has ammo; none when the pawn holds no weapon context.
    virtual std::optional<bool> CurrentWeaponHasAmmo() const = 0;
    // Whether the primary weapon's context fires one shot per press.
    virtual bool PrimaryContextIsOneShot() const = 0;
    virtual float LookAngle() const = 0;
    // The presented position (world units) and the weapon's height above it.
    virtual engine::Vector2 Position() const = 0;
    virtual float WeaponOffset() const = 0;

    virtual bool IsAiming() const = 0;
    virtual void SetIsAiming(bool aiming) = 0;
    // The stick's aim, degrees clockwise from straight up (the gamepad writes it every frame).
    virtual void SetInputJoystickAngle(float degrees) = 0;
    // Degrees clockwise from straight up; the facade presents the pawn with it.
    virtual void SetLookAngle(float degrees) = 0;
};

}  // namespace skyrend::input
