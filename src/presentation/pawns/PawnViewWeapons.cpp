// The pawn view's weapons: loading and showing the models, the charge and cooldown effects of the weapon
// flags, the shots and the local player's weapon fills.

#include "engine/Material.h"
#include "engine/animation/Animator.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/MathUtility.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PullIfBound.h"
#include "rendering/RenderIds.h"

namespace skyrend::presentation {

namespace {

// The trigger id is hashed from its name once and then reused, so a shot sets the animator trigger
// without hashing the string again.
struct WeaponParams {
    int Shoot = engine::Animator::StringToHash("Shoot");

    // The function-local static is built on the first call, and C++ guarantees that happens once
    // even with concurrent callers.
    static const WeaponParams& Get() {
        static const WeaponParams params;
        return params;
    }
};

}  // namespace

// Fills the signal fields that ListenWeapons subscribes to, so it has to run before it.
void PawnView::PullInjectWeapons(zarvo::IContainer& c) {
    PullIfBound(c, PlayerShotFired);
    PullIfBound(c, PawnAmmoChanged);
    PullIfBound(c, WeaponChargeChanged);
    PullIfBound(c, WeaponCooldownChanged);
    PullIfBound(c, UpdateWeaponFill);
}

// Connecting stores one token per event and disconnecting hands the same tokens back. The weapon
// pointers must therefore not be swapped between the two calls, or a token would go to a weapon
// that did not issue it.
void PawnView::ConnectWeapons(bool connect) {
    // One handler serves both slots because the material arrives as an argument. It captures this,
    // so the subscriptions must be removed before the view is destroyed.
    const auto onMaterial = [this](engine::Material& material) { OnWeaponMaterialLoaded(material); };
    if (PrimaryWeapon) {
        // MaterialLoaded returns a pointer because a weapon may have no such event; the loaded
        // event is returned by reference and needs no check.
        engine::Event<engine::Material&>* material = PrimaryWeapon->MaterialLoaded();
        if (connect) {
            _primaryLoadedToken = PrimaryWeapon->WeaponLoaded().Add([this] { OnPrimaryWeaponLoaded(); });
            if (material != nullptr) _primaryMaterialToken = material->Add(onMaterial);
        } else {
            PrimaryWeapon->WeaponLoaded().Remove(_primaryLoadedToken);
            if (material != nullptr) material->Remove(_primaryMaterialToken);
        }
    }
    if (SecondaryWeapon) {
        engine::Event<engine::Material&>* material = SecondaryWeapon->MaterialLoaded();
        if (connect) {
            _secondaryLoadedToken =
                SecondaryWeapon->WeaponLoaded().Add([this] { OnSecondaryWeaponLoaded(); });
            if (material != nullptr) _secondaryMaterialToken = material->Add(onMaterial);
        } else {
            SecondaryWeapon->WeaponLoaded().Remove(_secondaryLoadedToken);
            if (material != nullptr) material->Remove(_secondaryMaterialToken);
        }
    }
}

void PawnView::ListenWeapons(bool add) {
    zarvo::ListenIfBound(PlayerShotFired, {this, &PawnView::OnShotFired}, add);
    zarvo::ListenIfBound(PawnAmmoChanged, {this, &PawnView::OnAmmoChanged}, add);
    zarvo::ListenIfBound(WeaponChargeChanged, {this, &PawnView::OnWeaponChargeChanged}, add);
    zarvo::ListenIfBound(WeaponCooldownChanged, {this, &PawnView::OnWeaponCooldownChanged}, add);
    zarvo::ListenIfBound(UpdateWeaponFill, {this, &PawnView::OnUpdateWeaponFillChanged}, add);
}

// Returns a borrowed pointer that the slot's shared_ptr keeps alive, or null when the equipped
// slot is empty, so callers test it before use.
IPawnWeapon* PawnView::EquippedWeapon() const {
    return (_isPrimaryEquipped ? PrimaryWeapon : SecondaryWeapon).get();
}

bool PawnView::EquippedHasAmmo() const {
    // Only the local pawn's ammo is reported; another player's weapon counts as loaded.
    return !_isLocalPlayer || (_isPrimaryEquipped ? _primaryHasAmmo : _secondaryHasAmmo);
}

bool PawnView::WeaponShown() const {
    return _visible && !_isGhosted;
}

// ---- loading a model ----

void PawnView::CreatePrimaryWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual) {
    // ConfigureWeapon decides whether there is anything to load: when it returns false, LoadWeapon
    // is not called and no load is started here.
    if (PrimaryWeapon && PrimaryWeapon->ConfigureWeapon(weapon, visual, _team)) PrimaryWeapon->LoadWeapon();
}

void PawnView::CreateSecondaryWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual) {
    if (SecondaryWeapon && SecondaryWeapon->ConfigureWeapon(weapon, visual, _team))
        SecondaryWeapon->LoadWeapon();
}

void PawnView::OnPrimaryWeaponLoaded() {
    if (PrimaryWeapon) {
        // Visibility and trail side are applied before the event below fires, so its subscribers
        // find the model already set up.
        PrimaryWeapon->ShowWeapon(WeaponShown());
        PrimaryWeapon->SetTrailFriendly(_isFriendlyToLocalPlayer);
    }
    _primaryWeaponLoaded.Invoke();
}

void PawnView::OnSecondaryWeaponLoaded() {
    if (SecondaryWeapon) {
        SecondaryWeapon->ShowWeapon(WeaponShown());
        SecondaryWeapon->SetTrailFriendly(_isFriendlyToLocalPlayer);
    }
    _secondaryWeaponLoaded.Invoke();
}

void PawnView::OnWeaponMaterialLoaded(engine::Material& material) {
    // Without a running match there is no Blackout, and the material stays as it is.
    if (_isFriendlyToLocalPlayer || MatchNow().Mutator() != game::MutatorType::Blackout) return;
    // With an Equal comparison the weapon's pixels pass only where the stencil buffer already
    // holds this reference value.
    material.SetInt(ShaderIDs::StencilRefValue, BlackoutStencilReference);
    material.SetInt(ShaderIDs::CompareFunction, static_cast<int>(CompareFunction::Equal));
}

// Loads the slot's model, sets which slot is visible, then records the slot and weapon that the
// flag handlers rely on. A secondary change while carrying the bomb loads nothing and hides both
// models, yet it is still recorded as the equipped slot.
void PawnView::OnPlayerWeaponChanged(const bool& primary, const WeaponRecord& weapon,
                                     const WeaponVisualRecord& visual) {
    if (primary)
        CreatePrimaryWeapon(weapon, visual);
    else if (!Status.IsCarryingBomb())
        CreateSecondaryWeapon(weapon, visual);
    // Set after the load calls, so that if a model reports loaded during LoadWeapon, these lines
    // still have the last word on which slot is visible.
    if (PrimaryWeapon) PrimaryWeapon->ShowWeapon(primary && _visible);
    if (SecondaryWeapon) SecondaryWeapon->ShowWeapon(!Status.IsCarryingBomb() && !primary && _visible);
    _isPrimaryEquipped = primary;
    _equippedWeapon = weapon;
}

// ---- charging ----

void PawnView::OnWeaponFlagChanged(PawnFlag flag, bool value) {
    if (flag == PawnFlag::WeaponHoldingFire) {
        // With no weapon record yet the flag only drives the flag sound.
        if (!_equippedWeapon) return;
        // Ammo gates only the charge effects. An empty weapon with the trigger held still counts
        // as firing through the assignment below.
        if (EquippedHasAmmo()) {
            if (value)
                ChargeWeapon();
            else
                UnChargeWeapon();
        }
        _isFiring = value;
        return;
    }
    // Overheating matters only while the trigger is held. _isFiring is used because UnChargeWeapon
    // clears _isHoldingFire during the overheat, and the resume afterwards would otherwise be
    // lost.
    if (flag != PawnFlag::WeaponOverheating || !_isFiring) return;
    const IPawnWeapon* weapon = EquippedWeapon();
    if (weapon == nullptr) return;
    if (weapon->IsChargeWeapon()) {
        // The charge stops while overheated and resumes after it, the trigger still held.
        if (value)
            UnChargeWeapon();
        else
            ChargeWeapon();
    } else if (value) {
        WeaponCooldown();
    }
}

// The holding state is set even when no effect can play, for example while the pawn is hidden.
void PawnView::ChargeWeapon() {
    _outlineWidthPulseFactor = 0.0f;
    _isHoldingFire = true;
    IPawnWeapon* weapon = EquippedWeapon();
    // Ammo is tested again here because the resume after overheating calls this method without
    // checking it.
    if (EquippedHasAmmo() && weapon != nullptr && WeaponShown()) weapon->PlayChargeEffect(_isLocalPlayer);
}

void PawnView::UnChargeWeapon() {
    _isHoldingFire = false;
    const bool hasAmmo = EquippedHasAmmo();
    // Both slots are silenced, since the weapon may have been switched after the charge began.
    // This comes before the visibility test, so a pawn hidden in mid-charge still has its sound
    // cancelled.
    if (hasAmmo) {
        if (PrimaryWeapon) PrimaryWeapon->CancelChargeSound();
        if (SecondaryWeapon) SecondaryWeapon->CancelChargeSound();
    }
    IPawnWeapon* weapon = EquippedWeapon();
    if (weapon == nullptr || !WeaponShown()) return;
    // The cancel sound needs ammo, while the decay sound below plays for an empty weapon too.
    if (hasAmmo) weapon->PlayChargeCancelSoundEffect(_isLocalPlayer);
    weapon->PlayDecaySoundEffect(_isLocalPlayer);
}

void PawnView::WeaponCooldown() {
    IPawnWeapon* weapon = EquippedWeapon();
    if (weapon == nullptr || !WeaponShown()) return;
    weapon->PlayCooldownEffect(_isLocalPlayer);
    weapon->PlayDecaySoundEffect(_isLocalPlayer);
}

// The slot comes from the signal, not from the equipped state, so a weapon that is put away can
// also report its cooldown as finished.
void PawnView::WeaponCooldownComplete(bool isPrimary) {
    IPawnWeapon* weapon = (isPrimary ? PrimaryWeapon : SecondaryWeapon).get();
    if (weapon != nullptr && _isLocalPlayer && WeaponShown()) weapon->PlayCooldownCompleteEffect(true);
}

// ---- firing ----

void PawnView::OnShotFired(vireo::IEntityFacade* const& player) {
    // A null player or another kind of facade makes the cast yield null. The shot signal carries
    // other pawns' shots too, so the owner id then filters out those that are not this pawn's.
    const auto* pawn = dynamic_cast<const PawnFacade*>(player);
    if (pawn == nullptr || static_cast<std::int32_t>(pawn->PlayerID()) != _ownerID) return;
    if (ActorAnimator) ActorAnimator->ShotFired();
    if (engine::Animator* animator = EffectsAnimator()) animator->SetTrigger(WeaponParams::Get().Shoot);
}

// Any ratio above zero counts as loaded: 0.01 keeps the slot usable and 0 marks it empty. Each
// slot keeps its own flag, so switching weapons needs no new report.
void PawnView::OnAmmoChanged(const bool& isPrimary, const float& ratio) {
    (isPrimary ? _primaryHasAmmo : _secondaryHasAmmo) = ratio > 0.0f;
}

// ---- the local player's fills ----

void PawnView::OnWeaponChargeChanged(const bool& primary, const float& fill) {
    if (_aimRing) _aimRing->SetCharge(primary, fill);
}

void PawnView::OnWeaponCooldownChanged(const bool& isPrimary, const float& fill) {
    if (_isLocalPlayer && _aimRing) _aimRing->SetReloadCooldown(isPrimary, fill);
    // A fill of 1 means the cooldown is over. The approximate comparison accepts a value such as
    // 0.9999999 that rounding has left just short of it.
    if (zarvo::MathUtility::Approximately(fill, 1.0f)) WeaponCooldownComplete(isPrimary);
}

void PawnView::OnUpdateWeaponFillChanged(const bool& isPrimary, const float& fill) {
    if (_aimRing) _aimRing->SetAmmo(isPrimary, fill);
}

}  // namespace skyrend::presentation
