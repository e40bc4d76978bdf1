/*
 * Drives the two weapons a pawn holds, from loading their models to playing their effects. Pull
 * obtains the weapons and signals, Initialize hooks the models' events, Listen joins the signals,
 * and Dispose unhooks before dropping the pointers. A weapon change records the equipped slot, and
 * later flag changes use that record to choose the model that charges or cools down. Visibility,
 * side, owner and team are read from the shared _state at the moment of use, so the view must keep
 * that state current and alive for as long as this object exists.
 */
#include "presentation/pawns/PawnWeaponViews.h"
#include "engine/Material.h"
#include "engine/animation/Animator.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/MathUtility.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnStatusEffects.h"
#include "presentation/pawns/PawnWidgets.h"
#include "presentation/pawns/PullIfBound.h"
#include "presentation/world/ActorInstallers.h"
#include "rendering/RenderIds.h"

namespace skyrend::presentation {

namespace {

// Keeps the hashed trigger id, so that firing does not hash the name for each shot.
struct WeaponParams {
    int Shoot = engine::Animator::StringToHash("Shoot");

    // Built on the first call and shared afterwards; C++ makes this initialization thread-safe.
    static const WeaponParams& Get() {
        static const WeaponParams params;
        return params;
    }
};

}  // namespace

// Must run before Initialize: Connect skips an empty slot, so a weapon obtained later would have
// no loaded handler.
void PawnWeaponViews::Pull(zarvo::IContainer& c) {
    if (!PrimaryWeapon) PullIfBound(c, PrimaryWeapon);
    if (!SecondaryWeapon) PullIfBound(c, SecondaryWeapon);
    PullIfBound(c, LaserSight);
    PullIfBound(c, PawnWeaponChanged);
    PullIfBound(c, PlayerShotFired);
    PullIfBound(c, PawnAmmoChanged);
    PullIfBound(c, WeaponChargeChanged);
    PullIfBound(c, WeaponCooldownChanged);
    PullIfBound(c, UpdateWeaponFill);
}

// Adds or removes the handlers on both slots. The tokens saved when connecting are valid only for
// the weapon that issued them, so a slot must keep its weapon until it is disconnected.
void PawnWeaponViews::Connect(bool connect) {
    // The lambda holds a bare this pointer, so Connect(false) has to run before this object goes
    // away.
    const auto onMaterial = [this](engine::Material& material) { OnWeaponMaterialLoaded(material); };
    if (PrimaryWeapon) {
        // Null when the weapon offers no material event; the loaded event is still connected in
        // that case.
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

void PawnWeaponViews::Listen(bool add) {
    zarvo::ListenIfBound(PawnWeaponChanged, {this, &PawnWeaponViews::OnPlayerWeaponChanged}, add);
    zarvo::ListenIfBound(PlayerShotFired, {this, &PawnWeaponViews::OnShotFired}, add);
    zarvo::ListenIfBound(PawnAmmoChanged, {this, &PawnWeaponViews::OnAmmoChanged}, add);
    zarvo::ListenIfBound(WeaponChargeChanged, {this, &PawnWeaponViews::OnWeaponChargeChanged}, add);
    zarvo::ListenIfBound(WeaponCooldownChanged, {this, &PawnWeaponViews::OnWeaponCooldownChanged}, add);
    zarvo::ListenIfBound(UpdateWeaponFill, {this, &PawnWeaponViews::OnUpdateWeaponFillChanged}, add);
}

// Needs the weapons from Pull. Call it once per Dispose, because a second Connect(true) would
// overwrite the saved tokens and leave the first handlers impossible to remove.
void PawnWeaponViews::Initialize() {
    if (PrimaryWeapon) PrimaryWeapon->UpdateFiringTrailEffect(false);
    if (SecondaryWeapon) SecondaryWeapon->UpdateFiringTrailEffect(false);
    Connect(true);
}

void PawnWeaponViews::Dispose() {
    // Has to come first: the events are reached through the weapon pointers, and once those are
    // reset the handlers could no longer be removed.
    Connect(false);
    PrimaryWeapon.reset();
    SecondaryWeapon.reset();
    PawnWeaponChanged.reset();
    PlayerShotFired.reset();
    PawnAmmoChanged.reset();
    WeaponChargeChanged.reset();
    WeaponCooldownChanged.reset();
    UpdateWeaponFill.reset();
}

void PawnWeaponViews::OnShown(bool shown) {
    if (PrimaryWeapon && SecondaryWeapon) {
        // A ghosted pawn's models stay hidden even when the view itself is shown.
        PrimaryWeapon->ShowWeapon(shown && !_state.Ghosted);
        SecondaryWeapon->ShowWeapon(shown && !_state.Ghosted);
    }
    // The sight is shared: another pilot's view going away must not switch it off.
    if (!shown && _state.Local && LaserSight) LaserSight->ToggleLaserSight(false);
}

// Compares the time with the last primary shot on each tick. After a shot at 10.00 the trail is on
// at 10.15 and off at 10.17, because the window ends at 10.16. Equipping the secondary ends it on
// the next tick, whatever time is left. The last shot time starts far in the past, so the trail is
// off before the first shot.
void PawnWeaponViews::Tick(double now) {
    if (PrimaryWeapon)
        PrimaryWeapon->UpdateFiringTrailEffect(_isPrimaryEquipped &&
                                               now < _lastPrimaryShotTime + MinimumTrailEffectDuration);
}

// With _isFiring cleared, an overheating change that arrives after the death is ignored by
// OnWeaponFlagChanged.
void PawnWeaponViews::EndOnDeath() {
    _isFiring = false;
    _isHoldingFire = false;
    if (PrimaryWeapon) PrimaryWeapon->UpdateFiringTrailEffect(false);
    if (SecondaryWeapon) SecondaryWeapon->UpdateFiringTrailEffect(false);
}

// Updates the weapons at once when the side changes; a model that loads later takes its side from
// _state in its loaded handler.
void PawnWeaponViews::SetTrailFriendly(bool friendly) {
    if (PrimaryWeapon) PrimaryWeapon->SetTrailFriendly(friendly);
    if (SecondaryWeapon) SecondaryWeapon->SetTrailFriendly(friendly);
}

// The pointer is borrowed from the slot and is null when that slot is empty. Don't keep it past
// Dispose or a replaced weapon.
IPawnWeapon* PawnWeaponViews::EquippedWeapon() const {
    return (_isPrimaryEquipped ? PrimaryWeapon : SecondaryWeapon).get();
}

bool PawnWeaponViews::EquippedHasAmmo() const {
    // Only the local pawn's ammo is reported; another player's weapon counts as loaded.
    return !_state.Local || (_isPrimaryEquipped ? _primaryHasAmmo : _secondaryHasAmmo);
}

bool PawnWeaponViews::WeaponShown() const {
    return _state.Visible && !_state.Ghosted;
}

// ---- loading a model ----

void PawnWeaponViews::CreatePrimaryWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual) {
    // A false result from ConfigureWeapon skips the load, and then no loaded event follows from
    // this call.
    if (PrimaryWeapon && PrimaryWeapon->ConfigureWeapon(weapon, visual, _state.Team))
        PrimaryWeapon->LoadWeapon();
}

void PawnWeaponViews::CreateSecondaryWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual) {
    if (SecondaryWeapon && SecondaryWeapon->ConfigureWeapon(weapon, visual, _state.Team))
        SecondaryWeapon->LoadWeapon();
}

void PawnWeaponViews::OnPrimaryWeaponLoaded() {
    if (PrimaryWeapon) {
        // The model is given its visibility and trail side before the event below, so subscribers
        // see it in its final state.
        PrimaryWeapon->ShowWeapon(WeaponShown());
        PrimaryWeapon->SetTrailFriendly(_state.Friendly);
    }
    _primaryWeaponLoaded.Invoke();
}

void PawnWeaponViews::OnSecondaryWeaponLoaded() {
    if (SecondaryWeapon) {
        SecondaryWeapon->ShowWeapon(WeaponShown());
        SecondaryWeapon->SetTrailFriendly(_state.Friendly);
    }
    _secondaryWeaponLoaded.Invoke();
}

void PawnWeaponViews::OnWeaponMaterialLoaded(engine::Material& material) {
    // Without a running match there is no Blackout, and the material stays as it is.
    const online::MatchInfo match = _match ? _match->Match() : online::MatchInfo{};
    if (_state.Friendly || match.Mutator() != game::MutatorType::Blackout) return;
    // The reference and the Equal test work as a pair: a pixel is drawn only where the stencil
    // buffer already contains this value.
    material.SetInt(ShaderIDs::StencilRefValue, BlackoutStencilReference);
    material.SetInt(ShaderIDs::CompareFunction, static_cast<int>(CompareFunction::Equal));
}

// With primary false and the bomb carried, nothing is loaded and both models end up hidden, but
// the secondary slot and its record are still stored as equipped.
void PawnWeaponViews::OnPlayerWeaponChanged(const bool& primary, const WeaponRecord& weapon,
                                            const WeaponVisualRecord& visual) {
    if (primary)
        CreatePrimaryWeapon(weapon, visual);
    else if (!_status.IsCarryingBomb())
        CreateSecondaryWeapon(weapon, visual);
    // These calls follow the loading, so if a model reports loaded inside LoadWeapon, the slot
    // choice here replaces the visibility its handler set.
    if (PrimaryWeapon) PrimaryWeapon->ShowWeapon(primary && _state.Visible);
    if (SecondaryWeapon) SecondaryWeapon->ShowWeapon(!_status.IsCarryingBomb() && !primary && _state.Visible);
    _isPrimaryEquipped = primary;
    // The stored record also tells OnWeaponFlagChanged that a weapon is known; until then it
    // ignores the trigger.
    _equippedWeapon = weapon;
}

// ---- charging ----

void PawnWeaponViews::OnWeaponFlagChanged(PawnFlag flag, bool value) {
    if (flag == PawnFlag::WeaponHoldingFire) {
        // With no weapon record yet the flag only drives the flag sound.
        if (!_equippedWeapon) return;
        if (EquippedHasAmmo()) {
            if (value)
                ChargeWeapon();
            else
                UnChargeWeapon();
        }
        // Recorded whether or not there is ammo, and kept apart from _isHoldingFire, which
        // UnChargeWeapon clears during an overheat. The overheating branch needs this flag to know
        // the trigger is still down.
        _isFiring = value;
        return;
    }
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

void PawnWeaponViews::ChargeWeapon() {
    // Zero makes the next AdvanceChargePulse wrap at once, so the pulse begins at its full value
    // of 1.
    _chargePulse = 0.0f;
    _isHoldingFire = true;
    IPawnWeapon* weapon = EquippedWeapon();
    // The overheating path arrives without an ammo check, so it is made here. The effect also
    // needs a visible weapon, while the holding state above does not.
    if (EquippedHasAmmo() && weapon != nullptr && WeaponShown()) weapon->PlayChargeEffect(_state.Local);
}

void PawnWeaponViews::UnChargeWeapon() {
    _isHoldingFire = false;
    const bool hasAmmo = EquippedHasAmmo();
    // Cancels the sound on both slots, because the one that began charging may no longer be
    // equipped, and does so before the visibility return, so a pawn that has become hidden falls
    // silent too.
    if (hasAmmo) {
        if (PrimaryWeapon) PrimaryWeapon->CancelChargeSound();
        if (SecondaryWeapon) SecondaryWeapon->CancelChargeSound();
    }
    IPawnWeapon* weapon = EquippedWeapon();
    if (weapon == nullptr || !WeaponShown()) return;
    if (hasAmmo) weapon->PlayChargeCancelSoundEffect(_state.Local);
    // Unlike the cancel sound, the decay sound does not depend on ammo.
    weapon->PlayDecaySoundEffect(_state.Local);
}

void PawnWeaponViews::WeaponCooldown() {
    IPawnWeapon* weapon = EquippedWeapon();
    if (weapon == nullptr || !WeaponShown()) return;
    weapon->PlayCooldownEffect(_state.Local);
    weapon->PlayDecaySoundEffect(_state.Local);
}

// Uses the slot named by the signal, which need not be the equipped one. The literal true is the
// local-player argument, already established by the condition.
void PawnWeaponViews::WeaponCooldownComplete(bool isPrimary) {
    IPawnWeapon* weapon = (isPrimary ? PrimaryWeapon : SecondaryWeapon).get();
    if (weapon != nullptr && _state.Local && WeaponShown()) weapon->PlayCooldownCompleteEffect(true);
}

// Falls by three per second and wraps to 1 on reaching zero. With dt at 0.1 it runs 1.0, 0.7, 0.4,
// 0.1, then -0.2 is replaced by 1.0. The overshoot is dropped rather than carried over, so the
// period stretches slightly with the frame time.
float PawnWeaponViews::AdvanceChargePulse(float dt) {
    _chargePulse -= 3.0f * dt;
    if (_chargePulse <= 0.0f) _chargePulse = 1.0f;
    return _chargePulse;
}

// Stops the charge without the ammo and visibility tests of UnChargeWeapon, and plays no cancel or
// decay sound. _isFiring is left as it was.
void PawnWeaponViews::CancelChargeEffects() {
    _isHoldingFire = false;
    if (PrimaryWeapon) PrimaryWeapon->CancelChargeSound();
    if (SecondaryWeapon) SecondaryWeapon->CancelChargeSound();
}

// ---- firing ----

void PawnWeaponViews::ShowMuzzleFlash(bool owned, bool primary, double now) {
    // The reference binds to the member itself, so no shared_ptr is copied, and the condition
    // skips an empty slot.
    if (const std::shared_ptr<IPawnWeapon>& weapon = primary ? PrimaryWeapon : SecondaryWeapon)
        weapon->FireMuzzleFlash(_state.Angle, owned, _state.Friendly);
    // The body's shooting animation follows the shot signal (OnShotFired).
    if (primary) _lastPrimaryShotTime = now;
}

void PawnWeaponViews::OnShotFired(online::IClientPawn* const& player) {
    // The shot signal is match-wide, so shots by other owners are dropped here; the null test must
    // come before the id is read.
    if (player == nullptr || static_cast<std::int32_t>(player->PlayerID()) != _state.Owner) return;
    if (_animator) _animator->ShotFired();
    // Without an effects container the animator is null and only the trigger is skipped; the body
    // animation above has already been started.
    if (engine::Animator* animator = _effectsContainer ? _effectsContainer->EffectsAnimator() : nullptr)
        animator->SetTrigger(WeaponParams::Get().Shoot);
}

// Strictly above zero means loaded, so even a ratio of 0.01 still allows the charge effects.
void PawnWeaponViews::OnAmmoChanged(const bool& isPrimary, const float& ratio) {
    (isPrimary ? _primaryHasAmmo : _secondaryHasAmmo) = ratio > 0.0f;
}

// ---- the models driven by the facade ----

void PawnWeaponViews::DisableSecondary() {
    // Only hides the model: the equipped slot is unchanged, and EquippedWeapon can still return
    // the secondary.
    if (SecondaryWeapon) SecondaryWeapon->ShowWeapon(false);
}

void PawnWeaponViews::SetWeaponOwner(game::PawnEntity* pawn) {
    if (PrimaryWeapon) PrimaryWeapon->SetOwner(pawn);
    if (SecondaryWeapon) SecondaryWeapon->SetOwner(pawn);
}

void PawnWeaponViews::ChangeWeaponSkin(const WeaponVisualRecord& visual) {
    // Applies to the primary slot alone; the secondary keeps its look.
    if (PrimaryWeapon) PrimaryWeapon->LoadWeaponSkin(visual);
}

// ---- the local player's fills and the sight ----

void PawnWeaponViews::OnWeaponChargeChanged(const bool& primary, const float& fill) {
    if (IAimRing* ring = _widgets.AimRing()) ring->SetCharge(primary, fill);
}

void PawnWeaponViews::OnWeaponCooldownChanged(const bool& isPrimary, const float& fill) {
    // The ring is updated only for the local pawn, but a missing ring does not stop the completion
    // check below.
    if (IAimRing* ring = _widgets.AimRing(); _state.Local && ring != nullptr)
        ring->SetReloadCooldown(isPrimary, fill);
    // A full ring marks the end of the cooldown; the tolerance absorbs rounding in a fill that was
    // built up in steps.
    if (zarvo::MathUtility::Approximately(fill, 1.0f)) WeaponCooldownComplete(isPrimary);
}

void PawnWeaponViews::OnUpdateWeaponFillChanged(const bool& isPrimary, const float& fill) {
    if (IAimRing* ring = _widgets.AimRing()) ring->SetAmmo(isPrimary, fill);
}

// The sight is on while either aiming or firing and off when both end.
void PawnWeaponViews::UpdateTrajectory(const WeaponRecord& weapon, game::Vector2D start, bool aiming,
                                       bool firing, float charge, float ammoFraction, float angle) {
    if (!LaserSight) return;
    if (!aiming && !firing) {
        LaserSight->ToggleLaserSight(false);
        return;
    }
    LaserSight->ToggleLaserSight(true);
    // The record is dereferenced, so an empty one leaves the sight switched on with its path not
    // updated.
    if (weapon) LaserSight->UpdateTrajectory(*weapon, {start.X, start.Y}, charge, ammoFraction, angle);
}

}  // namespace skyrend::presentation
