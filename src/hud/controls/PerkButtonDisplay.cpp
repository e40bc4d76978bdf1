/*
 * Runs the button in two modes. While charging, OnPerkChargeChanged turns each reported charge
 * into fill, lamps and availability; during a cooldown, Tick drains the fill and counts the
 * seconds down. SetCooldownActive switches between them: OnPerkActivated starts the cooldown, and
 * elapsed time, a positive charge, spectating or a game state change ends it. The icon follows its
 * own path: RefreshImage requests the outline of the local perk's record and OnPerkIconLoaded puts
 * it on the image. Initialize subscribes to the signals, and Dispose unsubscribes before letting
 * them go.
 */
#include "hud/controls/PerkButtonDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"
#include "foundation/signals/SignalListening.h"
#include "foundation/util/LUTUtility.h"
#include "game/entities/PlayerEntity.h"
#include "hud/controls/HudButtonSources.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {
namespace {

const int EnabledParam = engine::Animator::StringToHash("Enabled");
const int CooldownParam = engine::Animator::StringToHash("Cooldown");

// A null event means the perk's record has no such sound, so it is skipped without an error.
void PlayIfSet(app::ISoundPlayer& sounds, const app::AudioEvent* sound) {
    if (sound != nullptr) sounds.PlayUnplaced(*sound, false);
}

}  // namespace

// Missing references are logged and skipped, so a partly wired button still runs with the parts it
// has.
void PerkButtonDisplay::Initialize() {
    // OnEnable does nothing until this is set, because the injected services and signals are only
    // promised from here on.
    _initialized = true;
    const std::string name = GetGameObject().GetName();
    if (FillImage != nullptr)
        FillImage->SetFillAmount(0.0f);
    else
        LogError("FIll image reference missing! GameObject: {0}", name);
    if (PerkIcon == nullptr)
        LogError("Perk icon reference is missing! GameObject: {0}", name);
    else
        PerkIcon->SetEnabled(_perkSprite != nullptr);  // an image without a sprite draws a blank square
    if (Animator != nullptr)
        SetBool(EnabledParam, false);
    else
        LogError("Animator reference is missing! GameObject: {0}", name);
    if (!SetPerkIconSignal) LogError("failed to inject SetPerkIconSignal");
    // A zero charge gives the lamps and the animator a defined start; without a local pawn the
    // call returns at once.
    if (PawnPerkChargeChangedSignal)
        OnPerkChargeChanged(PlayerID(), 0, 0);
    else
        LogError("Failed to inject UpdatePerkFillSignal");
    if (!Sounds) LogError("_audioService not found!");
    if (!GameplayUIStateChangeSignal) LogError("Gameplay UI state change signal not found!");
    Listen(true);
    if (LocalPilot() != nullptr) RefreshImage();
    if (!UpdatePerkDataSignal) LogError("Update perk data not found!");
    if (!HasInputSettings) LogError("Input settings not referenced! GameObject: {0}", name);
    if (!Visuals) LogError("_visualDataService not referenced injected!");
    if (!PerkActivatedSignal) LogError("Failed to inject _perkActivatedSignal");
    if (CanvasGroup == nullptr) LogError("Canvas Group is missing! GameObject: {0}", name);
    if (ButtonBinding != nullptr) ButtonBinding->SetActive(false);
    RefreshImage();
}

// The flag makes repeated calls harmless: a second Listen(true) would otherwise register the
// listeners twice. Adding and removing share one list, so a new signal needs only one line here.
void PerkButtonDisplay::Listen(bool add) {
    if (_listening == add) return;
    _listening = add;
    using Self = PerkButtonDisplay;
    const auto listen = [add](const auto& signal, const auto& listener) {
        zarvo::SetListening(add, signal, listener);
    };
    listen(SetPerkIconSignal, hud::SetPerkIconSignal::ListenerType(this, &Self::OnSetPerkIcon));
    listen(PawnPerkChargeChangedSignal,
           presentation::PawnPerkChargeChangedSignal::ListenerType(this, &Self::OnPerkChargeChanged));
    listen(GameplayUIStateChangeSignal,
           hud::GameplayUIStateChangeSignal::ListenerType(this, &Self::OnGameplayUIStateChanged));
    listen(GameStateChanged, online::GameStateChangedSignal::ListenerType(this, &Self::OnGameStateChanged));
    listen(UpdatePerkDataSignal, hud::UpdatePerkDataSignal::ListenerType(this, &Self::OnPerkDataUpdated));
    listen(PerkActivatedSignal, online::PerkActivatedSignal::ListenerType(this, &Self::OnPerkActivated));
}

void PerkButtonDisplay::Dispose() {
    // Must come before the signals are reset below, as unsubscribing goes through those pointers.
    Listen(false);
    *_alive = false;
    // Only an outline that has arrived is given back here. This needs the record, the sprite and
    // Visuals, so it runs before all three are cleared.
    if (_perkVisualData != nullptr && _perkSprite && Visuals)
        Visuals->ReleasePerkOutline(*_perkVisualData, DeliveredMark(true));
    _perkSprite.reset();
    _perkVisualData = nullptr;
    _deployEffectAudio = _deployVOAudio = nullptr;
    PawnPerkChargeChangedSignal.reset();
    GameplayUIStateChangeSignal.reset();
    GameStateChanged.reset();
    UpdatePerkDataSignal.reset();
    SetPerkIconSignal.reset();
    PerkActivatedSignal.reset();
    Visuals.reset();
    Sounds.reset();
}

void PerkButtonDisplay::OnEnable() {
    ZarvoBehaviour::OnEnable();
    if (!_initialized) return;
    RefreshImage();
    // Passing the current timer back in resumes a running countdown where it stood instead of
    // restarting it.
    SetCooldownActive(_cooldown, _cooldownTimer);
    OnPerkChargeChanged(PlayerID(), _perkCharge, 0);
}

// The exact comparison works because Display writes only 1 or 0; a group faded to anything between
// counts as hidden. Without a live group the object's own active state decides.
bool PerkButtonDisplay::IsVisible() const {
    if (CanvasGroup != nullptr && engine::IsAlive(CanvasGroup)) return CanvasGroup->alpha == 1.0f;
    return GetGameObject().ActiveInHierarchy();
}

std::shared_ptr<const data::Perk> PerkButtonDisplay::LocalPerk() const {
    const game::PlayerEntity* pilot = LocalPilot();
    return pilot != nullptr ? pilot->EquippedPerk : nullptr;
}

// Both the client and a local pawn are required, so everything built on this (PlayerID, LocalPerk)
// falls back to its empty value while the player has no pawn.
const game::PlayerEntity* PerkButtonDisplay::LocalPilot() const {
    return Client && Client->LocalPawnFacade() != nullptr ? Client->LocalPlayer() : nullptr;
}

std::int32_t PerkButtonDisplay::PlayerID() const {
    const game::PlayerEntity* pilot = LocalPilot();
    return pilot != nullptr ? static_cast<std::int32_t>(pilot->PlayerID) : 0;
}

void PerkButtonDisplay::SetBool(int id, bool value) const {
    if (Animator != nullptr && engine::IsAlive(Animator)) Animator->SetBool(id, value);
}

void PerkButtonDisplay::OnPerkChargeChanged(const std::int32_t& playerID, const std::int32_t& perkCharge,
                                            const std::int32_t& perkTierRequirement) {
    // PlayerID falls back to 0 without a pawn, so the first test keeps a report for player 0 from
    // matching then.
    if (LocalPilot() == nullptr || playerID != PlayerID()) return;
    // A charge without a tier to measure it by is not for this display.
    if (perkCharge > 0 && perkTierRequirement == 0) return;
    // Kept so that the ready sounds below play on the change to available, not on each further
    // charge report.
    const bool wasAvailable = _isAvailable;
    _perkCharge = perkCharge;
    // A zero charge is measured by one; so is a charge below zero without a tier (no division by zero).
    const std::int32_t tier = perkCharge != 0 && perkTierRequirement != 0 ? perkTierRequirement : 1;
    _isAvailable = perkCharge >= tier;
    // With a requirement of 100, a charge of 250 fills 250 / 300, about 0.83, and lights 250 / 100
    // = 2 lamps. From 300 on the fill stays at 1.
    _fill =
        perkCharge < Tiers * tier ? static_cast<float>(perkCharge) / static_cast<float>(Tiers * tier) : Full;
    if (Tier1 != nullptr && Tier2 != nullptr && Tier3 != nullptr) {
        engine::ui::Image* lamps[] = {Tier1, Tier2, Tier3};
        const std::int32_t lit = perkCharge / tier;
        for (int i = 0; i < Tiers; ++i) lamps[i]->color = i < lit ? TierActiveColor : TierInactiveColor;
    }
    if (IsActiveAndEnabled()) SetBool(EnabledParam, _isAvailable);
    // The smallest positive float as the bound means "above zero". A zero charge therefore leaves
    // the fill image, the text and a running countdown alone, while a positive one ends the
    // countdown.
    if (_fill >= std::numeric_limits<float>::denorm_min()) {
        if (FillImage != nullptr) FillImage->SetFillAmount(_fill);
        UpdateChargeText(false);
        SetCooldownActive(false, 0.0f);
    }
    const std::shared_ptr<const data::Perk> perk = LocalPerk();
    if (!perk) return;
    const app::PerkVisualData* record = Visuals ? Visuals->GetPerk(perk->ID) : nullptr;
    if (record == nullptr) return;
    // With a record already shown, a different perk's icon waits for a positive charge, so a zero
    // report does not swap it.
    if (record != _perkVisualData && (_perkCharge > 0 || _perkVisualData == nullptr)) RefreshImage();
    if (!wasAvailable && _isAvailable && Sounds) {
        PlayIfSet(*Sounds, record->ReadyEffectAudio().get());
        PlayIfSet(*Sounds, record->ReadyVOAudio().get());
    }
}

void PerkButtonDisplay::OnPerkActivated(const std::int32_t& playerID, const std::int32_t&) {
    if (playerID != PlayerID()) return;
    if (Sounds) {
        PlayIfSet(*Sounds, _deployEffectAudio);
        PlayIfSet(*Sounds, _deployVOAudio);
    }
    SetCooldownActive(true, 0.0f);
}

// The timer is the time elapsed, not the time left, and is written only on starting; stopping
// leaves the old value, which the next start replaces.
void PerkButtonDisplay::SetCooldownActive(bool isActive, float cooldownTimer) {
    if (TiersContainer != nullptr) TiersContainer->SetActive(!isActive);
    SetBool(CooldownParam, isActive);
    _cooldown = isActive;
    if (isActive) _cooldownTimer = cooldownTimer;
}

void PerkButtonDisplay::Tick() {
    if (!_cooldown) return;
    const std::shared_ptr<const data::Perk> perk = LocalPerk();
    // Without a perk the countdown pauses, since the timer is not advanced either.
    if (!perk) return;
    const auto duration = static_cast<float>(perk->DurationTime);
    // The test also guards the division: the timer starts at 0 here, so a duration of 0 goes
    // straight to the end branch. With a duration of 10 and 2.5 elapsed, the fill is 0.75 and the
    // text shows 8.
    if (_cooldownTimer < duration) {
        if (FillImage != nullptr) FillImage->SetFillAmount(1.0f - _cooldownTimer / duration);
        UpdateChargeText(true);
        _cooldownTimer += DeltaTime ? DeltaTime() : engine::Time::DeltaTime();
    } else {
        UpdateChargeText(false);
        SetCooldownActive(false, 0.0f);
        RefreshImage();
    }
}

void PerkButtonDisplay::UpdateChargeText(bool onCooldown) {
    const std::shared_ptr<const data::Perk> perk = LocalPerk();
    if (!perk) return;
    // A perk was found through LocalPilot, which requires a client, so Client is not tested again.
    if (ButtonBinding != nullptr)
        ButtonBinding->SetActive(ShowButtonBindingWhenFull && Client->Match().LocalPlayerCanUsePerk);
    if (ChargeText == nullptr) return;
    if (!onCooldown) {
        ChargeText->SetText({});
        return;
    }
    // Rounding up shows a started second in full: 3.8 left reads 4. The lower bound of 1 keeps the
    // text from showing 0.
    const float left = std::max(1.0f, static_cast<float>(perk->DurationTime) - _cooldownTimer);
    ChargeText->SetText(zarvo::LUTUtility::GetIntStringFromLUT(static_cast<int>(std::ceil(left))));
}

void PerkButtonDisplay::Display(bool display) {
    if (CanvasGroup == nullptr) return;
    const bool showHud = !ShowHUD || ShowHUD();
    CanvasGroup->alpha = showHud && display ? 1.0f : 0.0f;
}

void PerkButtonDisplay::RefreshImage() {
    const std::shared_ptr<const data::Perk> perk = LocalPerk();
    if (!perk || !Visuals) return;
    const app::PerkVisualData* record = Visuals->GetPerk(perk->ID);
    // The record doubles as a "requested already" mark: it is set before the load, so further
    // calls for the same perk do not load again while the outline is on its way.
    if (record == _perkVisualData || record == nullptr || PerkIcon == nullptr) return;
    _perkVisualData = record;
    LoadPerkOutline(*Visuals, *record,
                    [this, alive = _alive](std::shared_ptr<engine::Sprite> sprite, bool full) {
                        if (*alive) OnPerkIconLoaded(std::move(sprite), full);
                    });
    _deployEffectAudio = record->DeployEffectAudio().get();
    _deployVOAudio = record->DeployVOAudio().get();
}

void PerkButtonDisplay::OnPerkIconLoaded(std::shared_ptr<engine::Sprite> sprite, bool isFullyLoaded) {
    // Deliveries before the full one are ignored, so the icon keeps its current state until then.
    if (!isFullyLoaded) return;
    _perkSprite = std::move(sprite);
    if (PerkIcon == nullptr) return;
    PerkIcon->sprite = _perkSprite;
    PerkIcon->SetEnabled(_perkSprite != nullptr);
}

void PerkButtonDisplay::OnGameplayUIStateChanged(const GameplayUIState& state) {
    // Runs even when the object is inactive, so a countdown does not resume on the next enable
    // after spectating.
    if (state == GameplayUIState::Spectating && _cooldown) SetCooldownActive(false, 0.0f);
    if (GetGameObject().ActiveInHierarchy()) Display(state == GameplayUIState::Spawned);
}

void PerkButtonDisplay::OnGameStateChanged(const game::GameState& state) {
    // Tests the state being left, not the new one: leaving a state that is not in progress clears
    // charge and countdown, while changes out of a state in progress keep them.
    if (!game::GameStateExtensions::IsInProgress(_previousState)) {
        OnPerkChargeChanged(PlayerID(), 0, 0);
        SetCooldownActive(false, 0.0f);
    }
    _previousState = state;
}

}  // namespace skyrend::hud
