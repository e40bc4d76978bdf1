#pragma once
// The gamepad device: triggers, sticks and buttons become one step of input through the fire engine
// (one-shot weapons fire while the trigger is held), the right stick and the auto-aim engine give the
// aim, and the select / start / d-pad buttons drive the scoreboard, the menu and the emoji menu.

#include "engine/ObjectRef.h"
#include "foundation/signals/Signal.h"
#include "input/AutoAimEngine.h"
#include "input/DesktopInputDevice.h"
#include "input/FireEngine.h"
#include "input/GamepadInput.h"
#include "input/GameplayInputController.h"
#include "input/InputDevice.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine

namespace skyrend::input {

// The radial emoji chooser of the gamepad HUD.
class IEmojiMenu {
public:
    virtual ~IEmojiMenu() = default;
    virtual bool IsVisible() const = 0;
    virtual bool HasSelection() const = 0;
    virtual int SelectedEmojiNumber() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

// Forwards to an emoji menu that is a scene component, and answers hidden with nothing selected once the
// component has gone.
class EmojiMenuLink final : public IEmojiMenu {
public:
    explicit EmojiMenuLink(IEmojiMenu* menu) : _menu(menu) {}
    bool IsVisible() const override {
        const IEmojiMenu* menu = _menu.Get();
        return menu != nullptr && menu->IsVisible();
    }
    bool HasSelection() const override {
        const IEmojiMenu* menu = _menu.Get();
        return menu != nullptr && menu->HasSelection();
    }
    int SelectedEmojiNumber() const override {
        const IEmojiMenu* menu = _menu.Get();
        return menu != nullptr ? menu->SelectedEmojiNumber() : 0;
    }
    void SetVisible(bool visible) override {
        if (IEmojiMenu* menu = _menu.Get()) menu->SetVisible(visible);
    }

private:
    engine::ObjectRef<IEmojiMenu> _menu;
};

class AnimatedEmojiButtonPressedSignal : public zarvo::Signal<int> {};

class GamepadInputDevice final : public IInputDevice {
public:
    struct Services {
        GamepadInput* Gamepad = nullptr;
        FireEngine* Fire = nullptr;
        AutoAimEngine* AutoAim = nullptr;
        engine::InputSystem* Input = nullptr;  // the cursor and the B button
        IMenuVisibility* Menus = nullptr;
        engine::ui::UIInputController* UIInput = nullptr;
        MenuButtonPressedSignal* MenuButtonPressed = nullptr;
        ActivateNavbarButtonSignal* ActivateNavbar = nullptr;
        AnimatedEmojiButtonPressedSignal* AnimatedEmojiButtonPressed = nullptr;
        bool AimAssist = false;  // the user's setting at start
    };

    GamepadInputDevice(engine::GameObject* hud, IEmojiMenu* emojiMenu, Services services);

    void ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) override;
    float ProcessLocalPlayerAngle(bool canControlPawn) override;
    void ProcessNonPawnInput() override;
    void ShowDeviceUI(bool visible) override;

    // Per frame: an emoji menu left open when another input took over closes.
    void Tick();

    // The local pawn as the fire engine and as the aim see it (the same facade).
    void OnLocalPawnCreated(const online::IClientPawn* pawn);
    void OnGameOver();
    void OnAimAssistChanged(bool on) { _autoAimSettings.UseAutoAim = on; }
    const AutoAimSettings& AutoAim() const { return _autoAimSettings; }

private:
    float CalculateGetAngle(bool moveLeft, bool moveRight);
    bool EmojiMenuVisible() const { return _emojiMenu != nullptr && _emojiMenu->IsVisible(); }

    engine::GameObject* _hud;
    IEmojiMenu* _emojiMenu;
    Services _services;
    const online::IClientPawn* _localPlayer = nullptr;
    float _lastFireAngle = 0.0f;
    bool _menuButtonEventFired = false;
    AutoAimSettings _autoAimSettings;
};

}  // namespace skyrend::input
