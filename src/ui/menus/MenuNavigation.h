#pragma once
// The menus' navigation buttons, each on an engine Button of a layout: MenusNavButton opens its screen
// (the social screen with its tab chosen automatically) and shows an alert badge and a highlight;
// MenusBackButton raises the on-screen back press (BackButtonPressedSignal) for the stack controller.

#include <memory>
#include <optional>
#include <string>

#include "app/scenes/SceneSignals.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/ScreenIds.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

// The social screen's tab value that lets the screen choose.
inline constexpr int SocialMenuTabChooseAutomatically = 9;

// Listens to the press of the Button on its object (built before it) from its wake to its destruction.
class MenuButtonPress : public zarvo::ZarvoBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnPressed() = 0;

private:
    engine::ui::Button* _button = nullptr;
    std::optional<engine::EventToken> _token;
};

class MenusNavButton final : public MenuButtonPress {
public:
    ScreenId _menu = ScreenId::Home;
    engine::GameObject* _alertBadge = nullptr;
    engine::ui::Text* _alertCountText = nullptr;
    engine::Animator* _buttonAnimator = nullptr;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;  // injected

    void PopulateAlertsBadge(int alerts);
    void PopulateAlertsBadge(bool isActive, const std::string& text);
    void PopulateAlertsBadge(bool alerts);
    void SetHighlighted(bool highlighted);
    // A navigation button keeps its look when the selection moves on.
    void Deselect() {}

    // Social carries this as its context.
    static const int* SocialContext();

protected:
    void OnPressed() override;

private:
    bool BadgeParts() const;
};

class MenusBackButton final : public MenuButtonPress {
public:
    std::shared_ptr<app::BackButtonPressedSignal> BackButtonPressedSignal;  // injected

protected:
    void OnPressed() override {
        if (BackButtonPressedSignal) BackButtonPressedSignal->Fire();
    }
};

}  // namespace skyrend::ui
