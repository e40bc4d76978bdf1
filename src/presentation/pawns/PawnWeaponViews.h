#pragma once
// The pawn view's weapons: the two held models (loaded, shown and skinned), the muzzle flash and firing
// trail, the charge, cancel and cooldown effects of the weapon flags, the shots, the local player's weapon
// fills on the aim ring and the shared laser sight. Owned by the view, which hands it its lifecycle (pull,
// initialize, listen, show, tick, death, dispose) and, at construction, its state (shown, side, aim angle)
// and the collaborators it uses: the status effects (the carried bomb), the widgets (the aim ring), the
// effects container, the match and the body's animator. Either weapon, the sight, every collaborator and
// every signal may be absent and then skip only their own step.

#include <cstdint>
#include <memory>

#include "engine/Event.h"
#include "game/core/Vector2D.h"
#include "input/AmmoChargeController.h"
#include "presentation/pawns/LaserSight.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PawnViewState.h"

namespace engine {
class Material;
}
namespace zarvo {
class IContainer;
}
namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::presentation {

class IActorAnimator;
class PawnStatusEffects;
class PawnWidgets;

class PawnWeaponViews {
public:
    static constexpr float MinimumTrailEffectDuration = 0.16f;

    // The view's state, status effects and widgets; `effectsContainer`, `match` and `animator` are the
    // view's fields, read when used (any may be absent).
    PawnWeaponViews(const PawnViewState& state, const PawnStatusEffects& status, const PawnWidgets& widgets,
                    const PawnPart<IPlayerEffectsContainer>& effectsContainer,
                    const std::shared_ptr<online::ISkyrendClientService>& match,
                    const std::shared_ptr<IActorAnimator>& animator)
        : _state(state),
          _status(status),
          _widgets(widgets),
          _effectsContainer(effectsContainer),
          _match(match),
          _animator(animator) {}
    PawnWeaponViews(const PawnWeaponViews&) = delete;
    PawnWeaponViews& operator=(const PawnWeaponViews&) = delete;

    // ---- collaborators ----
    std::shared_ptr<IPawnWeapon> PrimaryWeapon;
    std::shared_ptr<IPawnWeapon> SecondaryWeapon;
    // Shared by every view; only the local pilot's drives it.
    std::shared_ptr<ILaserSight> LaserSight;
    // The pawn's weapon change, the match-wide shot and local-weapon fill signals and the pawn's own ammo
    // signal.
    std::shared_ptr<PawnWeaponChangedSignal> PawnWeaponChanged;
    std::shared_ptr<PlayerShotFiredSignal> PlayerShotFired;
    std::shared_ptr<PawnAmmoChangedSignal> PawnAmmoChanged;
    std::shared_ptr<WeaponChargeChangedSignal> WeaponChargeChanged;
    std::shared_ptr<input::WeaponCooldownChangedSignal> WeaponCooldownChanged;
    std::shared_ptr<input::UpdateWeaponFillSignal> UpdateWeaponFill;

    // ---- lifecycle (driven by the view) ----
    // Weapons given directly are kept; otherwise the container makes them.
    void Pull(zarvo::IContainer& container);
    // Trails off, and the models' loaded events heard.
    void Initialize();
    void Listen(bool add);
    // Leaves the models' events and lets go of the weapons and signals.
    void Dispose();
    // Both models follow the view's shown state; a hidden local pilot switches the shared sight off.
    void OnShown(bool shown);
    // Keeps the primary's firing trail on for a while after each shot.
    void Tick(double now);
    // A death ends the firing and the trails.
    void EndOnDeath();
    // The trails take the holder's side.
    void SetTrailFriendly(bool friendly);

    // ---- the models ----
    // Configures the slot's weapon and loads its model when it changed.
    void CreatePrimaryWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual);
    void CreateSecondaryWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual);
    // A slot's model arrived: shown as the pawn is, then PrimaryWeaponLoaded / SecondaryWeaponLoaded.
    void OnPrimaryWeaponLoaded();
    void OnSecondaryWeaponLoaded();
    // Under Blackout an enemy's weapon is drawn only where the enemy stencil test passes.
    void OnWeaponMaterialLoaded(engine::Material& material);
    // The bomb takes the secondary slot: while carrying it a secondary change loads nothing.
    void OnPlayerWeaponChanged(const bool& primary, const WeaponRecord& weapon,
                               const WeaponVisualRecord& visual);
    void DisableSecondary();
    void SetWeaponOwner(game::PawnEntity* pawn);
    void ChangeWeaponSkin(const WeaponVisualRecord& visual);
    engine::Event<>& PrimaryWeaponLoaded() { return _primaryWeaponLoaded; }
    engine::Event<>& SecondaryWeaponLoaded() { return _secondaryWeaponLoaded; }
    // The equipped slot's weapon; none without it.
    IPawnWeapon* EquippedWeapon() const;

    // ---- charging and firing ----
    // The charge, cancel and cooldown effects of the weapon flags (WeaponHoldingFire, WeaponOverheating).
    void OnWeaponFlagChanged(PawnFlag flag, bool value);
    // A charge starts: the enemy outline pulse restarts.
    void ChargeWeapon();
    void UnChargeWeapon();
    void WeaponCooldown();
    void WeaponCooldownComplete(bool isPrimary);
    void CancelChargeEffects();
    void ShowMuzzleFlash(bool owned, bool primary, double now);
    void OnShotFired(online::IClientPawn* const& player);
    void OnAmmoChanged(const bool& isPrimary, const float& ratio);
    // The charging enemy's outline pulse: a saw-tooth from 1 to 0 in a third of a second, advanced by `dt`.
    float AdvanceChargePulse(float dt);

    // ---- the local player's weapon fills (0..1), for the aim ring, and the sight ----
    void OnWeaponChargeChanged(const bool& primary, const float& fill);
    void OnWeaponCooldownChanged(const bool& isPrimary, const float& fill);
    void OnUpdateWeaponFillChanged(const bool& isPrimary, const float& fill);
    void UpdateTrajectory(const WeaponRecord& weapon, game::Vector2D start, bool aiming, bool firing,
                          float charge, float ammoFraction, float angle);

    bool IsHoldingFire() const { return _isHoldingFire; }
    bool IsFiring() const { return _isFiring; }
    bool IsPrimaryEquipped() const { return _isPrimaryEquipped; }

private:
    // Subscribes to (or leaves) the weapons' loaded and material events.
    void Connect(bool connect);
    bool EquippedHasAmmo() const;
    // Shown and not ghosted: the pawn's weapon effects are seen.
    bool WeaponShown() const;

    const PawnViewState& _state;
    const PawnStatusEffects& _status;
    const PawnWidgets& _widgets;
    const PawnPart<IPlayerEffectsContainer>& _effectsContainer;
    const std::shared_ptr<online::ISkyrendClientService>& _match;
    const std::shared_ptr<IActorAnimator>& _animator;
    bool _isPrimaryEquipped = true;
    bool _isFiring = false;
    bool _isHoldingFire = false;
    float _chargePulse = 0.0f;
    double _lastPrimaryShotTime = -1.0e9;
    WeaponRecord _equippedWeapon;
    bool _primaryHasAmmo = true;
    bool _secondaryHasAmmo = true;
    engine::Event<> _primaryWeaponLoaded;
    engine::Event<> _secondaryWeaponLoaded;
    engine::EventToken _primaryLoadedToken = 0;
    engine::EventToken _secondaryLoadedToken = 0;
    engine::EventToken _primaryMaterialToken = 0;
    engine::EventToken _secondaryMaterialToken = 0;
};

}  // namespace skyrend::presentation
