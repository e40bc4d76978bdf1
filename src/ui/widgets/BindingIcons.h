#pragma once
// Hints of which control performs an action. BindingIconUI shows the glyph of one action from the project's
// BindingIconAtlas, the gamepad's (in the icon style the user chose, or the connected pad's family) or the
// desktop's, and follows changes of the active input and of the icon setting. GamepadBindingText shows the
// localised name of the action bound to one gamepad control, and hides its root when nothing is bound
// there. The gameplay glyphs follow the user's rebinding: their path is the effective path of the
// gamepad action's first binding. Both are declared layout components (RegisterBindingIconComponents), for
// the HUD's layouts and the menus' alike.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/BindingIconAtlas.h"
#include "data/caches/UserSettingsData.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "input/KeyBindings.h"

namespace engine {
class GameObject;
class InputActionMap;
class InputSystem;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
class UIInputController;
}  // namespace engine::ui

namespace skyrend::ui {

class UiComponentRegistry;
class UiLayouts;

// Fired with the new style when the user changes the gamepad icon setting.
class GamePadIconSettingChangedSignal : public zarvo::Signal<data::GamePadIconSetting> {};

// The glyph style: the setting's, or for AutoDetect the connected pad's family (Xbox without a pad).
app::IconSet IconSetFor(data::GamePadIconSetting setting, bool playStationPadConnected);
// Whether the input's current gamepad is of the PlayStation family (false without an input or a pad).
bool PlayStationPadConnected(const engine::InputSystem* input);

// BindingIconUI as a layout component: its fields, the project's services, and set up once built with the
// user's saved gamepad bindings.
void RegisterBindingIconComponents(UiComponentRegistry& registry);

// The image enabled only with an icon, the label only with a text; each given what it shows.
void ShowBindingGlyph(engine::ui::Image* image, engine::ui::Text* text, const app::BindingGlyph& glyph);

class BindingIconUI final : public zarvo::ZarvoBehaviour {
public:
    ~BindingIconUI() override;

    // Designer data.
    engine::ui::Image* Image = nullptr;
    engine::ui::Text* Text = nullptr;
    std::vector<engine::GameObject*> AdditionalElementsToHide;
    bool ShowForGamepad = false;
    bool ShowForPC = false;
    bool AlwaysShowGamepadIcon = false;
    input::BindingIconAction Type = input::BindingIconAction::MenuAccept;

    // Injected; any may be missing.
    std::shared_ptr<data::UserSettingsData> UserSettingsData;
    std::shared_ptr<GamePadIconSettingChangedSignal> IconSettingChanged;
    std::shared_ptr<app::BindingIconAtlas> Atlas;
    engine::ui::UIInputController* InputController = nullptr;
    const engine::InputActionMap* GamepadActions = nullptr;
    // Whether the current gamepad is of the PlayStation family.
    std::function<bool()> PlayStationPadConnected;

    void Initialize();
    void Dispose();
    void Refresh();
    void OnIconSettingChanged(const data::GamePadIconSetting&) { RefreshIfShown(); }
    // Follows `controller`'s active input from now on, holding it while it does.
    void FollowInput(std::shared_ptr<engine::ui::UIInputController> controller);
    // The gamepad glyphs from the defaults with the user's saved overrides, in a map of its own.
    void UseSavedGamepadBindings(const engine::InputSystem& input);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void RefreshIfShown();
    void Show(const app::BindingGlyph& glyph);

    bool _isInitialized = false;
    engine::EventToken _inputToken = 0;
    std::unique_ptr<engine::InputActionMap> _savedGamepadActions;
    std::shared_ptr<engine::ui::UIInputController> _heldController;
};

// A menu's hint of the control that performs one of its gamepad actions (back, the tabs, the main action):
// the shared hint layout made under this node, its glyph set to the action.
class MenuHint final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* DefaultLayout = "MenuHint";

    // Designer data.
    input::BindingIconAction Action = input::BindingIconAction::MenuAccept;
    std::string Layout = DefaultLayout;
    bool Right = false;  // at the host's right edge instead of its left
    // The glyph made; none before linking or without the layout.
    BindingIconUI* Icon = nullptr;

    BindingIconUI* Place(UiLayouts& layouts);

protected:
    // A hint made by a layout of the project follows the active input of the open scenes' menus once
    // they are there (looked for each frame until found, only while the UI reads an input system).
    void Update() override;
};

class GamepadBindingText final : public zarvo::ZarvoBehaviour {
public:
    // Designer data.
    engine::GameObject* Root = nullptr;
    engine::ui::Text* Text = nullptr;
    std::string ButtonBinding;  // "<Gamepad>/buttonSouth"

    // Injected.
    std::shared_ptr<GamePadIconSettingChangedSignal> IconSettingChanged;
    const engine::InputActionMap* GamepadActions = nullptr;

    void Initialize();
    void Dispose();
    void Refresh();
    void OnIconSettingChanged(const data::GamePadIconSetting&) { Refresh(); }
};

}  // namespace skyrend::ui
