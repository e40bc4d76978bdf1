#pragma once
// The keyboard-and-mouse device: rebindable keys become one step of input through the fire engine,
// the mouse becomes the aim angle and the reticle, Tab and Escape become the scoreboard and menu
// signals.
//
// The mouse moves a virtual cursor by the real pointer's motion since the last sample, so a reset
// (mouse sensitivity change, return from pause, device UI shown) snaps it back to the pointer. The
// angle handed out in a frame is the one of the direction computed the frame before.

#include <functional>
#include <optional>

#include "data/caches/ApplicationSignals.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Signal.h"
#include "input/FireEngine.h"
#include "input/GameplayUIState.h"
#include "input/InputDevice.h"
#include "input/KeyBindings.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine

namespace skyrend::input {

// The local pawn's reticle and ammo ring (the HUD draws it).
class IAimRing {
public:
    virtual ~IAimRing() = default;
    virtual void SetDesktopPosition(float x, float y) = 0;
    virtual void ShowAmmoIndicator(bool show) = 0;
    virtual void SetActive(bool active, bool forceUse) = 0;
    virtual void SetCrosshairVisibility(bool visible) = 0;
    virtual void SetColor(engine::Color color) = 0;
    virtual void SetCharge(bool primary, float fill) = 0;
    virtual void SetReloadCooldown(bool primary, float fill) = 0;
    virtual void SetAmmo(bool primary, float fill) = 0;
};

// A scene component's ring, forwarded to while the component lives (the device may outlive the HUD at
// scene teardown).
class AimRingLink final : public IAimRing {
public:
    // `ring` must be a scene component, or nullptr.
    explicit AimRingLink(IAimRing* ring) : _ring(ring) {}
    bool Alive() const { return _ring.Get() != nullptr; }
    void SetDesktopPosition(float x, float y) override;
    void ShowAmmoIndicator(bool show) override;
    void SetActive(bool active, bool forceUse) override;
    void SetCrosshairVisibility(bool visible) override;
    void SetColor(engine::Color color) override;
    void SetCharge(bool primary, float fill) override;
    void SetReloadCooldown(bool primary, float fill) override;
    void SetAmmo(bool primary, float fill) override;

private:
    engine::ObjectRef<IAimRing> _ring;
};

// (primary, fill 0..1): the weapon fills the reticle shows.
using WeaponFillSignal = zarvo::Signal<bool, float>;

// The two projections the reticle needs: the gameplay camera's and the UI camera's.
class IGameplayCameras {
public:
    virtual ~IGameplayCameras() = default;
    // World to screen pixels (origin bottom-left) through the gameplay camera.
    virtual engine::Vector3 WorldToScreen(engine::Vector3 world) const = 0;
    // Screen pixels to the UI camera's world space.
    virtual engine::Vector3 ScreenToUIWorld(engine::Vector3 screen) const = 0;
};

class ActivateScoreboardSignal : public zarvo::Signal<bool> {};
class MenuButtonPressedSignal : public zarvo::Signal<bool> {};
// The navigation bar tab to open (1: the in-game menu).
class ActivateNavbarButtonSignal : public zarvo::Signal<int> {};
class MouseSensitivityChangedSignal : public zarvo::Signal<float, float> {};

class DesktopInputDevice final : public IInputDevice {
public:
    // The reticle moves the pointer's motion times the sensitivity times this: the settings' default of
    // 10 follows the pointer.
    static constexpr float PointerMotionPerSensitivity = 0.1f;

    // Every pointer may be null; Initialize logs the missing aim ring, cameras and signals it needs.
    struct Services {
        FireEngine* Fire = nullptr;
        engine::InputSystem* Input = nullptr;
        zarvo::IZarvoLog* Logger = nullptr;
        const DesktopButtons* Buttons = nullptr;  // the user's bindings, read every step
        IGameplayCameras* Cameras = nullptr;
        MouseSensitivityChangedSignal* MouseSensitivityChanged = nullptr;
        data::ApplicationPausedSignal* ApplicationPaused = nullptr;
        ActivateScoreboardSignal* ActivateScoreboard = nullptr;
        MenuButtonPressedSignal* MenuButtonPressed = nullptr;
        ActivateNavbarButtonSignal* ActivateNavbarButton = nullptr;
        // The ring's fills: the charge, the reload cooldown and the ammo; each may be absent.
        WeaponFillSignal* WeaponChargeChanged = nullptr;
        WeaponFillSignal* WeaponCooldownChanged = nullptr;
        WeaponFillSignal* UpdateWeaponFill = nullptr;
        std::function<engine::Color()> CrosshairColor;  // the user's crosshair colour
        // The user's mouse sensitivity, read every frame; without it the reticle follows the pointer.
        std::function<float()> MouseSensitivity;
        bool IsTestAccount = false;  // test accounts keep a free cursor
    };

    DesktopInputDevice(IAimRing* aimRing, engine::GameObject* hud, Services services);
    ~DesktopInputDevice() override;
    DesktopInputDevice(const DesktopInputDevice&) = delete;
    DesktopInputDevice& operator=(const DesktopInputDevice&) = delete;

    void Initialize();
    void Dispose();

    void ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) override;
    float ProcessLocalPlayerAngle(bool canControlPawn) override;
    void ProcessNonPawnInput() override;
    void ShowDeviceUI(bool visible) override;

    void OnLocalPawnCreated(const online::IClientPawn* pawn) { _localPlayer = pawn; }
    void OnGameplayUIStateChanged(GameplayUIState state) { _gameplayUIState = state; }
    void OnCrosshairColorChanged(engine::Color color);
    void OnWeaponChargeChanged(bool primary, float fill);
    void OnWeaponCooldownChanged(bool primary, float fill);
    void OnUpdateWeaponFill(bool primary, float fill);
    void ResetMousePosition();

private:
    void OnMouseSensitivityChanged(float, float) { ResetMousePosition(); }
    void OnApplicationPaused(bool paused);
    void Listen(bool add);
    void ProcessMousePosition(engine::Vector2 pawnPosition);
    engine::Vector2 PointerPosition() const;

    IAimRing* _aimRing;
    engine::GameObject* _hud;
    Services _services;
    const online::IClientPawn* _localPlayer = nullptr;
    GameplayUIState _gameplayUIState = GameplayUIState::None;
    engine::Vector3 _localPlayerScreenPos{};
    engine::Vector3 _reticlePosition{};
    engine::Vector3 _mousePosition{};
    engine::Vector3 _previousMousePosition{};
    engine::Vector3 _direction{};
    bool _menuButtonEventFired = false;
    float _lastFireAngle = 0.0f;
    bool _subscribed = false;
};

}  // namespace skyrend::input
