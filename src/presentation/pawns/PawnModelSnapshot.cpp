// The pawn model's comparison of two network states of its pawn, in the order the edges are reported.

#include <cmath>

#include "game/core/SkyrendGameCore.h"
#include "game/entities/WeaponContext.h"
#include "presentation/pawns/PawnModel.h"
#include "presentation/pawns/PawnViewDriver.h"

namespace skyrend::presentation {

namespace {

// Compares the pawn's previous network state with the next one and reports each difference as
// signals, events and calls to the view driver. The first state only places the pawn; later ones
// pass through ownership, life and death, flags, shots, ammo, view values and the bomb, in that
// order. Most steps compare the two states directly, but some also ask the entity, the owner or
// the weapon records. Flags that the local pawn takes from its own input are skipped for it,
// except in a replay.
game::Vector2D PositionOf(const game::PawnEntityNetState& state) {
    return {state.PosX(), state.PosY()};
}

// A pilot without a pilot type has no maximum: 0 rather than an infinite fraction for the HUD.
float Fraction(float value, float maximum) {
    return maximum > 0.0f ? value / maximum : 0.0f;
}

}  // namespace

// Must be called once for each state, in order: every edge is found by comparing the two
// arguments, so a skipped pair loses its changes and a repeated pair reports them again.
void PawnModel::OnPreSnapshotReceived(const vireo::ISerializable* previous,
                                      const vireo::ISerializable& next) {
    const auto* n = dynamic_cast<const game::PawnEntityNetState*>(&next);
    // A next state of another class is dropped whole, before any remembered field or signal is
    // touched.
    if (n == nullptr) return;
    // A previous state of another class counts as none.
    const auto* p = dynamic_cast<const game::PawnEntityNetState*>(previous);
    const game::PawnEntityNetState& N = *n;

    // 1. The local player took this pawn over.
    if (p != nullptr && !p->IsOwner && N.IsOwner) {
        // Taking over needs a previous state that was not the owner's. A pawn whose very first
        // state is already owned does not pass through here, because p is null then.
        if (_fields.ClientService) _fields.ClientService->SetLocalPawnFacade(&_pawn);
        Fire(_fields.Signals.LocalPawnCreated, &_pawn);
        if (!N.IsGhosted) Raise({online::PawnEventKind::GhostChanged, false});
    }
    // 2-3. The local pawn keeps its own grounded state.
    if (!N.IsOwner) _wasGrounded = N.WasGrounded;
    // Stored before the first-state branch, which builds its frame from it.
    _serverPosition = PositionOf(N);

    // 4. The first state: placed at once, nothing interpolated from the origin.
    if (p == nullptr) {
        // Sent without an edge, since there is no earlier state to compare with and listeners need
        // a starting value.
        FireFlag(PawnFlag::Grounded, N.WasGrounded);
        const PawnFrameData frame{_serverPosition, N.Angle()};
        _interpolator.Init(frame);
        PlaceAt(_serverPosition);
        // Leaving here means a first state never spawns the pawn in this method. If HasSpawned is
        // still false at the next living state, that one spawns it as initial.
        return;
    }
    const game::PawnEntityNetState& P = *p;
    const bool owned = EntityIsOwned();
    const bool replay = IsReplay();

    // 5. The local view.
    if (!P.IsOwner && N.IsOwner && _view.HasView() && Core() != nullptr) {
        _view.MakeLocalPlayer(Team(), LocalTeam());
        Fire(_fields.Signals.LoadoutConfirmed, static_cast<std::int32_t>(N.PrimaryWeaponID), true);
        Fire(_fields.Signals.LoadoutConfirmed, static_cast<std::int32_t>(N.SecondaryWeaponID), false);
    }

    // 6. Life and death.
    bool spawned = false;
    // Health decides the case. From 0 to 100 spawns; from 100 to 80 does nothing once spawned,
    // unless the ghost state was lifted; from 80 to 0 is a death; from 0 to 0 spawns only when the
    // ghost state ends. A living pawn not yet marked as spawned takes the second branch even when
    // its health did not change.
    if (N.Health > 0 && _fields.HasSpawned && P.Health > 0) {
        if (P.IsGhosted && !N.IsGhosted) Spawn(false, false);
    } else if (N.Health > 0) {
        // HasSpawned is read for the initial flag before the next line sets it; in the other order
        // no spawn would ever count as initial.
        Spawn(N.IsGhosted, !_fields.HasSpawned);
        _fields.HasSpawned = true;
        spawned = true;
    } else if (P.Health > 0) {
        // The manner of death and the velocity are kept for both kinds of death, because a jetpack
        // death is finished later, from these fields.
        _isDead = true;
        _isJetpackDeath = N.IsJetpackDeath;
        _isGibbed = N.IsGibbed;
        _cachedVelocity = N.Velocity();
        // A jetpack death completes in OnSnapshotReceived, once the entity carries it.
        if (!N.IsJetpackDeath)
            Despawn(_cachedVelocity, N.IsGibbed, N.IsJetpackDeath, N.IsEnteringSurvivalBase, false);
    } else if (P.IsGhosted && !N.IsGhosted) {
        Spawn(false, false);
    }

    // 7. Movement and state flags; the local pawn's come from its own input outside replay.
    if (!owned || replay) {
        if (P.MoveLeft != N.MoveLeft) FireFlag(PawnFlag::MoveLeft, N.MoveLeft);
        if (P.MoveRight != N.MoveRight) FireFlag(PawnFlag::MoveRight, N.MoveRight);
        // Not an edge: Still goes out with every state in which the pawn moves neither way, so
        // listeners must accept repeats.
        if (!N.MoveLeft && !N.MoveRight) FireFlag(PawnFlag::Still, true);
        if (P.Jetpacking != N.Jetpacking) FireFlag(PawnFlag::Jetpacking, N.Jetpacking);
        // A jump is ground contact in the old state together with a running jetpack in the new
        // one.
        if (P.WasGrounded && N.Jetpacking) FireFlag(PawnFlag::Jump, true);
        if (P.WasGrounded != N.WasGrounded) {
            // The velocity goes out ahead of the Grounded flag, so a listener that remembers it
            // already has it when the landing or take-off is reported.
            Fire(_fields.Signals.ActorCurrentVelocity, _serverVelocity, owned);
            FireFlag(PawnFlag::Grounded, N.WasGrounded);
        }
        if (P.IsWeaponHoldingFire != N.IsWeaponHoldingFire && IsAlive() && !IsGhosted())
            FireFlag(PawnFlag::WeaponHoldingFire, N.IsWeaponHoldingFire);
        if (P.IsTeleporting != N.IsTeleporting) FireFlag(PawnFlag::IsTeleporting, N.IsTeleporting);
        if (P.IsStunned != N.IsStunned) FireFlag(PawnFlag::IsStunned, N.IsStunned);
    } else {
        // The owner's weapon IDs changing in the server's state is what confirms a loadout; the
        // last argument tells primary (true) from secondary (false).
        if (P.PrimaryWeaponID != N.PrimaryWeaponID)
            Fire(_fields.Signals.LoadoutConfirmed, static_cast<std::int32_t>(N.PrimaryWeaponID), true);
        if (P.SecondaryWeaponID != N.SecondaryWeaponID)
            Fire(_fields.Signals.LoadoutConfirmed, static_cast<std::int32_t>(N.SecondaryWeaponID), false);
        if (P.IsZombie != N.IsZombie) Fire(_fields.Signals.LocalZombieChanged, N.IsZombie);
    }

    // 8. Flags of every pawn.
    if (P.IsWeaponOverheated != N.IsWeaponOverheated)
        FireFlag(PawnFlag::WeaponOverheating, N.IsWeaponOverheated);
    if (P.IsInvisible != N.IsInvisible) {
        FireFlag(PawnFlag::IsInvisible, N.IsInvisible);
        _isInvisible = N.IsInvisible;
    }
    if (P.IsDoubleDamage != N.IsDoubleDamage) FireFlag(PawnFlag::IsDoubleDamage, N.IsDoubleDamage);
    if (P.OnFire != N.OnFire) FireFlag(PawnFlag::OnFire, N.OnFire);
    // The maximum comes from the entity, so without one no fraction is sent. A shield of 50 with a
    // maximum of 200 is reported as 0.25. The super shield is measured against the same maximum.
    if (_entity != nullptr) {
        if (P.Shield != N.Shield)
            Fire(_fields.Signals.PawnShieldChanged,
                 Fraction(N.Shield, static_cast<float>(_entity->MaxShield())));
        if (P.SuperShield != N.SuperShield)
            Fire(_fields.Signals.PawnSuperShieldChanged,
                 Fraction(N.SuperShield, static_cast<float>(_entity->MaxShield())));
        if (P.ReflectorCharge != N.ReflectorCharge)
            Fire(_fields.Signals.PawnReflectorChanged,
                 Fraction(N.ReflectorCharge, game::PawnEntity::ReflectorFullCharge));
    }
    // Differences within the tolerance count as equal: 0.5 to 0.5004 leaves the size alone, 0.5 to
    // 0.6 refreshes it.
    if (std::fabs(P.Radius - N.Radius) > RadiusTolerance) RefreshSize(N.Radius);
    if (P.IsPerkActive != N.IsPerkActive) {
        // The state only says that a perk is on or off; which flag that means depends on the
        // pawn's perk, and perks not listed raise none.
        switch (static_cast<game::PerkType>(PerkID())) {
            case game::PerkType::SuperSpeed:
                FireFlag(PawnFlag::IsSuperSpeed, N.IsPerkActive);
                break;
            case game::PerkType::SuperShield:
                FireFlag(PawnFlag::IsSuperShield, N.IsPerkActive);
                break;
            case game::PerkType::TriggerHappy:
                FireFlag(PawnFlag::IsTriggerHappy, N.IsPerkActive);
                break;
            case game::PerkType::SelfHeal:
                FireFlag(PawnFlag::IsSelfHeal, N.IsPerkActive);
                break;
            case game::PerkType::Melee:
                FireFlag(PawnFlag::IsExoMelee, N.IsPerkActive);
                break;
            case game::PerkType::Reflector:
                FireFlag(PawnFlag::IsExoReflector, N.IsPerkActive);
                break;
            default:
                break;
        }
    }
    if (P.IsDowned != N.IsDowned) FireFlag(PawnFlag::IsDowned, N.IsDowned);
    if (P.IsZombie != N.IsZombie) FireFlag(PawnFlag::IsZombie, N.IsZombie);
    if (P.IsEnteringSurvivalBase != N.IsEnteringSurvivalBase)
        FireFlag(PawnFlag::IsEnteringSurvivalBase, N.IsEnteringSurvivalBase);

    // 9. Shots and switches back to the primary weapon.
    const bool shot = P.ShotSequence != N.ShotSequence;
    // The sequence is compared for inequality, so several shots between two states give one
    // FireShot. A false SelectedWeapon means the primary. The owner's own shots are left out here
    // except in a replay.
    if (shot && (!N.IsOwner || replay)) FireShot(!N.SelectedWeapon);
    // The secondary's last round is gone, for example from 1 to 0, so the switch to the primary is
    // announced.
    if (P.SecondaryAmmo > 0 && N.SecondaryAmmo == 0)
        Raise({online::PawnEventKind::WeaponSwitched, true, N.PrimaryWeaponID});
    if (N.SelectedWeapon && P.IsCarryingBomb && !N.IsCarryingBomb)
        Raise({online::PawnEventKind::WeaponSwitched, true, N.PrimaryWeaponID});

    // 10. Ammo, for the local pawn, whose gauges show it.
    if (owned && _fields.Signals.PawnAmmoChanged) {
        const WeaponRecord primary = PrimaryWeapon(), secondary = SecondaryWeapon();
        const auto* primaryContext =
            _entity != nullptr ? dynamic_cast<const game::WeaponContext*>(_entity->PrimaryWeaponContext())
                               : nullptr;
        // A newly chosen primary is shown full, without reading the ammo of this state.
        if (P.PrimaryWeaponID != N.PrimaryWeaponID) {
            ReportAmmo(true, 1.0f);
        } else if ((!N.SelectedWeapon && primaryContext != nullptr && primaryContext->IsOneShot() && shot) ||
                   P.PrimaryAmmo != N.PrimaryAmmo) {
            // A clip size of 0 gives an empty gauge; otherwise 12 rounds of 30 are reported as
            // 0.4.
            ReportAmmo(true, primary && primary->Ammo != 0
                                 ? Fraction(N.PrimaryAmmo, static_cast<float>(primary->Ammo))
                                 : 0.0f);
        }
        if ((N.SelectedWeapon && shot) || P.SecondaryAmmo != N.SecondaryAmmo)
            ReportAmmo(false, secondary && secondary->Ammo != 0
                                  ? Fraction(N.SecondaryAmmo, static_cast<float>(secondary->Ammo))
                                  : 0.0f);
    }

    // 11. Presentation of the new state.
    if (P._Fuel != N._Fuel && _view.HasView()) {
        const game::PlayerEntity* owner = Owner();
        const auto pilot = owner != nullptr ? owner->AvatarType() : nullptr;
        // Without an owner or a pilot type there is no tank size to divide by, so the view keeps
        // its last fuel value.
        if (pilot && pilot->Fuel > 0) _view.UpdateFuel(N.Fuel() / static_cast<float>(pilot->Fuel));
    }
    if (!owned && !P.IsDodging && N.IsDodging && _view.HasView()) {
        const bool melee = _entity != nullptr && _entity->IsPerkActive() &&
                           PerkID() == static_cast<std::int32_t>(game::PerkType::Melee);
        _view.PlayDodge(melee, _serverVelocity);
        Raise({online::PawnEventKind::Dodged});
    }
    if (P.Health != N.Health || P.MaxHealth != N.MaxHealth) {
        if (owned)
            Fire(_fields.Signals.PlayerHealthChanged, static_cast<std::int32_t>(N.Health),
                 static_cast<std::int32_t>(N.MaxHealth));
        _view.SetHealth(N.Health, N.MaxHealth);
    }
    if (_entity != nullptr && (P.Shield != N.Shield || P.SuperShield != N.SuperShield))
        _view.SetShields(N.Shield, _entity->MaxShield(), N.SuperShield, _entity->MaxShield());

    // 12. The bomb.
    if (P.IsCarryingBomb != N.IsCarryingBomb || spawned) {
        FireFlag(PawnFlag::IsCarryingBomb, N.IsCarryingBomb);
        Raise({online::PawnEventKind::CarryingBombChanged, N.IsCarryingBomb});
        if (!N.IsCarryingBomb) Fire(_fields.Signals.PawnShotFired, &_pawn);
    }
}

}  // namespace skyrend::presentation
