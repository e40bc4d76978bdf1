#pragma once
// The touch device: a move stick and two fire sticks (plus perk, dodge and jetpack buttons) become
// one step of input through the fire engine, and the fire sticks with the auto-aim engine become
// the aim. With aim assist a primary press fires toward the lock without pulling the stick (after a
// 0.15 s hold, or for one step on a short tap); without it the stick must reach its rim to fire.

#include <limits>
#include <optional>

#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "foundation/signals/Signal.h"
#include "input/AmmoChargeController.h"
#include "input/AutoAimEngine.h"
#include "input/DesktopInputDevice.h"
#include "input/FireEngine.h"
#include "input/Haptics.h"
#include "input/InputDevice.h"
#include "input/InputSettingsSignals.h"
#include "input/Joystick.h"
#include "input/TouchEventService.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::input {

// The user's touch settings, read every step.
struct TouchControls {
    bool AimAssist = true;
    bool TouchDedicatedJetpack = false;
};

// The settings screens announce the dedicated touch jetpack button switched on or off.
class TouchDedicatedJetpackChangedSignal : public zarvo::Signal<bool> {};

// The touch HUD as the touch device drives it: its perk, dodge and dedicated-jetpack buttons as heard
// (the perk and dodge on a press, the jetpack while held), and the whole set shown or hidden with the
// device's UI.
class TouchButtonEvents {
public:
    virtual ~TouchButtonEvents() = default;
    virtual void SetActive(bool visible) = 0;
    // Shows the primary or the secondary weapon's gauge pressed while a finger is on its fire stick.
    virtual void SetWeaponGaugePressed(bool primary, bool pressed) = 0;
    engine::Event<> PerkPressed;
    engine::Event<> DodgePressed;
    engine::Event<> JetpackPressed;
    engine::Event<> JetpackReleased;
};

class TouchInputDevice final : public IInputDevice {
public:
    static constexpr float DeadzoneAutoFireDelay = 0.15f;
    static constexpr float FireCancelDeadzoneDelay = 0.2f;
    // The move and aim titles fade in when the pilot leaves its spawn ghosting, this many times per run.
    static constexpr int MaxHelpShowTimes = 3;
    // How many times they were offered this run, by every device.
    static inline int ShowHelpText = 0;

    struct Services {
        FireEngine* Fire = nullptr;
        AutoAimEngine* AutoAim = nullptr;
        engine::InputSystem* Input = nullptr;  // Escape opens the menu
        const TouchControls* Controls = nullptr;
        // The touch HUD; a scene component may go before the device does.
        TouchButtonEvents* Buttons = nullptr;
        ActivateNavbarButtonSignal* ActivateNavbar = nullptr;
        // A light pulse when a pulled fire stick comes back to its centre.
        IHaptics* Haptics = nullptr;
        InputDeviceSettings Settings;
        FireEngine::Clock Now;  // seconds of scaled game time
        zarvo::IZarvoLog* Logger = nullptr;
        // The scene's touch events.
        const ITouchInputService* Touches = nullptr;
        // While the secondary weapon recharges its stick shows no backing.
        WeaponCooldownChangedSignal* WeaponCooldownChanged = nullptr;
    };

    // The three sticks come from the touch HUD; each may be null. They must outlive the device.
    TouchInputDevice(Joystick* moveStick, Joystick* primaryStick, Joystick* secondaryStick,
                     engine::GameObject* mobileHud, Services services);
    ~TouchInputDevice() override;
    TouchInputDevice(const TouchInputDevice&) = delete;
    TouchInputDevice& operator=(const TouchInputDevice&) = delete;

    void ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) override;
    float ProcessLocalPlayerAngle(bool canControlPawn) override;
    void ProcessNonPawnInput() override;
    void ShowDeviceUI(bool visible) override;

    void OnLocalPawnCreated(const online::IClientPawn* pawn);
    void OnAimAssistChanged(bool on) { _autoAimSettings.UseAutoAim = on; }
    void OnAdaptiveControllerChanged(bool adaptive);
    void OnDodgePressed() { _dodgePressed = true; }
    void OnPerkPressed() { _perkPressed = true; }
    void OnDedicatedJetpackPressed() { _dedicatedJetpackPressed = true; }
    void OnDedicatedJetpackReleased() { _dedicatedJetpackPressed = false; }
    void OnWeaponCooldownChanged(const bool& isPrimary, const float& progress);

private:
    struct Subscription {
        Joystick* Stick;
        engine::EventToken Down;
        engine::EventToken Changed;
        engine::EventToken Up;
    };
    struct ButtonSubscription {
        TouchButtonEvents* Events;
        // Set when the buttons are a scene component: its events go with it.
        std::optional<engine::ObjectRef<engine::Object>> Scene;
        engine::EventToken Perk, Dodge, JetpackDown, JetpackUp;
    };

    static bool IsCancelled(const Joystick* stick, bool leftDeadzone, bool aimAssist);
    static bool InDeadZone(const Joystick* stick) { return stick != nullptr && stick->InDeadZone(); }
    float CalculateAngle(bool moveLeft, bool moveRight);
    float Now() const { return _services.Now ? _services.Now() : 0.0f; }
    void OnMoveJoystickPress();
    void OnPrimaryJoystickPress();
    void HideTitles();
    void OnLocalPlayerGhostStateChange(bool isGhosted);
    void LogError(const char* message) const;
    // The touch HUD while it lives.
    TouchButtonEvents* LiveButtons() const;
    void OnPrimaryJoystickChanged(engine::Vector3 value);
    void OnPrimaryJoystickReleased();
    void OnSecondaryFireJoystickPress();
    void OnSecondaryFireJoystickChanged(engine::Vector3 value);
    void OnSecondaryFireJoystickReleased();
    void SetGaugePressed(bool primary, bool pressed) const;

    Joystick* _moveJoystick;
    Joystick* _primaryJoystick;
    Joystick* _secondaryJoystick;
    engine::GameObject* _mobileHud;
    Services _services;
    std::optional<engine::EventToken> _moveDown;
    std::optional<Subscription> _primary;
    std::optional<Subscription> _secondary;
    std::optional<ButtonSubscription> _buttons;
    const online::IClientPawn* _localPlayer = nullptr;
    bool _localPlayerGhosted = false;
    bool _firePrimaryPressed = false;
    bool _fireSecondaryPressed = false;
    bool _dodgePressed = false;
    bool _perkPressed = false;
    bool _dedicatedJetpackPressed = false;
    bool _primaryLeftDeadzone = false;
    bool _secondaryLeftDeadzone = false;
    bool _primaryEnteredFirezone = false;
    bool _primaryPrevInDeadzone = false;
    bool _secondaryPrevInDeadzone = false;
    bool _primaryFiringFromDeadzone = false;
    float _enteredPrimaryDeadzoneTime = std::numeric_limits<float>::max();
    bool _primaryPrevPressed = false;
    engine::Vector3 _fireJoystickValue{};
    float _lastFireAngle = 0.0f;
    AutoAimSettings _autoAimSettings;
    bool _dodgeEligible = false;
    float _moveInputTime = -std::numeric_limits<float>::max();
    bool _isSecondaryJoystickHiddenByBombCancel = false;
};

}  // namespace skyrend::input
