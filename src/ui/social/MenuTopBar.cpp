/*
 * Keeps the menus' top bar in step with the current screen. OnMenuChanged stores what the new
 * screen asks for, and HideAll derives from that which controls show; the enhanced view and the
 * gamepad go through HideAll as well, so the stored screen state is the one source for them all.
 * The settings button and the pad's north button share one action.
 */
#include "ui/social/MenuTopBar.h"

#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "online/client/GameSignals.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/social/MenuTopBarChat.h"
#include "ui/social/SquadChat.h"

namespace skyrend::ui {

namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr && engine::IsAlive(object)) object->SetActive(shown);
}

// Reads the object's own flag, not its parents'. That is why the Shown methods below test the bar
// as well as the control itself.
bool Active(const engine::GameObject* object) {
    return object != nullptr && engine::IsAlive(object) && object->ActiveSelf();
}

}  // namespace

void MenuTopBar::Awake() {
    ZarvoBehaviour::Awake();
    if (_settingsHomeButton != nullptr)
        _clicks.emplace_back(_settingsHomeButton,
                             _settingsHomeButton->onClick.Add([this] { OnSettingsHomePressed(); }));
    // Listening from here hears the start screen's change, which comes before the first frame.
    Listen(true);
}

// Signals are left first, then the clicks; a button destroyed earlier is skipped.
void MenuTopBar::OnDestroy() {
    Listen(false);
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    ZarvoBehaviour::OnDestroy();
}

// The flag makes repeated calls harmless and pairs each subscription with one removal. The signals
// have to be set before Awake, since a second Listen(true) returns at once.
void MenuTopBar::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    ListenTo(MenuChangedSignal, this, &MenuTopBar::OnMenuChanged, on);
    ListenTo(EnhancedViewToggled, this, &MenuTopBar::OnEnhanceViewToggled, on);
    ListenTo(TopBarInteractableToggled, this, &MenuTopBar::OnTopBarInteractableToggled, on);
    ListenTo(PurchaseComplete, this, &MenuTopBar::OnPurchaseComplete, on);
}

bool MenuTopBar::BarShown() const {
    return Active(_bar);
}

bool MenuTopBar::SettingsHomeShown() const {
    return BarShown() && _settingsHomeButton != nullptr && Active(&_settingsHomeButton->GetGameObject());
}

bool MenuTopBar::BackShown() const {
    return BarShown() && Active(_backButton);
}

bool MenuTopBar::CurrencyShown() const {
    return BarShown() && Active(_currencyViewCanvas);
}

void MenuTopBar::OnMenuChanged(const app::MenuChangeData& change) {
    // The state is stored before anything is shown, because HideAll reads these fields rather than
    // the change itself.
    _screen = change.NewScreen;
    _hideNavigation = change.HideNavigation;
    _menuShowsCurrency = change.ShowCurrency;
    _stackCount = change.StackCount;
    Show(_bar, !_hideNavigation);
    Show(_settingsIcon, _screen == vireo::ScreenId::Home);
    Show(_homeIcon, _screen != vireo::ScreenId::Home);
    // A screen change also ends a hide made by the enhanced view.
    HideAll(true);
    // The balance may have moved on the screen before (the item rewards screen keeps what the purchase set).
    if (CurrencyShown() && _currencyView != nullptr && engine::IsAlive(_currencyView) &&
        change.NewScreen != vireo::ScreenId::ItemRewards && change.OldScreen != vireo::ScreenId::ItemRewards)
        _currencyView->Refresh(false);
}

// Despite the name, true shows and false hides. True brings back only what the screen allows: on a
// Home with its own bar and a stack count of 1, the settings button, back button and currency all
// stay hidden while the chat may show. On a pushed screen with a count of 2, the back button
// appears unless navigation is hidden.
void MenuTopBar::HideAll(bool show) {
    const bool ownBar = _homeHasOwnBar && _screen == vireo::ScreenId::Home;
    if (_settingsHomeButton != nullptr) Show(&_settingsHomeButton->GetGameObject(), show && !ownBar);
    Show(_backButton, show && _stackCount > 1 && !_hideNavigation);
    Show(_currencyViewCanvas, show && _menuShowsCurrency && !ownBar);
    if (_chat != nullptr) _chat->SetHidden(!show || _hideNavigation);
}

void MenuTopBar::OnEnhanceViewToggled(bool enabled) {
    HideAll(!enabled);
}

void MenuTopBar::OnTopBarInteractableToggled(bool interactable) {
    for (engine::ui::Selectable* control : _interactables)
        if (control != nullptr && engine::IsAlive(control)) control->SetInteractable(interactable);
}

// On Home the button pushes the settings; on any other screen it drops the whole stack back to the
// root.
void MenuTopBar::OnSettingsHomePressed() {
    if (!RequestActiveMenuSignal) return;
    if (_screen == vireo::ScreenId::Home)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Settings, nullptr);
    else
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, vireo::ScreenId::Back, nullptr);
}

// Refreshes even while the currency is hidden, unlike OnMenuChanged, which leaves a hidden view
// alone.
void MenuTopBar::OnPurchaseComplete(bool success) {
    if (success && _currencyView != nullptr && engine::IsAlive(_currencyView)) _currencyView->Refresh(true);
}

// An Input set on the bar wins over the one of the current UI system. With no input system or no
// gamepad the answer is false.
bool MenuTopBar::NorthPressedThisFrame() const {
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    return pad != nullptr && pad->WasPressedThisFrame(engine::GamepadButton::North);
}

void MenuTopBar::Update() {
    // The press is ignored where navigation is hidden or while Covered reports true; a Covered
    // that is not set counts as not covered.
    if (_hideNavigation || !NorthPressedThisFrame() || (Covered && Covered())) return;
    // Brings back controls that the enhanced view had hidden before the press acts, so the bar is
    // in its normal state when the screen changes.
    HideAll(true);
    OnSettingsHomePressed();
}

}  // namespace skyrend::ui
