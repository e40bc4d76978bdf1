/*
 * Builds the whole local input of a match from one Parts bundle and ties its life to the scene.
 * The installer binds the shared state, the signals and a provider; the provider completes the
 * bundle from the container, constructs GameplayInput and initializes it. Construction wires the
 * engines, the gamepad device, one default device (touch or desktop) and the controller together
 * by raw pointers into members and parts. Initialize then subscribes to signals and hands the
 * controller to the client service, and Dispose reverses this. The installer reaches the input
 * through a weak pointer for frame ticks, application pause and teardown.
 */
#include "input/GameplayInputInstaller.h"
#include "data/caches/ApplicationSignals.h"

#include "data/caches/UserSettingsData.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Providers.h"
#include "foundation/signals/SignalListening.h"

namespace skyrend::input {

namespace {

// The fire engine, the auto-aim and the touch device all get this same function as their clock, so
// times taken by one can be compared with another's. The touch events are ticked with unscaled
// time instead.
float ScaledNow() {
    return engine::Time::ScaledTime();
}
float ScaledDelta() {
    return engine::Time::DeltaTime();
}

}  // namespace

// The argument is moved from first, so everything after reads _parts; that requires _parts to be
// declared ahead of the members initialized from it. A missing State is replaced by a private
// container, so the controller has one to advance in either case.
GameplayInput::GameplayInput(Parts parts)
    : _parts(std::move(parts)),
      _touchControls(_parts.Touch),
      _state(_parts.State ? _parts.State : std::make_shared<InputStateContainer>()),
      _fire(ScaledNow),
      _aimView(_parts.Cameras.get()),
      _autoAim(_parts.AutoAimTargetUpdated, _parts.Service.get(), &_aimView, _parts.Logger.get(), ScaledNow,
               ScaledDelta) {
    zarvo::IZarvoLog* log = _parts.Logger.get();
    engine::InputSystem* in = _parts.Input;
    // Without an input system the action map, the gamepad reader and the touch events stay null.
    // The devices and the controller are still built, which is why Tick tests _gamepadInput and
    // _touch but not _gamepad or _controller.
    if (in != nullptr) {
        _actions = engine::CreateGameplayActionMap(*in);
        // Overrides that do not load leave the defaults; the map logs why.
        if (_parts.GamepadActionJson) _actions->LoadBindingOverridesFromJson(*_parts.GamepadActionJson);
        _gamepadInput = std::make_unique<GamepadInput>(*in, _actions.get(), _parts.Settings);
        _gamepadInput->SetDisableGamepadJetpackWithUp(_parts.DisableGamepadJetpackWithUp);
        _touch = std::make_unique<TouchEventService>(*in, engine::ui::EventSystem::Current(),
                                                     _gamepadInput.get(), _parts.UIInput.get());
    } else if (log != nullptr) {
        log->LogError("Gameplay input built without an input system: the controls read nothing");
    }

    // One AimState is shared: the controller writes each frame's look angle into it and the fire
    // engine holds the same object. A separate one for either would cut that connection.
    if (!_parts.Aim) _parts.Aim = std::make_shared<AimState>();
    _fire.SetAim(_parts.Aim.get());
    GamepadInputDevice::Services pad;
    pad.Gamepad = _gamepadInput.get();
    pad.Fire = &_fire;
    pad.AutoAim = &_autoAim;
    pad.Input = in;
    pad.Menus = _parts.Menus.get();
    pad.UIInput = _parts.UIInput.get();
    pad.MenuButtonPressed = _parts.MenuButtonPressed.get();
    pad.ActivateNavbar = _parts.ActivateNavbarButton.get();
    pad.AnimatedEmojiButtonPressed = _parts.AnimatedEmojiButtonPressed.get();
    // This is the starting value only; later changes reach the gamepad through OnAimAssistChanged.
    pad.AimAssist = _touchControls.AimAssist;
    IEmojiMenu* emojiMenu = _parts.Hud.EmojiMenu;
    // A scene component may go before the input does.
    if (emojiMenu != nullptr && dynamic_cast<const engine::Object*>(emojiMenu) != nullptr) {
        // The cast finds out whether the menu is an engine object. If so, the device gets a link
        // that answers hidden once the component is gone; a plain implementation is passed as it
        // is and must outlive the input. The link sits in a member because the device keeps a raw
        // pointer. The aim ring below is handled the same way.
        _emojiMenuLink = std::make_unique<EmojiMenuLink>(emojiMenu);
        emojiMenu = _emojiMenuLink.get();
    }
    _gamepad = std::make_unique<GamepadInputDevice>(_parts.Hud.GamepadHud, emojiMenu, pad);

    // Exactly one of _touchDevice and _desktop is created and the other stays null. The null
    // checks in the handlers below rely on this to skip the device that is not in use.
    if (_parts.UseTouch) {
        TouchInputDevice::Services touch;
        touch.Fire = &_fire;
        touch.AutoAim = &_autoAim;
        touch.Input = in;
        touch.Controls = &_touchControls;
        touch.Buttons = _parts.Hud.TouchButtons;
        touch.ActivateNavbar = _parts.ActivateNavbarButton.get();
        touch.Haptics = _parts.Haptics.get();
        touch.Settings = _parts.Settings;
        touch.Now = ScaledNow;
        touch.Logger = log;
        touch.Touches = _touch.get();
        touch.WeaponCooldownChanged = _parts.WeaponCooldownChanged.get();
        _touchDevice =
            std::make_unique<TouchInputDevice>(_parts.Hud.MoveStick, _parts.Hud.PrimaryStick,
                                               _parts.Hud.SecondaryStick, _parts.Hud.MobileHud, touch);
        // The saved setting goes in through the same handler that later changes use, so start and
        // change share one path.
        _touchDevice->OnAdaptiveControllerChanged(_parts.AdaptiveJoystick);
        _defaultDevice = _touchDevice.get();
    } else {
        DesktopInputDevice::Services desk;
        desk.Fire = &_fire;
        desk.Input = in;
        desk.Logger = log;
        desk.Buttons = &_parts.Buttons;
        desk.Cameras = _parts.Cameras.get();
        desk.MouseSensitivityChanged = _parts.MouseSensitivityChanged.get();
        desk.ApplicationPaused = _parts.ApplicationPaused.get();
        desk.ActivateScoreboard = _parts.ActivateScoreboard.get();
        desk.MenuButtonPressed = _parts.MenuButtonPressed.get();
        desk.ActivateNavbarButton = _parts.ActivateNavbarButton.get();
        desk.WeaponChargeChanged = _parts.WeaponChargeChanged.get();
        desk.WeaponCooldownChanged = _parts.WeaponCooldownChanged.get();
        desk.UpdateWeaponFill = _parts.UpdateWeaponFill.get();
        desk.MouseSensitivity = _parts.MouseSensitivity;
        IAimRing* ring = _parts.Hud.AimRing;
        // A scene component may go before the input does.
        if (ring != nullptr && dynamic_cast<const engine::Object*>(ring) != nullptr) {
            _aimRingLink = std::make_unique<AimRingLink>(ring);
            ring = _aimRingLink.get();
        }
        _desktop = std::make_unique<DesktopInputDevice>(ring, _parts.Hud.DesktopHud, desk);
        _defaultDevice = _desktop.get();
    }

    // Built after both devices because it takes references to them. It also shares their UIInput
    // and menu services, so device choice and control follow the same sources.
    GameplayInputController::Services control;
    control.Logger = log;
    control.MenuVisibility = _parts.Menus.get();
    control.Container = _state.get();
    control.UIInput = _parts.UIInput.get();
    control.Match = _parts.Service.get();
    control.Cursor = in;
    control.Aim = _parts.Aim.get();
    _controller = std::make_unique<GameplayInputController>(*_defaultDevice, *_gamepad, control);

    // The refill display runs its routines on the host, so without one it is left out and _ammo
    // stays null; the remaining input works without it.
    if (_parts.RoutineHost != nullptr) {
        _ammo = std::make_unique<AmmoChargeController>(
            *_parts.RoutineHost,
            AmmoChargeController::Signals{_parts.UpdateWeaponFill.get(), _parts.WeaponCooldownChanged.get(),
                                          _parts.LocalCarryingBombChanged.get()});
    } else if (log != nullptr) {
        log->LogError("Gameplay input built without a routine host: weapon refills are not shown");
    }
}

GameplayInput::~GameplayInput() {
    Dispose();
}

// Adding and removing go through the same list, so a signal entered here is released as well. No
// tokens are kept: removal builds an equal listener again from this object and the method.
void GameplayInput::Listen(bool add) {
    const auto listen = [add](const auto& signal, const auto& listener) {
        zarvo::SetListening(add, signal, listener);
    };
    using Self = GameplayInput;
    listen(_parts.LocalPawnCreated,
           online::LocalPawnCreatedSignal::ListenerType(this, &Self::OnLocalPawnCreated));
    listen(_parts.LocalPawnDestroyed,
           online::LocalPawnDestroyedSignal::ListenerType(this, &Self::OnLocalPawnDestroyed));
    listen(_parts.PauseStateChanged,
           online::PauseStateChangedSignal::ListenerType(this, &Self::OnPauseStateChanged));
    listen(_parts.PhaseChanged, GameplayUIPhaseSignal::ListenerType(this, &Self::OnPhase));
    listen(_parts.TouchDedicatedJetpackChanged,
           TouchDedicatedJetpackChangedSignal::ListenerType(this, &Self::OnTouchDedicatedJetpackChanged));
    listen(_parts.AimAssistChanged, AimAssistSignal::ListenerType(this, &Self::OnAimAssistChanged));
    listen(_parts.AdaptiveControllerChanged,
           AdaptiveControllerSignal::ListenerType(this, &Self::OnAdaptiveControllerChanged));
    listen(_parts.KeyBindingChanged, KeyBindingChangedSignal::ListenerType(this, &Self::OnKeyBindingChanged));
}

// The desktop device was given the address of these buttons, so the change is made in place and
// nothing is forwarded.
void GameplayInput::OnKeyBindingChanged(const std::string& actionName, const Key& key) {
    // The fixed keys and unknown names are refused (logged) by the bindings.
    _parts.Buttons.SetKey(actionName, key);
}

void GameplayInput::OnAdaptiveControllerChanged(const bool& adaptive) {
    if (_touchDevice) _touchDevice->OnAdaptiveControllerChanged(adaptive);
}

// The setting is held in several places: the shared touch controls, the touch device if there is
// one, and the gamepad's own auto-aim settings. All must be updated together or the devices would
// disagree.
void GameplayInput::OnAimAssistChanged(const bool& on) {
    _touchControls.AimAssist = on;
    if (_touchDevice) _touchDevice->OnAimAssistChanged(on);
    _gamepad->OnAimAssistChanged(on);
}

void GameplayInput::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // The controller starts in phase None and grants control only in Spawned or Ghosted, so with
    // no phase arriving the pawn stays uncontrolled even though the devices work.
    if (!_parts.PhaseChanged && _parts.Logger)
        _parts.Logger->LogError(
            "Gameplay input without the HUD's phase signal: the pilot is never controllable");
    if (_touchDevice && _parts.Logger) {
        // The touch sticks and aim assist follow the settings screens through these.
        if (!_parts.AdaptiveControllerChanged)
            _parts.Logger->LogError("AdaptiveControllerSignal is not injected!");
        if (!_parts.AimAssistChanged) _parts.Logger->LogError("AimAssistSignal is not injected!");
    }
    Listen(true);
    if (_desktop) _desktop->Initialize();
    _controller->Initialize();
    // The scene may come up after the local pawn did.
    if (_parts.Service) UsePawn(_parts.Service->LocalPawnFacade());
    // Comes last, so that the devices, the controller and the current pawn are in place before the
    // simulation can pull its first step.
    if (_parts.Service) _parts.Service->UseInputController(_controller.get());
}

// Runs from the installer's OnDestroy and again from the destructor; the flag makes the second
// call return at once. UsePawn(nullptr) must come before the ammo controller is reset, because it
// still tells that controller that the pawn is gone.
void GameplayInput::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    // The core first: nothing pulls a step from the devices being taken down.
    if (_parts.Service) _parts.Service->ReleaseInputController(_controller.get());
    Listen(false);
    UsePawn(nullptr);
    _controller->Dispose();
    if (_desktop) _desktop->Dispose();
    // Its refill routines run on the host, which may go right after.
    _ammo.reset();
}

// The order matters: the gamepad reader and the touch events are brought up to date first, then
// the gamepad device closes a leftover emoji menu, and only then does the controller ask the
// active device for this frame's angle.
void GameplayInput::Tick(float unscaledTime) {
    if (!_initialized) return;
    if (_gamepadInput) _gamepadInput->Tick();
    if (_touch) _touch->Tick(unscaledTime);
    _gamepad->Tick();
    _controller->Tick();
}

// The end of a touch may go unreported while the application is in the background, so a stick in
// use is released by hand; otherwise it could stay deflected after the return. Resuming needs no
// action.
void GameplayInput::OnApplicationPaused(bool paused) {
    if (!paused) return;
    for (Joystick* stick : {_parts.Hud.MoveStick, _parts.Hud.PrimaryStick, _parts.Hud.SecondaryStick}) {
        if (stick != nullptr && stick->InUse()) stick->ProcessTouchUp();
    }
}

// The desktop device learns the phase first, so it already has it when the controller's refresh
// calls its ShowDeviceUI.
void GameplayInput::OnGameplayUIStateChange(GameplayUIState state) {
    if (_desktop) _desktop->OnGameplayUIStateChanged(state);
    _controller->OnGameplayUIStateChange(state);
}

// The single path for a pawn that appears and, with null, for one that goes. The controller is
// told last because its refresh shows or hides the device UI, and by then the devices hold the
// same pawn. The ammo controller has separate calls for the two cases, so null is translated for
// it.
void GameplayInput::UsePawn(online::IClientPawn* pawn) {
    if (_desktop) _desktop->OnLocalPawnCreated(pawn);
    if (_touchDevice) _touchDevice->OnLocalPawnCreated(pawn);
    _gamepad->OnLocalPawnCreated(pawn);
    if (_ammo) {
        if (pawn != nullptr)
            _ammo->OnLocalPawnCreated(pawn);
        else
            _ammo->OnLocalPawnDestroyed();
    }
    _controller->OnLocalPlayerCreated(pawn);
}

void GameplayInput::OnLocalPawnCreated(online::IClientPawn* const& pawn) {
    UsePawn(pawn);
}

void GameplayInput::OnLocalPawnDestroyed() {
    // The pawn dies with its facade: nothing may keep it.
    UsePawn(nullptr);
}

void GameplayInput::OnPauseStateChanged(const game::ModePauseState& state) {
    _controller->OnPauseStateChanged(state);
}

namespace {

// Keeps the parts the installer already knows and looks up the others when Create runs, so a
// signal bound after this installer can still be found. The input is not owned here: _built is a
// weak pointer shared with the installer, and ownership leaves with the returned reference.
class GameplayInputProvider final : public zarvo::ProviderBase<GameplayInput, GameplayInput> {
public:
    using PhaseLookup = std::function<std::shared_ptr<GameplayUIPhaseSignal>(zarvo::IContainer&)>;
    using ChargeLookup = std::function<std::shared_ptr<WeaponFillSignal>(zarvo::IContainer&)>;
    GameplayInputProvider(zarvo::IContainer& container, GameplayInput::Parts parts, PhaseLookup phase,
                          ChargeLookup charge, std::shared_ptr<std::weak_ptr<GameplayInput>> built)
        : _container(&container),
          _parts(std::move(parts)),
          _phase(std::move(phase)),
          _charge(std::move(charge)),
          _built(std::move(built)) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        zarvo::IContainer& c = *_container;
        // Works on a copy, leaving the stored parts as the installer filled them.
        GameplayInput::Parts parts = _parts;
        parts.Logger = c.Get<zarvo::IZarvoLog>();
        parts.Service = c.Get<online::ISkyrendClientService>();
        // An input system assigned in the installer wins; otherwise the current UI system's is
        // used. If neither exists, it stays null and the constructor logs it. This must precede
        // the haptics below, which take parts.Input.
        if (parts.Input == nullptr) {
            if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) parts.Input = ui->Input();
        }
        parts.UIInput = c.Get<engine::ui::UIInputController>();
        parts.Cameras = c.Get<IGameplayCameras>();
        if (auto settings = c.Get<InputDeviceSettings>()) parts.Settings = *settings;
        if (auto user = c.Get<data::UserSettingsData>()) {
            // The haptics and mouse sensitivity lambdas hold the user settings and read them at
            // each call, so changes show at once. The other values in this block are copied as
            // starting values; aim assist, the adaptive stick and key bindings are later updated
            // through their signals.
            parts.Haptics = std::make_shared<GamepadHaptics>(
                parts.Input, [user] { return user->ControllerSetttings.Haptics; });
            const data::ControlsSettingData& controls = user->ControllerSetttings;
            parts.Touch.AimAssist = controls.AimAssist;
            parts.Touch.TouchDedicatedJetpack = controls.TouchDedicatedJetpack;
            parts.AdaptiveJoystick = controls.AdaptiveJoystick;
            parts.DisableGamepadJetpackWithUp = controls.DisableGamepadJetpackWithUp;
            parts.GamepadActionJson = controls.GamepadActionJson;
            parts.Buttons = DesktopButtons::FromSaved(controls.DesktopButtons);
            parts.MouseSensitivity = [user] { return user->ControllerSetttings.MouseSensitivity; };
        }
        parts.TouchDedicatedJetpackChanged = c.Get<TouchDedicatedJetpackChangedSignal>();
        parts.AimAssistChanged = c.Get<AimAssistSignal>();
        parts.AdaptiveControllerChanged = c.Get<AdaptiveControllerSignal>();
        parts.AutoAimTargetUpdated = c.Get<AutoAimTargetUpdatedSignal>();
        parts.LocalPawnCreated = c.Get<online::LocalPawnCreatedSignal>();
        parts.LocalPawnDestroyed = c.Get<online::LocalPawnDestroyedSignal>();
        parts.PauseStateChanged = c.Get<online::PauseStateChangedSignal>();
        parts.Menus = c.Get<IMenuVisibility>();
        parts.LocalCarryingBombChanged = c.Get<online::LocalCarryingBombChangedSignal>();
        // Either lookup may be empty, which leaves its signal null; for the phase, Initialize then
        // logs the lack.
        if (_phase) parts.PhaseChanged = _phase(c);
        if (_charge) parts.WeaponChargeChanged = _charge(c);
        // The HUD's reticle; the scene keeps it, the link held by the input notices when it goes.
        if (parts.Hud.AimRing == nullptr) {
            if (auto ring = c.Get<IAimRing>()) parts.Hud.AimRing = ring.get();
        }
        // The HUD's emoji ring, likewise the scene's.
        if (parts.Hud.EmojiMenu == nullptr) {
            if (auto ring = c.Get<IEmojiMenu>()) parts.Hud.EmojiMenu = ring.get();
        }
        parts.UpdateWeaponFill = c.Get<UpdateWeaponFillSignal>();
        parts.WeaponCooldownChanged = c.Get<WeaponCooldownChangedSignal>();
        parts.ActivateScoreboard = c.Get<ActivateScoreboardSignal>();
        parts.MenuButtonPressed = c.Get<MenuButtonPressedSignal>();
        parts.ActivateNavbarButton = c.Get<ActivateNavbarButtonSignal>();
        parts.MouseSensitivityChanged = c.Get<MouseSensitivityChangedSignal>();
        parts.KeyBindingChanged = c.Get<KeyBindingChangedSignal>();
        parts.ApplicationPaused = c.Get<data::ApplicationPausedSignal>();
        parts.AnimatedEmojiButtonPressed = c.Get<AnimatedEmojiButtonPressedSignal>();
        auto input = std::make_shared<GameplayInput>(std::move(parts));
        // Initialized before it is published in _built, so the installer's Update finds either
        // nothing or an input that is ready to tick.
        input->Initialize();
        *_built = input;
        return zarvo::ObjectRef::From<GameplayInput>(std::move(input));
    }

private:
    zarvo::IContainer* _container;
    GameplayInput::Parts _parts;
    PhaseLookup _phase;
    ChargeLookup _charge;
    std::shared_ptr<std::weak_ptr<GameplayInput>> _built;
};

// The input's touch events, shared with it.
class TouchServiceProvider final : public zarvo::ProviderBase<ITouchInputService, ITouchInputService> {
public:
    explicit TouchServiceProvider(zarvo::IContainer& container) : _container(&container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        // Asking the container for the input first makes the touch service depend on it, whichever
        // of the two is requested earlier. If there is no input or it has no touch service,
        // callers get a NoTouches object instead of null.
        std::shared_ptr<GameplayInput> input = _container->Get<GameplayInput>();
        if (!input || input->TouchService() == nullptr)
            return zarvo::ObjectRef::From<ITouchInputService>(std::make_shared<NoTouches>());
        // An aliasing pointer: it points at the touch service but shares ownership of the whole
        // GameplayInput, so the service cannot dangle while someone holds it. The input may
        // therefore outlive the scene's other references.
        return zarvo::ObjectRef::From<ITouchInputService>(
            std::shared_ptr<ITouchInputService>(input, input->TouchService()));
    }

private:
    zarvo::IContainer* _container;
};

}  // namespace

void GameplayInputInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindSelves<UpdateWeaponFillSignal, WeaponCooldownChangedSignal, ActivateScoreboardSignal,
                      MenuButtonPressedSignal, ActivateNavbarButtonSignal, MouseSensitivityChangedSignal,
                      KeyBindingChangedSignal, AnimatedEmojiButtonPressedSignal, AutoAimTargetUpdatedSignal>(
        container);
    // The same state and aim objects are bound in the container and put into the parts. Whoever
    // resolves them sees what the controller writes; with separate objects they would read values
    // that never change.
    auto state = std::make_shared<InputStateContainer>();
    container.Bind<InputStateContainer>().AsSingle(state);
    auto aim = std::make_shared<AimState>();
    container.Bind<AimState>().AsSingle(aim);
    GameplayInput::Parts parts;
    parts.State = std::move(state);
    parts.Aim = std::move(aim);
    parts.Input = Input;
    parts.UseTouch = engine::Platform::IsMobile();
    // The installer itself hosts the refill routines, so the input has to drop them before this
    // component goes, which OnDestroy takes care of.
    parts.RoutineHost = this;
    parts.Hud = Hud;
    // NonLazy because nothing needs to request the input for it to run: Update only ticks what the
    // provider has put into _built. The phase and charge lookups are copied here, so they must be
    // set before this method is called.
    container.Bind<GameplayInput>()
        .ToFactory<GameplayInput>(std::make_shared<GameplayInputProvider>(
            container, std::move(parts), _phaseSignal, _chargeSignal, _built))
        .NonLazy();
    container.Bind<ITouchInputService>().ToFactory<ITouchInputService>(
        std::make_shared<TouchServiceProvider>(container));
}

// The lock fails before the input is built and after its last owner has let go, and the frame is
// then skipped.
void GameplayInputInstaller::Update() {
    if (auto input = _built->lock()) input->Tick(engine::Time::UnscaledTime());
}

void GameplayInputInstaller::OnApplicationPause(bool paused) {
    if (auto input = _built->lock()) input->OnApplicationPaused(paused);
}

// Disposes explicitly instead of waiting for the last reference, since a holder of the touch
// service may keep the input alive. This takes the controller away from the client service and
// ends the refills before the base class tears down.
void GameplayInputInstaller::OnDestroy() {
    if (auto input = _built->lock()) input->Dispose();
    MonoInstaller::OnDestroy();
}

}  // namespace skyrend::input
