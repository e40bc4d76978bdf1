#pragma once
// The bar above every menu screen: the settings/home button (settings on the home screen, back to the home
// screen elsewhere), the back arrow (while the stack holds more than one screen), the balance (on screens
// that ask for it) and the squad chat button (while the squad is connected, MenuTopBarChat). A screen that
// hides navigation hides the whole bar; the armory's expanded views hide its elements; the home screen's
// play flow makes its controls non-interactable. The gamepad's north button (Y) opens the settings/home
// action while no message box or pop-up covers the screen. The home screen's own top bar carries the
// settings button and the balance there, so the bar shows neither on it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/service/ISceneLoader.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine
namespace engine::ui {
class Button;
class Selectable;
}  // namespace engine::ui
namespace skyrend::app {
class EnhancedViewToggledSignal;
class MenuChangedSignal;
class RequestActiveMenuSignal;
class TopBarInteractableToggledSignal;
struct MenuChangeData;
}  // namespace skyrend::app
namespace skyrend::online {
class PurchaseCompleteSignal;
}

namespace skyrend::ui {

class CurrencyView;
class MenuTopBarChat;

class MenuTopBar final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; each may be missing.
    engine::GameObject* _bar = nullptr;  // the elements' parent, hidden with navigation
    engine::ui::Button* _settingsHomeButton = nullptr;
    engine::GameObject* _settingsIcon = nullptr;
    engine::GameObject* _homeIcon = nullptr;
    engine::GameObject* _backButton = nullptr;
    engine::GameObject* _currencyViewCanvas = nullptr;  // holds the balance, "TopBar_Currency"
    CurrencyView* _currencyView = nullptr;
    MenuTopBarChat* _chat = nullptr;
    std::vector<engine::ui::Selectable*> _interactables;
    bool _homeHasOwnBar = true;

    // Injected; each may be missing.
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<app::EnhancedViewToggledSignal> EnhancedViewToggled;
    std::shared_ptr<app::TopBarInteractableToggledSignal> TopBarInteractableToggled;
    std::shared_ptr<online::PurchaseCompleteSignal> PurchaseComplete;  // the balance is read again
    // Whether a message box or a pop-up covers the screen (the gamepad's Y then does nothing).
    std::function<bool()> Covered;
    // The input the gamepad is read from; the UI system's when unset.
    const engine::InputSystem* Input = nullptr;

    vireo::ScreenId Screen() const { return _screen; }
    bool BarShown() const;
    bool SettingsHomeShown() const;
    bool BackShown() const;
    bool CurrencyShown() const;

    void OnMenuChanged(const app::MenuChangeData& change);
    // True shows the elements again (each as its own rule says); false hides them.
    void HideAll(bool show);
    void OnEnhanceViewToggled(bool enabled);
    void OnTopBarInteractableToggled(bool interactable);
    void OnSettingsHomePressed();
    void OnPurchaseComplete(bool success);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
    bool NorthPressedThisFrame() const;

    vireo::ScreenId _screen = vireo::ScreenId::Home;
    bool _hideNavigation = false;
    bool _menuShowsCurrency = false;
    std::int32_t _stackCount = 1;
    bool _listening = false;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
};

}  // namespace skyrend::ui
