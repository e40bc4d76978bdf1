#pragma once
// A full screen of the "Menus" scene. The stack controller (MenuController) moves it in, out, into the
// background (still shown, not in view) and back, and the screen gets a hook at each step; derived screens
// override the hooks. A screen shows and hides its panel (its canvas when one is set, else its whole
// object) with the 3D objects registered to it, sets the menu background's trigger when it comes in, and
// answers back by asking the controller to pop unless it hides the navigation.
//
// The screens are content: each is a layout in content/Ui whose root carries the "MenuScreen" component.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/menu/IDisplayable.h"
#include "ui/menus/ScreenIds.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace skyrend::ui {

// The animated backdrop of the menus: a trigger by name; an empty name selects "Home".
class IMenuBackground {
public:
    virtual ~IMenuBackground() = default;
    virtual void SetTrigger(const std::string& triggerName) = 0;
};

class MenuView : public zarvo::ZarvoBehaviour, public hud::IDisplayable {
public:
    // Designer data (the layout's fields).
    ScreenId _id = ScreenId::Back;
    std::vector<engine::GameObject*> _registered3d;
    bool _hideNavigation = false;
    bool _showCurrency = false;
    bool _showPlayerAvatar = false;
    std::string _backgroundTrigger;
    engine::ui::Canvas* _canvas = nullptr;
    // Fires the menus' assets-loaded signal each time the screen becomes active (the screen that ends a
    // loading screen held for the menus).
    bool _announcesAssetsLoaded = false;

    // Injected; any may be missing.
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<app::MenuAssetsLoadedSignal> MenuAssetsLoadedSignal;
    IMenuBackground* MenuBackground = nullptr;

    ScreenId Id() const { return _id; }
    bool ShowPlayerAvatar() const { return _showPlayerAvatar; }
    bool HideNavigation() const { return _hideNavigation; }
    bool ShowCurrency() const { return _showCurrency; }
    bool Visible() const override { return _isVisible; }
    bool InView() const { return _inView; }
    bool InBackground() const { return _inBackground; }
    engine::ui::RectTransform* RectTransform() const { return _rectTransform; }

    // Shows the panel; screens hide only through ActivatePanel(false) and the transitions.
    void Display(bool display) override;
    virtual void ActivatePanel(bool isActive);
    // The screen the menus open on: shown from its wake (which a scene being loaded may hold back) rather
    // than hidden, so that it is drawn from the scene's first frame.
    void OpenOnWake();
    void UnregisterAll3dElements() { _registered3d.clear(); }
    void SetAllRegistered3DElementsActive(bool isActive);

    // The controller's steps; never overridden.
    void TransitionIn(const app::MenuChangeData& data);
    void TransitionOut(const app::MenuChangeData& data);
    void TransitionToBackground(const app::MenuChangeData& data);
    void TransitionFromBackground(const app::MenuChangeData& data);

    // Requests (Pop, Back) unless the screen hides the navigation.
    virtual void OnBackButtonPressed();

protected:
    void Awake() override;

    virtual void Initialize() {}
    virtual void OnMenuTransitionIn(const void* /*menuContext*/) {}
    virtual void OnMenuTransitionIn(const app::MenuChangeData& /*data*/) {}
    virtual void OnMenuTransitionOut() {}
    virtual void OnMenuTransitionToBackground() {}
    virtual void OnMenuTransitionFromBackground() {}
    virtual void OnMenuActive();
    virtual void OnMenuDeactivated() {}

private:
    engine::ui::RectTransform* _rectTransform = nullptr;
    std::optional<std::vector<bool>> _cached3dVisibility;
    bool _isVisible = false;
    bool _awake = false;
    bool _openOnWake = false;
    bool _inView = false;
    bool _inBackground = false;
};

}  // namespace skyrend::ui
