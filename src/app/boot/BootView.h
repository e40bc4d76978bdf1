#pragma once
// The boot screen: a progress bar with a title and a description label above it, and the login panel
// (guest and account buttons) shown in the bar's place while the player has to choose how to sign in.
// Its parts are the references its layout ("BootView", content/Ui) sets; the UI layer builds it.

#include <functional>
#include <string>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace skyrend::app {

// The busy spinner's anchor over a button.
struct SpinnerTarget {
    engine::GameObject* Anchor = nullptr;
};

class BootView : public zarvo::ZarvoBehaviour {
public:
    using BootButtonPressed = std::function<void()>;

    // Designer-set references; any may be missing.
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Slider* ProgressBar = nullptr;
    engine::GameObject* LoginPanel = nullptr;
    engine::GameObject* SliderPanel = nullptr;
    engine::ui::Button* GuestLoginButton = nullptr;
    engine::ui::Button* KestroLoginButton = nullptr;
    engine::GameObject* InputIcons = nullptr;
    SpinnerTarget GuestLoginSpinnerTarget;

    void UpdateProgress(const std::string& title, const std::string& description, float progress);
    // A text that is not empty hides the input icons.
    void UpdateDescription(const std::string& description);
    // Clamped to [0, 1].
    void UpdateProgress(float progress);
    // The login panel when enabled, the bar otherwise.
    void ToggleLoginPanel(bool enabled);
    bool IsLoginPanelShowing() const { return _isLoginPanelShowing; }

    // Raised by the buttons, only while someone listens.
    engine::Event<> GuestLoginPressed;
    engine::Event<> KestroLoginPressed;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isLoginPanelShowing = false;
    engine::EventToken _guestToken = 0;
    engine::EventToken _kestroToken = 0;
};

}  // namespace skyrend::app
