/*
 * Counts kills into a streak and runs the badge that displays it. Award signals raise the counter
 * and update texts and animator triggers, a respawn of the followed pawn clears it, and the HUD
 * sets a separate visible flag. RefreshVisibility combines counter and flag, and either shows the
 * badge or sets a deadline at which Update switches the animators off. AnimatorFlagObject and
 * FlagController are independent helpers that tie an object's visibility to an animator bool and
 * build a controller made of parameters alone.
 */
#include "hud/overlays/KillStreakView.h"

#include "engine/Time.h"
#include "foundation/util/LUTUtility.h"

namespace skyrend::hud {

const int KillStreakView::ShowParam = engine::Animator::StringToHash("Show");
const int KillStreakView::CountParam = engine::Animator::StringToHash("Count");
const int KillStreakView::KillCountParam = engine::Animator::StringToHash("KillCount");
const int KillStreakView::ChangeParam = engine::Animator::StringToHash("Change");

void KillStreakView::Initialize() {
    // Guards against registering the handlers twice; Dispose clears the flag, so the view can be
    // initialized again afterwards.
    if (_initialized) return;
    _initialized = true;
    if (GameKilledAward) GameKilledAward->Register(this, &KillStreakView::OnGameEventKilled);
    if (LocalPlayerCreatedSignal) LocalPlayerCreatedSignal->Register(this, &KillStreakView::OnPlayerCreated);
}

void KillStreakView::Dispose() {
    // OnDestroy calls this too, so a second call after an earlier Dispose must do nothing.
    if (!_initialized) return;
    _initialized = false;
    if (GameKilledAward) GameKilledAward->UnRegister(this, &KillStreakView::OnGameEventKilled);
    if (LocalPlayerCreatedSignal)
        LocalPlayerCreatedSignal->UnRegister(this, &KillStreakView::OnPlayerCreated);
    Unhook();
}

void KillStreakView::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

void KillStreakView::Unhook() {
    _localPlayer.Drop();
}

void KillStreakView::SetVisible(bool isVisible) {
    // The counter runs on while the badge is hidden, so a streak built up meanwhile appears once
    // this turns true.
    _isVisible = isVisible;
    RefreshVisibility();
}

void KillStreakView::OnGameEventKilled(const game::AwardActionType& actionType, const std::int32_t&,
                                       const std::int32_t& victimID) {
    // Without a known local player no death counts as the player's own.
    const bool ownDeath = _localPlayerID && victimID == *_localPlayerID;
    if (actionType == game::AwardActionType::Kill && !ownDeath) ++_killCounter;
    if (_killCounter >= MinShownStreak) {
        // Both texts are required: if one is missing, neither is written and no trigger fires, but
        // visibility is still refreshed below.
        if (KillStreakNumber == nullptr || KillStreakFlashNumber == nullptr) {
            LogError("KillStreakView is missing: _killStreakNumber {0}, _killStreakFlashNumber {1}",
                     KillStreakNumber == nullptr, KillStreakFlashNumber == nullptr);
        } else {
            const std::string count = zarvo::LUTUtility::GetIntStringFromLUT(_killCounter);
            KillStreakNumber->SetText(count);
            KillStreakFlashNumber->SetText(count);
            if (KillStreakAnimator != nullptr) KillStreakAnimator->SetTrigger(CountParam);
            if (KillStreakFlameAnimator != nullptr) {
                KillStreakFlameAnimator->SetTrigger(ChangeParam);
                KillStreakFlameAnimator->SetInteger(KillCountParam, _killCounter);
            }
        }
    }
    RefreshVisibility();
}

void KillStreakView::OnPlayerCreated(online::IClientPawn* const& localPlayer) {
    Unhook();
    // Replaces the old ID even when the pawn is null, so a former player's ID can't be matched
    // against later victims. The counter is left to the respawn event.
    _localPlayerID =
        localPlayer != nullptr ? std::optional<std::int32_t>(localPlayer->PlayerID()) : std::nullopt;
    _localPlayer.Follow(localPlayer, [this](const online::PawnEvent& event) {
        if (event.Kind == online::PawnEventKind::Respawned) OnLocalPlayerFacadeRespawned();
    });
}

void KillStreakView::OnLocalPlayerFacadeRespawned() {
    _killCounter = 0;
    RefreshVisibility();
}

void KillStreakView::RefreshVisibility() {
    if (KillStreakAnimator == nullptr) return;
    if (_isVisible && _killCounter >= MinShownStreak) {
        // Zero means no shutdown is pending; this cancels one set by an earlier hide, which would
        // otherwise switch off the badge now being shown.
        _disableAnimatorsTime = 0.0f;
        KillStreakAnimator->SetEnabled(true);
        if (KillStreakFlameAnimator != nullptr) KillStreakFlameAnimator->SetEnabled(true);
        KillStreakAnimator->SetBool(ShowParam, true);
        return;
    }
    // Hidden at 12.0, the animators run until the first Update past 13.0. Each further refresh
    // while hidden moves the deadline on.
    _disableAnimatorsTime = engine::Time::ScaledTime() + DisableAnimatorsDelay;
    KillStreakAnimator->SetBool(ShowParam, false);
}

void KillStreakView::Update() {
    if (_disableAnimatorsTime <= 0.0f || engine::Time::ScaledTime() <= _disableAnimatorsTime) return;
    // Cleared so that the shutdown happens once per hide, not every frame.
    _disableAnimatorsTime = 0.0f;
    if (KillStreakAnimator != nullptr) KillStreakAnimator->SetEnabled(false);
    if (KillStreakFlameAnimator != nullptr) KillStreakFlameAnimator->SetEnabled(false);
}

void AnimatorFlagObject::LateUpdate() {
    if (Target == nullptr) return;
    const bool on = Animator != nullptr && Animator->IsEnabled() && Animator->GetBool(Parameter);
    // Compares first, so SetActive is called only on a change. A missing or disabled animator
    // counts as off.
    if (Target->ActiveSelf() != on) Target->SetActive(on);
}

std::shared_ptr<engine::AnimatorController> FlagController(std::initializer_list<AnimatorFlag> parameters) {
    auto controller = std::make_shared<engine::AnimatorController>();
    // The hash comes from the same name the parameter carries; the closing 0.0f is its starting
    // value.
    for (const AnimatorFlag& flag : parameters)
        controller->parameters.push_back({flag.Name, engine::AnimatorHash(flag.Name), flag.Type, 0.0f});
    engine::AnimatorState still;
    still.name = "Still";
    still.hash = engine::AnimatorHash(still.name);
    controller->states.push_back(std::move(still));
    return controller;
}

}  // namespace skyrend::hud
