/*
 * Input and game signals end up as one fading tint. GameplayInputRelay compares the input state
 * with what it remembered from the previous frame and fires GameplayInputSignal; ScreenFlash
 * listens to that and to three game signals, and each handler picks a palette colour and a
 * duration for Flash. Flash starts the tween, Update copies its value into the image, and the
 * completion handler clears the image. The handlers do nothing without _customColours, and Flash
 * shows nothing without Tween.
 */
#include "hud/feed/ScreenFlash.h"

#include <utility>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"

namespace skyrend::hud {

using Self = ScreenFlash;

void GameplayInputRelay::Tick() {
    if (!_input) return;
    const game::PlayerInputState& state = _input->State;
    // A press the input's steps began since the last frame, even one they ended within it.
    const bool pressed = (state.UsePerk && !_perkHeld) || _input->PerkPresses != _perkPresses;
    // The remembered values are updated before any return below, so a press made while the perk is
    // unusable is used up here and not announced later.
    _perkPresses = _input->PerkPresses;
    const bool switched = state.IsSecondary != _secondary;
    _perkHeld = state.UsePerk;
    _secondary = state.IsSecondary;
    // exchange returns the old value, so the first tick only records a baseline: starting with the
    // secondary weapon selected fires no SelectSecondary.
    if (!std::exchange(_started, true) || !_signal) return;
    if (switched)
        _signal->Fire(state.IsSecondary ? GameplayInputType::SelectSecondary
                                        : GameplayInputType::SelectPrimary);
    if (pressed && (!_canUsePerk || _canUsePerk())) _signal->Fire(GameplayInputType::ActivatePerk);
}

void ScreenFlash::Awake() {
    ZarvoBehaviour::Awake();
    SetColour({0.0f, 0.0f, 0.0f, 0.0f});
}

void ScreenFlash::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // References are set after the component is made, so they are checked here.
    if (_flashImage == nullptr)
        LogError("ScreenFlash is missing its flash image! GameObject: {0}", GetGameObject().GetName());
    // Awake may have run before _flashImage was set, in which case its own clearing did nothing.
    SetColour({0.0f, 0.0f, 0.0f, 0.0f});
    if (!_customColours)
        LogError("ScreenFlash is missing its colours! GameObject: {0}", GetGameObject().GetName());
    if (PawnKilledSignal) PawnKilledSignal->Register(this, &Self::OnPawnKilled);
    if (GameplayInput) GameplayInput->Register(this, &Self::OnGameplayInput);
    if (PickupDespawnedSignal) PickupDespawnedSignal->Register(this, &Self::OnPickupDespawned);
    if (PredictedProjectileSpawnedSignal)
        PredictedProjectileSpawnedSignal->Register(this, &Self::OnPredictedProjectileSpawned);
    // The callback captures this, so the token is kept for OnDestroy to remove it.
    if (Tween) _completeToken = Tween->AddComplete([this] { OnColorTweened(); });
}

void ScreenFlash::OnDestroy() {
    if (_initialized) {
        if (PawnKilledSignal) PawnKilledSignal->UnRegister(this, &Self::OnPawnKilled);
        if (GameplayInput) GameplayInput->UnRegister(this, &Self::OnGameplayInput);
        if (PickupDespawnedSignal) PickupDespawnedSignal->UnRegister(this, &Self::OnPickupDespawned);
        if (PredictedProjectileSpawnedSignal)
            PredictedProjectileSpawnedSignal->UnRegister(this, &Self::OnPredictedProjectileSpawned);
        _initialized = false;
    }
    if (Tween) {
        // Removed before Stop, so that stopping cannot call back into an object being destroyed.
        if (_completeToken) Tween->RemoveComplete(*_completeToken);
        Tween->Stop();
    }
    _completeToken.reset();
    ZarvoBehaviour::OnDestroy();
}

void ScreenFlash::SetColour(engine::Color colour) {
    if (_flashImage != nullptr) _flashImage->color = {colour.r, colour.g, colour.b, colour.a};
}

void ScreenFlash::Update() {
    if (!Tween || Tween->State() != zarvo::TweenState::Running) return;
    Tween->Update(false);
    // The state is read again because Update may have finished the tween; its completion handler
    // has then cleared the image, and writing the value would undo that.
    if (Tween->State() == zarvo::TweenState::Running) SetColour(Tween->Value());
}

void ScreenFlash::Flash(engine::Color colour, float duration) {
    _lastDuration = duration;
    // Without a tween nothing would fade the tint, so the image is left alone, though the duration
    // is still recorded.
    if (!Tween) return;
    Tween->Start(colour, {0.0f, 0.0f, 0.0f, 0.0f}, _easeType, duration);
    // Shows the full colour at once instead of waiting for the next Update.
    SetColour(colour);
}

void ScreenFlash::OnColorTweened() {
    SetColour({0.0f, 0.0f, 0.0f, 0.0f});
}

void ScreenFlash::OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                               const online::KillInfo&) {
    if (!_customColours) return;
    // Tested first, so a local player who is both instigator and victim gets this colour and
    // duration, not those of the second branch.
    if (instigator != nullptr && instigator->IsOwner() && victim != nullptr) {
        Flash(_customColours->Killed(), _regularDuration);
    } else if (victim != nullptr && victim->IsOwner()) {
        Flash(_customColours->Died(), _intenseDuration);
    }
}

void ScreenFlash::OnGameplayInput(const GameplayInputType& input) {
    if (_customColours && input == GameplayInputType::ActivatePerk)
        Flash(_customColours->ActivatePerk(), _regularDuration);
}

void ScreenFlash::OnPredictedProjectileSpawned(game::ProjectileEntity* const& projectile) {
    if (!_customColours) return;
    const data::Weapon* weapon = projectile != nullptr ? projectile->WeaponInfo().get() : nullptr;
    // One round of ammo gives a 0.5 second flash; any other count, or a missing projectile or
    // weapon, gives 0.05.
    const bool singleShot = weapon != nullptr && weapon->Ammo == 1;
    Flash(_customColours->Muzzle(), singleShot ? SingleShotMuzzleDuration : ShortMuzzleDuration);
}

void ScreenFlash::OnPickupDespawned(const online::PickupDespawnInfo& info) {
    if (!_customColours || !info.IsLocalPlayer) return;
    switch (info.SpawnItemType) {
        case game::SpawnItemType::Health:
            Flash(_customColours->PickedUpHealth(), _regularDuration);
            break;
        case game::SpawnItemType::Shields:
            Flash(_customColours->PickedUpShield(), _regularDuration);
            break;
        case game::SpawnItemType::DoubleDamage:
            Flash(_customColours->PickedUpDoubleDamage(), _regularDuration);
            break;
        case game::SpawnItemType::Invisibility:
            Flash(_customColours->PickedUpInvisibility(), _regularDuration);
            break;
        // Other item types give no flash, so a new power-up needs its own case.
        default:
            break;
    }
}

}  // namespace skyrend::hud
