/*
 * Keeps a screen's visibility and its place in the navigation apart: a panel can be open while its
 * screen is not in view, as happens in the background state. The controller drives the
 * transitions, which call the hooks in a set order around ActivatePanel. Back presses leave here
 * as pop requests and return through the controller.
 */
#include "ui/menus/MenuView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::ui {

void MenuView::Awake() {
    ZarvoBehaviour::Awake();
    _rectTransform = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (_rectTransform == nullptr)
        LogError("Add a rect transform to this object! GameObject: {0}", GetGameObject().GetName());
    _awake = true;
    // Applies the starting visibility before Initialize runs.
    ActivatePanel(_openOnWake);
    Initialize();
}

void MenuView::OpenOnWake() {
    _openOnWake = true;
    // Before the wake only the wish is stored, and Awake carries it out; afterwards the panel
    // opens at once.
    if (_awake) ActivatePanel(true);
}

void MenuView::Display(bool /*display*/) {
    ActivatePanel(true);
}

void MenuView::ActivatePanel(bool isActive) {
    // With a canvas only its drawing is switched and the object stays active; without one the
    // whole object is switched.
    if (engine::IsAlive(_canvas))
        _canvas->SetEnabled(isActive);
    else
        GetGameObject().SetActive(isActive);
    // The first call records which 3D objects are on before any of them is hidden. Objects that
    // start as on, off are both switched off with the panel and come back as on, off.
    if (!_cached3dVisibility) {
        std::vector<bool> cached;
        cached.reserve(_registered3d.size());
        for (engine::GameObject* object : _registered3d)
            cached.push_back(engine::IsAlive(object) && object->ActiveSelf());
        _cached3dVisibility = std::move(cached);
    }
    if (isActive) {
        const std::size_t count = std::min(_cached3dVisibility->size(), _registered3d.size());
        for (std::size_t i = 0; i < count; ++i)
            if (engine::IsAlive(_registered3d[i])) _registered3d[i]->SetActive((*_cached3dVisibility)[i]);
    } else {
        SetAllRegistered3DElementsActive(false);
    }
    _isVisible = isActive;
}

void MenuView::SetAllRegistered3DElementsActive(bool isActive) {
    for (engine::GameObject* object : _registered3d)
        if (engine::IsAlive(object)) object->SetActive(isActive);
}

void MenuView::TransitionIn(const app::MenuChangeData& data) {
    // The panel was never closed, so this path skips the activation, the background trigger and
    // OnMenuActive.
    if (_inBackground) {
        OnMenuTransitionFromBackground();
        _inView = true;
        _inBackground = false;
        return;
    }
    if (!_isVisible) ActivatePanel(true);
    _inView = true;
    OnMenuTransitionIn(data);
    OnMenuTransitionIn(data.Context);
    if (MenuBackground != nullptr) MenuBackground->SetTrigger(_backgroundTrigger);
    OnMenuActive();
}

void MenuView::TransitionOut(const app::MenuChangeData& /*data*/) {
    // The hook runs while the panel is still open; OnMenuDeactivated follows once it is closed.
    OnMenuTransitionOut();
    ActivatePanel(false);
    _inView = false;
    _inBackground = false;
    OnMenuDeactivated();
}

void MenuView::TransitionToBackground(const app::MenuChangeData& /*data*/) {
    OnMenuTransitionToBackground();
    _inView = false;
    _inBackground = true;
}

void MenuView::TransitionFromBackground(const app::MenuChangeData& /*data*/) {
    OnMenuTransitionFromBackground();
    _inView = true;
    _inBackground = false;
}

void MenuView::OnBackButtonPressed() {
    // A screen that hides the navigation ignores back presses as well.
    if (_hideNavigation || !RequestActiveMenuSignal) return;
    RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
}

void MenuView::OnMenuActive() {
    if (_announcesAssetsLoaded && MenuAssetsLoadedSignal) MenuAssetsLoadedSignal->Fire();
}

}  // namespace skyrend::ui
