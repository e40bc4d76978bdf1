/*
 * Turns a pawn's weapon records and weapon contexts into the plain values that the input, aim and
 * refill code reads. Figures such as charge, range and interval come from the records, reached
 * through the facade or its entity, while remaining ammo, the one-shot flag and the multipliers
 * come from the entity's contexts. A missing record, entity or context turns into an empty
 * optional, false or a multiplier of 1.
 */
#include "presentation/pawns/PawnFacadeInput.h"

#include "game/entities/WeaponContext.h"

namespace skyrend::presentation {

namespace {

std::optional<input::InputWeapon> InputWeaponOf(const WeaponRecord& weapon) {
    if (!weapon) return std::nullopt;
    return input::InputWeapon{weapon->ShootCharge, weapon->Ammo};
}

std::optional<input::RefillWeapon> RefillWeaponOf(const WeaponRecord& weapon) {
    if (!weapon) return std::nullopt;
    // A record without a WeaponType counts as primary; the flag is false only when a type is
    // present and its IsPrimary is false.
    return input::RefillWeapon{weapon->ShootInterval, weapon->ShootCooldown, weapon->Ammo,
                               !weapon->WeaponType || weapon->WeaponType->IsPrimary};
}

game::IWeaponContext* ContextOf(const PawnFacade& facade, bool primary) {
    const game::PawnEntity* pawn = facade.Entity();
    if (pawn == nullptr) return nullptr;
    return primary ? pawn->PrimaryWeaponContext() : pawn->SecondaryWeaponContext();
}

// Casting a null pointer gives null, so a missing context and a context of another class both
// answer false.
bool IsOneShot(const game::IWeaponContext* context) {
    const auto* weaponContext = dynamic_cast<const game::WeaponContext*>(context);
    return weaponContext != nullptr && weaponContext->IsOneShot();
}

}  // namespace

std::optional<input::InputWeapon> PawnInputView::PrimaryWeapon() const {
    return InputWeaponOf(_facade.PrimaryWeapon());
}

std::optional<input::InputWeapon> PawnInputView::SecondaryWeapon() const {
    return InputWeaponOf(_facade.SecondaryWeapon());
}

std::optional<input::InputWeapon> PawnInputView::BombWeapon() const {
    const game::PawnEntity* pawn = _facade.Entity();
    return pawn != nullptr ? InputWeaponOf(pawn->BombWeapon) : std::nullopt;
}

std::optional<bool> PawnInputView::CurrentWeaponHasAmmo() const {
    const game::PawnEntity* pawn = _facade.Entity();
    if (pawn == nullptr) return std::nullopt;
    // An equipped weapon other than the primary reads the secondary context, so the answer never
    // comes from a third one.
    const game::IWeaponContext* context = ContextOf(_facade, pawn->EquippedWeapon() == pawn->PrimaryWeapon());
    if (context == nullptr) return std::nullopt;
    return context->AmmoRemaining() > 0;
}

bool PawnInputView::PrimaryContextIsOneShot() const {
    return IsOneShot(ContextOf(_facade, true));
}

bool PawnAimView::SameTeam(const input::IAimPawn& other) const {
    const auto* view = dynamic_cast<const PawnAimView*>(&other);
    // The && keeps Facade() from being called on the null that a failed cast leaves.
    return view != nullptr && _facade.CompareTeam(&view->Facade());
}

bool PawnAimView::CurrentWeaponIsPrimary() const {
    const WeaponRecord weapon = _facade.CurrentWeapon();
    // Testing the weapon first keeps two missing records from matching each other as primary.
    return weapon && weapon == _facade.PrimaryWeapon();
}

std::optional<input::AimWeapon> PawnAimView::CurrentWeapon() const {
    const WeaponRecord weapon = _facade.CurrentWeapon();
    if (!weapon) return std::nullopt;
    return input::AimWeapon{weapon->Range(), weapon->Force, weapon->ForceGravity, weapon->ForceBase};
}

std::optional<input::RefillWeapon> PawnAmmoView::PrimaryWeapon() const {
    return RefillWeaponOf(_facade.PrimaryWeapon());
}

std::optional<input::RefillWeapon> PawnAmmoView::SecondaryWeapon() const {
    return RefillWeaponOf(_facade.SecondaryWeapon());
}

bool PawnAmmoView::WeaponContextIsOneShot(bool primaryContext) const {
    return IsOneShot(ContextOf(_facade, primaryContext));
}

float PawnAmmoView::Multiplier(bool primary, bool regen) const {
    const game::IWeaponContext* context = ContextOf(_facade, primary);
    // The neutral 1 leaves whatever it is multiplied with unchanged.
    if (context == nullptr) return 1.0f;
    return regen ? context->RegenMultiplier() : context->Multiplier();
}

}  // namespace skyrend::presentation
