/*
 * Runs a row of power-up icons, each a small state machine that goes from inactive to active to
 * deactivating and back. Signals reach the row's handlers, which call AddPowerUp or RemovePowerUp;
 * these start or end an icon, and Advance carries it on frame by frame. When an ending has played
 * out, the icon raises ElementDeactivated, and the row lowers its count and reports the new width.
 * The count therefore rises when an icon leaves the inactive state and falls when it returns
 * there. The installer must set the signals before Initialize, which registers the handlers and
 * makes the icons.
 */
#include "hud/overlay/PowerUpHUD.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Console.h"
#include "engine/Time.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/NumberExtensions.h"
#include "game/entities/SpawnItemType.h"
#include "hud/gameplay/HudLayouts.h"
#include "netcode/service/IVireoService.h"

namespace skyrend::hud {

namespace {

// The longest time a power-up counts down from.
constexpr std::int32_t MaxSeconds = 1'000'000'000;

}  // namespace

// The names must match the trigger parameters of the animator's controller, or the icon will not
// animate.
const int PowerUpHUDElement::ActivateTriggerParam = engine::Animator::StringToHash("Activate");
const int PowerUpHUDElement::DeactivatePositiveTriggerParam =
    engine::Animator::StringToHash("DeactivatePositive");
const int PowerUpHUDElement::DeactivateNegativeTriggerParam =
    engine::Animator::StringToHash("DeactivateNegative");

// Missing links are logged but tolerated, as later uses check for null. The animator stays off
// until StartActivate turns it on.
void PowerUpHUDElement::Awake() {
    ZarvoBehaviour::Awake();
    if (CounterText == nullptr) LogError("Counter text is not linked in the inspector.");
    if (Animator == nullptr) {
        LogError("Animator is not linked in the inspector.");
    } else {
        Animator->SetEnabled(false);
    }
}

// An icon still playing its ending can be started again. It goes straight back to active, and no
// ElementDeactivated is raised for the ending cut short, so the row goes on counting it once.
void PowerUpHUDElement::StartActivate(float duration, bool isInfinite) {
    // A second pickup of the same kind neither restarts nor extends the running one.
    if (_currentState == State::ActiveOrActivating) return;
    if (Animator != nullptr) {
        Animator->SetEnabled(true);
        // A deactivate trigger left over from an interrupted ending could otherwise end the icon's
        // animation right after it starts.
        Animator->ResetTrigger(DeactivateNegativeTriggerParam);
        Animator->ResetTrigger(DeactivatePositiveTriggerParam);
        Animator->SetTrigger(ActivateTriggerParam);
    }
    _currentState = State::ActiveOrActivating;
    if (Content != nullptr) Content->SetActive(true);
    _isInfinite = isInfinite;
    _timeRemainingInState = duration;
}

// Only an active icon can be ended, so the first reason wins and later calls during the ending do
// nothing. The same timer now measures the ending's length.
void PowerUpHUDElement::StartDeactivate(PowerUpDeactivationReason reason) {
    if (_currentState != State::ActiveOrActivating) return;
    _currentState = State::Deactivating;
    _timeRemainingInState = DeactivateAnimationTime;
    switch (reason) {
        case PowerUpDeactivationReason::Success:
            if (Animator != nullptr) {
                Animator->ResetTrigger(DeactivateNegativeTriggerParam);
                Animator->SetTrigger(DeactivatePositiveTriggerParam);
            }
            break;
        case PowerUpDeactivationReason::Expired:
        case PowerUpDeactivationReason::Fail:
        case PowerUpDeactivationReason::Death:
            if (Animator != nullptr) {
                Animator->ResetTrigger(DeactivatePositiveTriggerParam);
                Animator->SetTrigger(DeactivateNegativeTriggerParam);
            }
            break;
        default:
            // The state has already changed, so an unknown reason still hides the icon after
            // DeactivateAnimationTime, just without an ending trigger.
            LogError("{0} is out of range! Value: {1}", "deactivationReason",
                     static_cast<std::int32_t>(reason));
            break;
    }
}

void PowerUpHUDElement::Update() {
    Advance(engine::Time::DeltaTime());
}

// One timer serves both states: the power-up's time left while active, then the ending's time
// left. The counter text is written only while active, so it keeps its last value during the
// ending.
void PowerUpHUDElement::Advance(float deltaTime) {
    if (_currentState == State::Inactive) return;
    _timeRemainingInState -= deltaTime;
    if (_currentState == State::ActiveOrActivating && CounterText != nullptr) {
        CounterText->SetText(
            _isInfinite ? std::string(InfinityText)
                        : zarvo::LUTUtility::GetMinuteAndSecondsString(
                              zarvo::DoubleExtensions::ToClampedInt(_timeRemainingInState, 0, MaxSeconds)
                                  .value_or(0)));
    }
    // A duration that is not a number fails this comparison too, so a finite power-up with such a
    // time expires on its first frame instead of staying forever.
    if (_timeRemainingInState > 0.001f) return;
    if (_currentState == State::ActiveOrActivating) {
        // An endless icon's timer also runs down, below zero in time, but has no effect here; it
        // ends only through StartDeactivate from outside. For a finite one the timer is refilled
        // with the ending's length, which counts from the next frame.
        if (!_isInfinite) StartDeactivate(PowerUpDeactivationReason::Expired);
    } else if (_currentState == State::Deactivating) {
        _currentState = State::Inactive;
        if (Content != nullptr) Content->SetActive(false);
        if (Animator != nullptr) Animator->SetEnabled(false);
        // Raised last, once the icon is inactive and hidden, so a listener sees the finished
        // state.
        ElementDeactivated.Raise(this);
    }
}

// ---- the row ----

namespace {

// The order must follow the enum values: position i here is also the slot in ElementTemplates and
// _elements, and Element turns a type straight into that index.
constexpr std::array<PowerUpType, 3> Types{PowerUpType::DoubleDamage, PowerUpType::Invisibility,
                                           PowerUpType::Bounty};

const char* TypeName(PowerUpType type) {
    switch (type) {
        case PowerUpType::DoubleDamage:
            return "DoubleDamage";
        case PowerUpType::Invisibility:
            return "Invisibility";
        case PowerUpType::Bounty:
            return "Bounty";
        default:
            return "Invalid";
    }
}

}  // namespace

using H = PowerUpHUD;

// Adding and removing share one list, so a signal added here is also released by Dispose. Removal
// builds its listener anew from the same object and method.
void PowerUpHUD::Listen(bool add) {
    zarvo::ListenIfBound(PickupDespawnedSignal,
                         online::PickupDespawnedSignal::ListenerType(this, &H::OnPickupDespawned), add);
    zarvo::ListenIfBound(GameplayUIStateChangeSignal,
                         hud::GameplayUIStateChangeSignal::ListenerType(this, &H::OnGameplayUIStateChanged),
                         add);
    zarvo::ListenIfBound(BountyAvailableSignal,
                         online::BountyAvailableSignal::ListenerType(this, &H::OnBountyAvailable), add);
    zarvo::ListenIfBound(BountyCompletedSignal,
                         online::BountyCompletedSignal::ListenerType(this, &H::OnBountyCompleted), add);
    zarvo::ListenIfBound(BountyLostSignal, online::BountyLostSignal::ListenerType(this, &H::OnBountyLost),
                         add);
    zarvo::ListenIfBound(
        SpectateRequestGrantedSignal,
        online::SpectateRequestGrantedSignal::ListenerType(this, &H::OnSpectateRequestGranted), add);
}

void PowerUpHUD::Initialize() {
    if (_initialized) return;
    _initialized = true;
    std::size_t made = 0;
    for (std::size_t i = 0; i < Types.size(); ++i) {
        // A slot without a template or a row is skipped, not closed up, so the remaining icons
        // keep the index of their type. The empty slot makes Element return null.
        if (!ElementTemplates[i] || Row == nullptr) continue;
        PowerUpHUDElement* element = ElementTemplates[i](*Row);
        if (element == nullptr) continue;
        element->ElementDeactivated.Add(this, &H::OnElementDeactivated);
        element->GetTransform().SetParent(&Row->GetTransform(), false);
        element->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        _elements[i] = element;
        ++made;
    }
    if (made != Types.size()) LogError("PowerUpType and instantiated prefab count mismatch.");
    Listen(true);
    // Hidden until the UI state becomes Spawned.
    if (RowGroup != nullptr) RowGroup->alpha = 0.0f;
}

void PowerUpHUD::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    // The chat lines get their full width back.
    if (OccupiedWidthChangedSignal) {
        // Fired directly and not through ReportWidth, because icons may still be active here and
        // the count above zero.
        OccupiedWidthChangedSignal->Fire(0.0f);
    } else {
        LogWarning(
            "OccupiedWidthChangedSignal was null when PowerUpHUD.Dispose() was called. This might lead to "
            "the "
            "ChatEntries not resizing properly for the lobby");
    }
    Listen(false);
    for (PowerUpHUDElement* element : _elements) {
        // The icons are scene objects and may have been destroyed before the row is disposed, so
        // the pointer alone is not enough.
        if (element != nullptr && engine::IsAlive(element))
            element->ElementDeactivated.Remove(this, &H::OnElementDeactivated);
    }
}

// Invalid (-1) and Num (3) fall outside the three slots and give null, as does an icon that was
// never made or is no longer alive.
PowerUpHUDElement* PowerUpHUD::Element(PowerUpType type) const {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= static_cast<std::int32_t>(_elements.size())) return nullptr;
    PowerUpHUDElement* element = _elements[static_cast<std::size_t>(index)];
    return element != nullptr && engine::IsAlive(element) ? element : nullptr;
}

void PowerUpHUD::ReportWidth() {
    zarvo::FireIfBound(OccupiedWidthChangedSignal,
                       static_cast<float>(_activePowerUpCount) * HorizontalSpaceOccupiedPerElement);
}

void PowerUpHUD::AddPowerUp(PowerUpType type, float duration, bool isInfinite) {
    PowerUpHUDElement* element = Element(type);
    if (element == nullptr) {
        LogError(std::string("PowerUpHUD.AddPowerUp was called with type ") + TypeName(type) +
                 " which was not found in the HUDElementObjs dictionary!");
        return;
    }
    // The bounty stands last; the others enter before the running ones.
    if (type == PowerUpType::Bounty) {
        // Row is set whenever an icon exists, since Initialize makes none without it.
        element->GetTransform().SetSiblingIndex(static_cast<int>(Row->GetTransform().ChildCount()) - 1);
    } else {
        // Inactive icons sit at the front of the row. With three children and none active the new
        // icon goes to index 2, with one active to index 1, just before the running one, and with
        // two active to index 0.
        element->GetTransform().SetSiblingIndex(std::max(0, 2 - _activePowerUpCount));
    }
    // This must be read before StartActivate changes the state. An icon in its ending is still
    // counted, so restarting it adds nothing; a second icon leaving the inactive state makes the
    // reported width 2 * 85 = 170.
    if (element->CurrentState() == PowerUpHUDElement::State::Inactive) {
        ++_activePowerUpCount;
        ReportWidth();
    }
    element->StartActivate(duration, isInfinite);
}

// Ending an icon that is not active does nothing, so handlers may call this without checking what
// is running. The count does not fall here but when the ending has finished.
void PowerUpHUD::RemovePowerUp(PowerUpType type, PowerUpDeactivationReason reason) {
    PowerUpHUDElement* element = Element(type);
    if (element == nullptr) {
        LogError(std::string("PowerUpHUD.RemovePowerUp was called with type ") + TypeName(type) +
                 " which was not found in the HUDElementObjs dictionary!");
        return;
    }
    element->StartDeactivate(reason);
}

void PowerUpHUD::OnElementDeactivated(PowerUpHUDElement* element) {
    // Moving the finished icon to the front keeps the inactive ones ahead of the running ones,
    // which the index in AddPowerUp relies on.
    element->GetTransform().SetSiblingIndex(0);
    --_activePowerUpCount;
    ReportWidth();
}

void PowerUpHUD::OnPickupDespawned(const online::PickupDespawnInfo& info) {
    // Pickups are dropped unless the last UI state received was Spawned, so that signal must
    // arrive before the pickup.
    if (!info.IsLocalPlayer || _currentUIState != GameplayUIState::Spawned) return;
    if (info.SpawnItemType == game::SpawnItemType::DoubleDamage) {
        AddPowerUp(PowerUpType::DoubleDamage, info.Duration, false);
    } else if (info.SpawnItemType == game::SpawnItemType::Invisibility) {
        AddPowerUp(PowerUpType::Invisibility, info.Duration, false);
    }
}

void PowerUpHUD::OnGameplayUIStateChanged(GameplayUIState state) {
    _currentUIState = state;
    if (state == GameplayUIState::RoundOver) {
        RemovePowerUp(PowerUpType::DoubleDamage, PowerUpDeactivationReason::Death);
        RemovePowerUp(PowerUpType::Invisibility, PowerUpDeactivationReason::Death);
        RemovePowerUp(PowerUpType::Bounty, PowerUpDeactivationReason::Fail);
    } else if (state == GameplayUIState::Dead) {
        // The bounty is left alone on death; it ends through its own completed or lost signal, by
        // expiry, at the end of the round or on spectating.
        RemovePowerUp(PowerUpType::DoubleDamage, PowerUpDeactivationReason::Death);
        RemovePowerUp(PowerUpType::Invisibility, PowerUpDeactivationReason::Death);
    }
    // Only the alpha changes, so the icons keep counting down and finish their endings while the
    // row is hidden.
    if (RowGroup != nullptr) RowGroup->alpha = state == GameplayUIState::Spawned ? 1.0f : 0.0f;
}

void PowerUpHUD::OnBountyAvailable(vireo::IEntityFacade* const&, const std::int32_t&,
                                   const double& expirationTime, const std::int32_t& totalDuration) {
    const double now = NetworkTime ? NetworkTime() : 0.0;
    // The expiration time comes off the network: a time left that is not a number is none.
    const double left = expirationTime - now;
    // With an expiration of 130 and a network time of 100, 30 seconds are left; an expiration of
    // 95 gives -5, clamped to 0. Clamping before the cast keeps huge or infinite values within
    // range. A total duration of 0 marks the bounty as endless, and its time left is then ignored.
    AddPowerUp(PowerUpType::Bounty,
               std::isnan(left) ? 0.0f : static_cast<float>(std::clamp(left, 0.0, double{MaxSeconds})),
               totalDuration == 0);
}

void PowerUpHUD::OnSpectateRequestGranted() {
    // Icons that are not active ignore this. The width shrinks only as each running ending
    // finishes.
    for (PowerUpType type : Types) RemovePowerUp(type, PowerUpDeactivationReason::Fail);
}

// ---- composition ----

PowerUpHUD* PowerUpHudInstaller::Build(engine::GameObject& hudRoot,
                                       std::shared_ptr<const HudLayouts> layouts) {
    engine::GameObject* row = layouts->Instantiate(Layout, hudRoot.GetTransform());
    auto* hud = row != nullptr ? row->GetComponent<PowerUpHUD>() : nullptr;
    if (hud == nullptr) {
        if (row != nullptr)
            engine::Console::LogError(std::string("HUD: the layout ") + Layout + " has no PowerUpHUD");
        return nullptr;
    }
    // Listed in the order of the type values, since the index picks the template slot.
    const std::array<const std::string*, 3> icons{&hud->DoubleDamageLayout, &hud->InvisibilityLayout,
                                                  &hud->BountyLayout};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // An empty layout name leaves the template unset; Initialize then skips that slot and logs
        // the mismatch.
        if (icons[i]->empty()) continue;
        // The layout name is copied, so the template does not depend on the row's string. Nothing
        // is instantiated until Initialize calls it, and a layout without the element component
        // yields null, which Initialize skips.
        hud->ElementTemplates[i] = [layouts, layout = *icons[i]](engine::GameObject& parent) {
            engine::GameObject* icon = layouts->Instantiate(layout, parent.GetTransform());
            return icon != nullptr ? icon->GetComponent<PowerUpHUDElement>() : nullptr;
        };
    }
    return hud;
}

void PowerUpHudInstaller::InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot,
                                          std::shared_ptr<const HudLayouts> layouts) {
    PowerUpHUD* made = Build(hudRoot, std::move(layouts));
    // Without a row nothing is bound, and the rest of the HUD goes on without power-up icons.
    if (made == nullptr) return;
    PowerUpHUD& hud = *made;
    hud.PickupDespawnedSignal = container.Get<online::PickupDespawnedSignal>();
    hud.GameplayUIStateChangeSignal = container.Get<hud::GameplayUIStateChangeSignal>();
    hud.BountyAvailableSignal = container.Get<online::BountyAvailableSignal>();
    hud.BountyCompletedSignal = container.Get<online::BountyCompletedSignal>();
    hud.BountyLostSignal = container.Get<online::BountyLostSignal>();
    hud.SpectateRequestGrantedSignal = container.Get<online::SpectateRequestGrantedSignal>();
    hud.OccupiedWidthChangedSignal = container.Get<online::PowerUpHUDOccupiedSpaceChangedSignal>();
    // The lambda shares ownership of the service. Without a service NetworkTime stays empty, and
    // OnBountyAvailable counts from 0.
    if (std::shared_ptr<vireo::IVireoService> netcode = container.Get<vireo::IVireoService>())
        hud.NetworkTime = [netcode] { return netcode->NetworkTime(); };
    // Bound last, when the signals and the clock are in place for Initialize and the handlers.
    container.Bind<PowerUpHUD>().AsSingle(hud).NonLazy();
}

}  // namespace skyrend::hud
