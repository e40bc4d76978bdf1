/*
 * Turns one step's gestures into movement, weapon selection, fire, cancel, dodge, perk and angle
 * in the player's input state. The selection in IsSecondary carries over from step to step.
 * TickWeaponSwitch finds a secondary release by comparing with the button values TickFiring stores
 * at its end, so it has to run before TickFiring. In return it reads the shot time and the bomb
 * flag that TickFiring left in earlier steps.
 */
#include "input/FireEngine.h"

#include <optional>
#include <utility>

#include "engine/Time.h"
#include "foundation/util/MathUtility.h"

namespace skyrend::input {

FireEngine::FireEngine(Clock now) : _now(std::move(now)) {}

FireEngine::FireEngine() : FireEngine([] { return engine::Time::ScaledTime(); }) {}

bool FireEngine::IsAlive(const online::IClientPawn* pawn) {
    return pawn != nullptr && pawn->IsAlive() && !pawn->IsGhosted();
}

void FireEngine::TickMovement(const online::IClientPawn*, game::PlayerInputState& state, bool leftPressed,
                              bool upPressed, bool rightPressed, bool downPressed) {
    state.MoveLeft = leftPressed;
    state.MoveUp = upPressed;
    state.MoveRight = rightPressed;
    state.MoveDown = downPressed;
}

void FireEngine::TickAiming(const online::IClientPawn* pawn, game::PlayerInputState& state,
                            bool primaryPressed, bool secondaryPressed, bool cancelFire) {
    // Without a pawn or a target, IsAiming keeps its last value; a cancel or a dead or ghosted
    // pawn clears it.
    if (pawn != nullptr && _aim != nullptr) {
        _aim->IsAiming =
            IsAlive(pawn) && !cancelFire && (state.IsSecondary ? secondaryPressed : primaryPressed);
    }
}

void FireEngine::TickWeaponSwitch(const online::IClientPawn* pawn, game::PlayerInputState& state,
                                  bool primaryPressed, bool secondaryPressed) {
    const float now = _now();
    // The release starts the wait back to primary. Let go at 10.0 s, settled turns true just after
    // 10.066 s; if a shot was also stamped at 10.0 s, sinceLastShot delays the switch until after
    // 10.25 s.
    if (_prevSecondaryPressed && !secondaryPressed && state.IsSecondary) {
        _secondaryFireTime = now;
    }
    const bool settled = !secondaryPressed && now > _secondaryFireTime + SecondarySwitchOnFireMinDuration;
    const bool sinceLastShot = now > _lastWeaponFireTime + SwitchWeaponsMinDelay;
    if (IsAlive(pawn)) {
        if (state.IsSecondary && settled) {
            if (sinceLastShot) {
                state.IsSecondary = false;
            }
        } else if (secondaryPressed && !primaryPressed && !state.IsSecondary && sinceLastShot) {
            state.IsSecondary = true;
        }
    } else {
        state.IsSecondary = false;
        // Drops the old shot time, so a revived pawn does not wait out a delay from before its
        // death.
        _lastWeaponFireTime = 0.0f;
    }
    if (_isCarryingBombChangedSinceLastFirePress) {
        state.IsSecondary = false;
    }
    if (pawn != nullptr && pawn->IsZombie()) {
        state.IsSecondary = true;  // a zombie only has its secondary
    }
}

void FireEngine::TickFiring(const online::IClientPawn* pawn, game::PlayerInputState& state,
                            bool primaryPressed, bool secondaryPressed, bool /*dodgePressed*/,
                            bool cancelFire, bool isCarryingBomb, bool fireAllOneShotsOnPress) {
    const float now = _now();
    const bool sel = state.IsSecondary;
    const bool pressed = sel ? secondaryPressed : primaryPressed;
    const bool released =
        sel ? (_prevSecondaryPressed && !secondaryPressed) : (_prevPrimaryPressed && !primaryPressed);
    const bool secondaryReleased = _prevSecondaryPressed && !secondaryPressed;

    // Only a change seen with the secondary down counts. _prevCarryingBomb follows in each step,
    // so a pickup with the button up is absorbed before a later press.
    if (secondaryPressed && isCarryingBomb != _prevCarryingBomb) {
        _isCarryingBombChangedSinceLastFirePress = true;
    }

    const data::Weapon* weapon = nullptr;
    if (IsAlive(pawn)) {
        weapon = pawn->WeaponIn(!sel                     ? online::PawnWeapon::Primary
                                : pawn->IsCarryingBomb() ? online::PawnWeapon::Bomb
                                                         : online::PawnWeapon::Secondary);
    }
    // With ShootCharge 0, Ammo 1 and fireAllOneShotsOnPress off, Fire stays false during the hold
    // and turns true on the release step; with Ammo 3 it is true for the whole hold.
    if (!weapon) {
        state.Fire = false;
    } else if (weapon->ShootCharge > 0.0f || weapon->Ammo != 1 || fireAllOneShotsOnPress) {
        state.Fire = pressed;  // charge weapons charge while held; the rest fire while held
    } else {
        state.Fire = released && !_prevCancelPressed;  // one-shot: on release, unless just cancelled
    }
    if (state.Fire) {
        // Fire is true only when a weapon was found, so pawn is not null here. An empty optional
        // stamps no shot; a carried bomb counts even when the ammo answer is false.
        const std::optional<bool> hasAmmo = pawn->CurrentWeaponHasAmmo();
        if (hasAmmo && (*hasAmmo || (sel && isCarryingBomb))) {
            _lastWeaponFireTime = now;
        }
    }
    state.FireCancel = cancelFire || _prevCancelPressed || _isCarryingBombChangedSinceLastFirePress;

    // Stored after the edges are taken: any earlier, current and previous values would match and
    // no release would be seen.
    _prevPrimaryPressed = primaryPressed;
    _prevSecondaryPressed = secondaryPressed;
    _prevCancelPressed = cancelFire;
    _prevCarryingBomb = isCarryingBomb;
    if (secondaryReleased) {
        _isCarryingBombChangedSinceLastFirePress = false;
    } else if (_isCarryingBombChangedSinceLastFirePress) {
        // A bomb picked up or dropped under a held secondary must not throw it: cancel until let go.
        state.Fire = false;
        state.FireCancel = true;
    }
}

void FireEngine::TickSpecialCommands(const online::IClientPawn* pawn, game::PlayerInputState& state,
                                     bool dodgePressed, bool perkPressed) {
    const bool alive = pawn != nullptr && pawn->IsAlive();
    // Ghosting blocks the dodge but not the perk; being a zombie blocks the perk.
    state.Dodge = alive && dodgePressed && pawn->CanDodge() && !pawn->IsGhosted();
    state.UsePerk = alive && perkPressed && !pawn->IsZombie();
}

void FireEngine::TickAngle(game::PlayerInputState& state, float angle) {
    state.Angle = zarvo::MathUtility::ConvertVireoToYUpAngle(angle);
}

void FireEngine::Tick(const online::IClientPawn* pawn, game::PlayerInputState& state, const FireGestures& g,
                      bool isCarryingBomb, bool fireAllOneShotsOnPress) {
    TickMovement(pawn, state, g.Left, g.Up, g.Right, g.Down);
    // The aim stick is merged with primary for this step only, so tilting it never fires.
    TickAiming(pawn, state, g.Primary || g.AimStick, g.Secondary, g.Cancel);
    TickWeaponSwitch(pawn, state, g.Primary, g.Secondary);
    TickFiring(pawn, state, g.Primary, g.Secondary, g.Dodge, g.Cancel, isCarryingBomb,
               fireAllOneShotsOnPress);
    TickSpecialCommands(pawn, state, g.Dodge, g.Perk);
    TickAngle(state, g.Angle);
}

}  // namespace skyrend::input
