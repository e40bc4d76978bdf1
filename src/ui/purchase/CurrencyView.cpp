/*
 * Drives the top bar's gold and paragon balances from the cached profile or from an amount handed
 * in. Amounts run from the view through SetCurrencyTypeAmount to a bar's Refresh, which either
 * writes the label or starts a tween that the bar's Update then advances. Signals for screen
 * changes and arriving particles reach the view between Initialize and Dispose, and it passes them
 * on to its bars. TopBarCurrency forwards calls from outside the scene to the view entered at that
 * moment.
 */
#include "ui/purchase/CurrencyView.h"

#include <string>

#include "app/audio/AudioEvent.h"
#include "app/audio/ISoundPlayer.h"
#include "data/caches/PlayerCache.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/signals/SignalListening.h"

namespace skyrend::ui {

// The new balance is recorded at once, so CurrentBalance() is ahead of the label while a count
// runs. A second call mid-count starts from the last balance given, not from the number on screen:
// during a count from 100 to 150, a call with 200 counts from 150.
void CurrencyBarContainer::Refresh(std::int32_t newBalance, bool tween) {
    _tweener.Stop();
    const bool count =
        tween && newBalance != _currentBalance && IsActiveAndEnabled() && _amountText != nullptr;
    if (count) {
        // _currentBalance still holds the old balance here; it may be overwritten only after Start
        // has read it.
        _tweener.Start(_currentBalance, newBalance, zarvo::EasingTypes::CubicOut,
                       CurrencyView::TweenDuration);
    } else {
        // No count-up: the amount shows at once, never the text a stopped count left behind.
        Show(newBalance);
    }
    _target = newBalance;
    _currentBalance = newBalance;
}

void CurrencyBarContainer::Update() {
    if (_tweener.State() != zarvo::TweenState::Running) return;
    _tweener.Update(false);
    if (_tweener.State() != zarvo::TweenState::Running) {
        // The last label comes from _target, so it does not depend on how the tweener eases or
        // rounds its final step.
        _tweener.Stop();
        Show(_target);
        return;
    }
    Show(_tweener.Value());
}

void CurrencyBarContainer::Show(std::int32_t amount) {
    if (_amountText == nullptr) return;
    std::string text = std::to_string(amount);
    // Update comes here on each step of a count, and eased whole numbers can repeat, so an
    // unchanged text is not set again.
    if (_amountText->GetText() != text) _amountText->SetText(std::move(text));
}

void CurrencyBarContainer::OnParticleLifetimeComplete() {
    if (_animator != nullptr) _animator->SetTrigger(engine::Animator::StringToHash(BounceTrigger));
    // The bar has no sound player of its own, so _currencyView must be linked for the counter to
    // be heard.
    if (_currencyView != nullptr) _currencyView->PlayCounter(_counterAudioEvent.get());
}

engine::Transform* CurrencyBarContainer::Locator() const {
    return _fountainLocator != nullptr ? _fountainLocator : &Transform();
}

void CurrencyView::Awake() {
    ZarvoBehaviour::Awake();
    _isVisible = true;
    // The ids returned by Add are kept because OnDestroy needs them to remove these handlers,
    // which capture this.
    if (_goldContainer != nullptr && _goldContainer->CurrencyButton() != nullptr)
        _goldPress = _goldContainer->CurrencyButton()->onClick.Add([this] { OnGoldPressed(); });
    if (_paragonContainer != nullptr && _paragonContainer->CurrencyButton() != nullptr)
        _paragonPress = _paragonContainer->CurrencyButton()->onClick.Add([this] { OnParagonPressed(); });
}

void CurrencyView::OnDestroy() {
    Dispose();
    // The bars are separate objects that may be destroyed before the view, so IsAlive is asked
    // before the button is read from them.
    if (_goldContainer != nullptr && engine::IsAlive(_goldContainer) &&
        _goldContainer->CurrencyButton() != nullptr)
        _goldContainer->CurrencyButton()->onClick.Remove(_goldPress);
    if (_paragonContainer != nullptr && engine::IsAlive(_paragonContainer) &&
        _paragonContainer->CurrencyButton() != nullptr)
        _paragonContainer->CurrencyButton()->onClick.Remove(_paragonPress);
    ZarvoBehaviour::OnDestroy();
}

void CurrencyView::Initialize() {
    // Start calls this, and the guard keeps a further call from adding the listeners twice.
    // Dispose clears the flag, so a later Initialize listens again.
    if (_initialized) return;
    _initialized = true;
    zarvo::SetListening(true, MenuChangedSignal,
                        zarvo::Listener<app::MenuChangeData>(this, &CurrencyView::OnMenuChanged));
    zarvo::SetListening(true, ParticleLifetimeCompleteSignal,
                        zarvo::Listener<presentation::ParticleAttractor::ParticleType>(
                            this, &CurrencyView::OnParticleLifeTimeComplete));
    SetShown(true);
    Refresh(false);
}

void CurrencyView::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    zarvo::SetListening(false, MenuChangedSignal,
                        zarvo::Listener<app::MenuChangeData>(this, &CurrencyView::OnMenuChanged));
    zarvo::SetListening(false, ParticleLifetimeCompleteSignal,
                        zarvo::Listener<presentation::ParticleAttractor::ParticleType>(
                            this, &CurrencyView::OnParticleLifeTimeComplete));
}

CurrencyBarContainer* CurrencyView::Bar(zarvo::CurrencyType type) const {
    switch (type) {
        case zarvo::CurrencyType::gold:
            return _goldContainer;
        case zarvo::CurrencyType::paragon:
            return _paragonContainer;
        default:
            return nullptr;
    }
}

void CurrencyView::Refresh(bool tween) {
    RefreshCurrencyType(zarvo::CurrencyType::gold, tween);
    RefreshCurrencyType(zarvo::CurrencyType::paragon, tween);
}

void CurrencyView::RefreshCurrencyType(zarvo::CurrencyType type, bool tween) {
    // Until a profile is there, the bars keep the amounts they have instead of dropping to zero.
    if (!PlayerCache || !PlayerCache->UserData || !PlayerCache->UserData->Profile) return;
    const data::ProfileData& profile = *PlayerCache->UserData->Profile;
    if (type == zarvo::CurrencyType::gold) SetCurrencyTypeAmount(type, profile.Gold, tween);
    if (type == zarvo::CurrencyType::paragon) SetCurrencyTypeAmount(type, profile.Paragon, tween);
}

void CurrencyView::SetCurrencyTypeAmount(zarvo::CurrencyType type, std::int32_t amount, bool tween) {
    if (CurrencyBarContainer* bar = Bar(type)) bar->Refresh(amount, tween);
}

void CurrencyView::SetInteractable(bool interactable) {
    for (CurrencyBarContainer* bar : {_goldContainer, _paragonContainer})
        if (bar != nullptr && bar->CurrencyButton() != nullptr)
            bar->CurrencyButton()->SetInteractable(interactable);
}

engine::Transform* CurrencyView::GoldLocator() const {
    return _goldContainer != nullptr ? _goldContainer->Locator() : nullptr;
}

engine::Transform* CurrencyView::ParagonLocator() const {
    return _paragonContainer != nullptr ? _paragonContainer->Locator() : nullptr;
}

void CurrencyView::OnMenuChanged(const app::MenuChangeData& change) {
    // Only a change of the flag counts: moving between two screens that both show currency neither
    // refreshes nor toggles the bars.
    if (change.ShowCurrency == _isVisible) return;
    _isVisible = change.ShowCurrency;
    // Into or out of the item rewards screen the bars keep what the purchase path set.
    if (_isVisible && change.NewScreen != ScreenId::ItemRewards && change.OldScreen != ScreenId::ItemRewards)
        Refresh(false);
    SetShown(_isVisible);
}

void CurrencyView::SetShown(bool shown) {
    // A bar sitting on the view's own object is left alone, because deactivating that object would
    // switch off the view with it.
    for (CurrencyBarContainer* bar : {_goldContainer, _paragonContainer})
        if (bar != nullptr && &bar->GetGameObject() != &GetGameObject())
            bar->GetGameObject().SetActive(shown);
}

void CurrencyView::OnParticleLifeTimeComplete(presentation::ParticleAttractor::ParticleType type) {
    using Type = presentation::ParticleAttractor::ParticleType;
    if (type == Type::Paragon && _paragonContainer != nullptr)
        _paragonContainer->OnParticleLifetimeComplete();
    if (type == Type::Coin && _goldContainer != nullptr) _goldContainer->OnParticleLifetimeComplete();
}

void CurrencyView::OnGoldPressed() {
    if (OpenStoreAt) OpenStoreAt(GoldScrollCategory);
}

void CurrencyView::OnParagonPressed() {
    if (OpenStoreAt) OpenStoreAt(ParagonScrollCategory);
}

void CurrencyView::PlayCounter(const app::AudioEvent* sound) {
    if (AudioService && sound != nullptr) AudioService->Play(*sound, Transform(), false);
}

void TopBarCurrency::Refresh(bool animated) {
    if (CurrencyView* view = Get()) view->Refresh(animated);
}

void TopBarCurrency::RefreshCurrencyType(zarvo::CurrencyType type, bool animated) {
    if (CurrencyView* view = Get()) view->RefreshCurrencyType(type, animated);
}

engine::Transform* TopBarCurrency::GoldLocator() const {
    // The result is null when no view is entered or the view has no gold bar, so callers have to
    // check it before use.
    const CurrencyView* view = Get();
    return view != nullptr ? view->GoldLocator() : nullptr;
}

engine::Transform* TopBarCurrency::ParagonLocator() const {
    const CurrencyView* view = Get();
    return view != nullptr ? view->ParagonLocator() : nullptr;
}

}  // namespace skyrend::ui
