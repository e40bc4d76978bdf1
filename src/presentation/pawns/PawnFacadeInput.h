/*
 * Adapts one PawnFacade to the three pawn interfaces of the input code. A view stores nothing but
 * a reference to the facade, so a query reads the facade's present state and views of the same
 * facade cannot drift apart. Simple queries forward inline; those that need a null check or a
 * conversion are defined in the source file, and answer with an empty optional, false or 1 when
 * there is nothing to read.
 */
#pragma once
// The local pawn's facade as the gameplay input sees it: three views of one facade, for the input
// controller and fire logic, the auto-aim and the ammo refill. They read the facade's queries and write the
// aim state back into it. Each view lives no longer than its facade.

#include <optional>

#include "input/AmmoChargeController.h"
#include "input/AutoAimEngine.h"
#include "input/InputPawn.h"
#include "presentation/pawns/PawnFacade.h"

namespace skyrend::presentation {

class PawnInputView final : public input::IInputPawn {
public:
    // The facade is taken by non-const reference: the setters write through it, and a temporary
    // cannot be bound.
    explicit PawnInputView(PawnFacade& facade) : _facade(facade) {}

    bool IsAlive() const override { return _facade.IsAlive(); }
    bool IsGhosted() const override { return _facade.IsGhosted(); }
    bool IsZombie() const override { return _facade.IsZombie(); }
    bool IsCarryingBomb() const override { return _facade.IsCarryingBomb(); }
    bool CanDodge() const override { return _facade.CanDodge(); }
    std::optional<input::InputWeapon> PrimaryWeapon() const override;
    std::optional<input::InputWeapon> SecondaryWeapon() const override;
    std::optional<input::InputWeapon> BombWeapon() const override;
    // Empty means that there is no entity or no context to ask, which differs from false, where
    // the context was asked and has no ammo left.
    std::optional<bool> CurrentWeaponHasAmmo() const override;
    bool PrimaryContextIsOneShot() const override;
    float LookAngle() const override { return _facade.Angle(); }
    // Only x and y are kept; the facade's z is dropped.
    engine::Vector2 Position() const override { return {_facade.Position().x, _facade.Position().y}; }
    float WeaponOffset() const override { return _facade.WeaponOffset(); }
    bool IsAiming() const override { return _facade.IsAiming; }
    void SetIsAiming(bool aiming) override { _facade.IsAiming = aiming; }
    void SetInputJoystickAngle(float degrees) override { _facade.InputJoystickAngle = degrees; }
    void SetLookAngle(float degrees) override { _facade.SetAngle(degrees); }

private:
    PawnFacade& _facade;
};

class PawnAimView final : public input::IAimPawn {
public:
    explicit PawnAimView(PawnFacade& facade) : _facade(facade) {}
    // Gives a mutable facade even from a const view; SameTeam uses it to reach the facade behind
    // the other view.
    PawnFacade& Facade() const { return _facade; }

    bool IsAlive() const override { return _facade.IsAlive(); }
    std::int32_t PlayerID() const override { return _facade.PlayerID(); }
    bool IsGhosted() const override { return _facade.IsGhosted(); }
    bool IsOwner() const override { return _facade.IsOwner(); }
    bool IsInvisible() const override { return _facade.IsInvisible(); }
    // False for a pawn seen through another kind of view.
    bool SameTeam(const input::IAimPawn& other) const override;
    engine::Vector3 Position() const override { return _facade.Position(); }
    engine::Vector2 ServerVelocity() const override {
        return {_facade.ServerVelocity().x, _facade.ServerVelocity().y};
    }
    float DistanceFromGround() const override { return _facade.DistanceFromGround(); }
    float LookAngle() const override { return _facade.Angle(); }
    float InputJoystickAngle() const override { return _facade.InputJoystickAngle; }
    bool IsAiming() const override { return _facade.IsAiming; }
    bool IsFiring() const override { return _facade.IsFiring(); }
    bool IsCarryingBomb() const override { return _facade.IsCarryingBomb(); }
    bool CurrentWeaponIsPrimary() const override;
    // Empty when the facade has no current weapon, so test it before reading range or force.
    std::optional<input::AimWeapon> CurrentWeapon() const override;

private:
    PawnFacade& _facade;
};

class PawnAmmoView final : public input::IAmmoPawn {
public:
    explicit PawnAmmoView(PawnFacade& facade) : _facade(facade) {}

    std::optional<input::RefillWeapon> PrimaryWeapon() const override;
    std::optional<input::RefillWeapon> SecondaryWeapon() const override;
    bool WeaponContextIsOneShot(bool primaryContext) const override;
    // The first argument picks the slot and the second the kind: Multiplier(true, false) asks the
    // primary context for Multiplier(), and Multiplier(false, true) asks the secondary for
    // RegenMultiplier().
    float PrimaryWeaponMultiplier() const override { return Multiplier(true, false); }
    float PrimaryWeaponRegenMultiplier() const override { return Multiplier(true, true); }
    float SecondaryWeaponMultiplier() const override { return Multiplier(false, false); }
    float SecondaryWeaponRegenMultiplier() const override { return Multiplier(false, true); }
    // The facade's own event is handed out, so a handler added through the view is attached to the
    // facade and not to the view.
    engine::Event<bool, float>& PawnAmmoChanged() override { return _facade.PawnAmmoChanged; }
    engine::Event<bool>& CarringBombChanged() override { return _facade.CarringBombChanged; }

private:
    // The context's timing or regeneration multiplier; 1 without the context.
    float Multiplier(bool primary, bool regen) const;
    PawnFacade& _facade;
};

}  // namespace skyrend::presentation
