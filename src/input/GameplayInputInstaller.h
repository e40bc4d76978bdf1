#pragma once
// The gameplay scene's input: one GameplayInput (the input controller with its default and gamepad
// devices, the fire engine, the auto-aim with its world, the ammo refill, the touch events and the one
// input state) built with the scene container and wired to the match's signals. While it lives it is the
// client game service's input controller, so the core pulls the local pilot's steps from it; disposing it
// hands the core back no input.
//
// The default device is the keyboard-and-mouse one, or the touch one where the platform is a touch
// device. The local pawn arrives as a facade; the input reaches it only through the facade's input views.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/caches/ApplicationSignals.h"
#include "engine/input/InputActions.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Signal.h"
#include "input/AimState.h"
#include "input/AmmoChargeController.h"
#include "input/AutoAimEngine.h"
#include "input/ClientInputAdapters.h"
#include "input/DesktopInputDevice.h"
#include "input/FireEngine.h"
#include "input/GamepadInput.h"
#include "input/GamepadInputDevice.h"
#include "input/GameplayInputController.h"
#include "input/GameplayUIState.h"
#include "input/Haptics.h"
#include "input/InputDevice.h"
#include "input/KeyBindings.h"
#include "input/MenuVisibility.h"
#include "input/TouchEventService.h"
#include "input/TouchInputDevice.h"
#include "online/client/GameSignals.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace engine {
class GameObject;
class InputSystem;
class MonoBehaviour;
}  // namespace engine

namespace skyrend::input {

// The HUD's phase, as whatever signal announces it.
using GameplayUIPhaseSignal = zarvo::Signal<GameplayUIState>;

class GameplayInput final : public zarvo::IDisposable {
public:
    // Scene objects of the HUD the devices drive; each may be absent.
    struct HudObjects {
        // The desktop reticle; when absent, the IAimRing the scene container binds (the HUD's).
        IAimRing* AimRing = nullptr;
        engine::GameObject* DesktopHud = nullptr;
        engine::GameObject* GamepadHud = nullptr;
        IEmojiMenu* EmojiMenu = nullptr;
        Joystick* MoveStick = nullptr;
        Joystick* PrimaryStick = nullptr;
        Joystick* SecondaryStick = nullptr;
        engine::GameObject* MobileHud = nullptr;
        // The touch HUD's perk, dodge and jetpack buttons.
        TouchButtonEvents* TouchButtons = nullptr;
    };

    // Every pointer may be absent: a missing service or signal is logged by the part that needs it, or
    // skips its step.
    struct Parts {
        std::shared_ptr<zarvo::IZarvoLog> Logger;
        std::shared_ptr<online::ISkyrendClientService> Service;
        engine::InputSystem* Input = nullptr;
        std::shared_ptr<engine::ui::UIInputController> UIInput;
        std::shared_ptr<IGameplayCameras> Cameras;
        InputDeviceSettings Settings;
        DesktopButtons Buttons = DesktopButtons::Defaults();
        // The user's mouse sensitivity, read every frame by the desktop device; none follows the pointer.
        std::function<float()> MouseSensitivity;
        bool UseTouch = false;
        // The user's touch settings at start; aim assist and the dedicated jetpack then follow their
        // signals (aim assist reaches the gamepad too).
        TouchControls Touch;
        bool AdaptiveJoystick = true;
        bool DisableGamepadJetpackWithUp = false;
        // The user's saved gamepad binding overrides, applied to the gameplay action map when it is made.
        std::optional<std::string> GamepadActionJson;
        // The scene's one input state (the installer binds it); a private one when absent.
        std::shared_ptr<InputStateContainer> State;
        // The scene's one aim state (the installer binds it); a private one when absent.
        std::shared_ptr<AimState> Aim;
        // Runs the refill routines; must outlive the bundle's Dispose.
        engine::MonoBehaviour* RoutineHost = nullptr;

        // The match's signals the input hears.
        std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreated;
        std::shared_ptr<online::LocalPawnDestroyedSignal> LocalPawnDestroyed;
        std::shared_ptr<online::PauseStateChangedSignal> PauseStateChanged;
        // Whether a menu covers the match, with its event (the HUD's menu visibility controller).
        std::shared_ptr<IMenuVisibility> Menus;
        std::shared_ptr<GameplayUIPhaseSignal> PhaseChanged;
        // Fired by the refill when the local pawn's bomb carrying changes.
        std::shared_ptr<online::LocalCarryingBombChangedSignal> LocalCarryingBombChanged;
        // The input's own signals (the installer binds them).
        std::shared_ptr<UpdateWeaponFillSignal> UpdateWeaponFill;
        std::shared_ptr<WeaponCooldownChangedSignal> WeaponCooldownChanged;
        // The weapon charge the HUD measures (its signal is declared above this library).
        std::shared_ptr<WeaponFillSignal> WeaponChargeChanged;
        std::shared_ptr<ActivateScoreboardSignal> ActivateScoreboard;
        std::shared_ptr<MenuButtonPressedSignal> MenuButtonPressed;
        std::shared_ptr<ActivateNavbarButtonSignal> ActivateNavbarButton;
        std::shared_ptr<MouseSensitivityChangedSignal> MouseSensitivityChanged;
        // A rebinding of one desktop action (the installer binds it).
        std::shared_ptr<KeyBindingChangedSignal> KeyBindingChanged;
        std::shared_ptr<data::ApplicationPausedSignal> ApplicationPaused;
        std::shared_ptr<AnimatedEmojiButtonPressedSignal> AnimatedEmojiButtonPressed;
        std::shared_ptr<TouchDedicatedJetpackChangedSignal> TouchDedicatedJetpackChanged;
        std::shared_ptr<AimAssistSignal> AimAssistChanged;
        std::shared_ptr<AdaptiveControllerSignal> AdaptiveControllerChanged;
        // The auto-aim's lock target, for the pawn views' marker (the installer binds it).
        std::shared_ptr<AutoAimTargetUpdatedSignal> AutoAimTargetUpdated;
        // The touch device's pulses; none without it.
        std::shared_ptr<IHaptics> Haptics;

        HudObjects Hud;
    };

    explicit GameplayInput(Parts parts);
    ~GameplayInput() override;
    GameplayInput(const GameplayInput&) = delete;
    GameplayInput& operator=(const GameplayInput&) = delete;

    // Subscribes, initialises the devices and the controller, and hands the controller to the service.
    void Initialize();
    // Undoes Initialize; safe to call twice.
    void Dispose() override;
    // Once per rendered frame (unscaled seconds): gamepad, touches, the UI selection's devices, the aim.
    void Tick(float unscaledTime);

    void OnGameplayUIStateChange(GameplayUIState state);
    // A pause lets go of every stick a finger holds: the finger's release may never be seen.
    void OnApplicationPaused(bool paused);

    GameplayInputController& Controller() { return *_controller; }
    InputStateContainer& Container() { return *_state; }
    const AimState& Aim() const { return *_parts.Aim; }
    IInputDevice& DefaultDevice() { return *_defaultDevice; }
    ITouchInputService* TouchService() { return _touch.get(); }
    GamepadInput* Gamepad() { return _gamepadInput.get(); }
    const GamepadInput* Gamepad() const { return _gamepadInput.get(); }
    const TouchControls& Touch() const { return _touchControls; }
    const GamepadInputDevice& GamepadDevice() const { return *_gamepad; }
    const InputDeviceSettings& Settings() const { return _parts.Settings; }
    // The desktop bindings the keyboard-and-mouse device reads every step.
    const DesktopButtons& Buttons() const { return _parts.Buttons; }

private:
    void OnLocalPawnCreated(online::IClientPawn* const& pawn);
    void OnLocalPawnDestroyed();
    void OnPauseStateChanged(const game::ModePauseState& state);
    void OnPhase(const GameplayUIState& state) { OnGameplayUIStateChange(state); }
    void OnTouchDedicatedJetpackChanged(const bool& isOn) { _touchControls.TouchDedicatedJetpack = isOn; }
    void OnAimAssistChanged(const bool& on);
    void OnAdaptiveControllerChanged(const bool& adaptive);
    void OnKeyBindingChanged(const std::string& actionName, const Key& key);
    void UsePawn(online::IClientPawn* pawn);
    void Listen(bool add);

    Parts _parts;
    TouchControls _touchControls;
    std::shared_ptr<InputStateContainer> _state;
    FireEngine _fire;
    GameplayCamerasViewport _aimView;
    AutoAimEngine _autoAim;
    std::unique_ptr<engine::InputActionMap> _actions;
    std::unique_ptr<GamepadInput> _gamepadInput;
    std::unique_ptr<TouchEventService> _touch;
    std::unique_ptr<EmojiMenuLink> _emojiMenuLink;
    std::unique_ptr<GamepadInputDevice> _gamepad;
    std::unique_ptr<AimRingLink> _aimRingLink;
    std::unique_ptr<DesktopInputDevice> _desktop;
    std::unique_ptr<TouchInputDevice> _touchDevice;
    IInputDevice* _defaultDevice = nullptr;
    std::unique_ptr<GameplayInputController> _controller;
    std::unique_ptr<AmmoChargeController> _ammo;
    bool _initialized = false;
};

class GameplayInputInstaller final : public zarvo::MonoInstaller {
public:
    // Designer values; absent ones are left out. Without `Input` the UI system's input is used.
    engine::InputSystem* Input = nullptr;
    GameplayInput::HudObjects Hud;

    // The signal that announces the HUD's phase, resolved from the container when the input is built
    // (the HUD declares it above this library): e.g. UsePhaseSignal<hud::GameplayUIStateChangeSignal>().
    template <class PhaseSignal>
    void UsePhaseSignal() {
        _phaseSignal = [](zarvo::IContainer& c) -> std::shared_ptr<GameplayUIPhaseSignal> {
            return c.Get<PhaseSignal>();
        };
    }

    // The weapon-charge signal the desktop reticle shows, resolved like the phase signal:
    // e.g. UseWeaponChargeSignal<presentation::WeaponChargeChangedSignal>().
    template <class ChargeSignal>
    void UseWeaponChargeSignal() {
        _chargeSignal = [](zarvo::IContainer& c) -> std::shared_ptr<WeaponFillSignal> {
            return c.Get<ChargeSignal>();
        };
    }

    // Binds the input's signals, the scene's InputStateContainer and one GameplayInput, built and
    // initialised with the container (non-lazy), and its touch events as the scene's ITouchInputService.
    void InstallBindings(zarvo::IContainer& container) override;
    // Drives the input once per rendered frame.
    void Update() override;
    void OnApplicationPause(bool paused) override;

protected:
    // The input stops being the service's controller before this component (its routine host) goes.
    void OnDestroy() override;

private:
    std::function<std::shared_ptr<GameplayUIPhaseSignal>(zarvo::IContainer&)> _phaseSignal;
    std::function<std::shared_ptr<WeaponFillSignal>(zarvo::IContainer&)> _chargeSignal;
    // Shared with the provider, which may outlive this component inside the container.
    std::shared_ptr<std::weak_ptr<GameplayInput>> _built = std::make_shared<std::weak_ptr<GameplayInput>>();
};

}  // namespace skyrend::input
