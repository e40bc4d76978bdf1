#pragma once
// Doubles of the input suite: a local pawn with settable state, a scripted game clock and a device
// that records what the controller asks of it.

#include <optional>
#include <string>
#include <vector>

#include "input/InputDevice.h"
#include "input/InputPawn.h"
#include "input/MenuVisibility.h"

namespace skyrend::input::test {

struct FakePawn final : IInputPawn {
    bool Alive = true;
    bool Ghosted = false;
    bool Zombie = false;
    bool CarryingBomb = false;
    bool Dodgeable = true;
    std::optional<InputWeapon> Primary = InputWeapon{0.0f, 5};
    std::optional<InputWeapon> Secondary = InputWeapon{0.0f, 1};
    std::optional<InputWeapon> Bomb = InputWeapon{0.0f, 1};
    std::optional<bool> HasAmmo = true;
    bool PrimaryOneShot = false;
    engine::Vector2 At{};
    float Offset = 0.0f;
    bool Aiming = false;
    std::vector<float> LookAngles;
    std::vector<float> JoystickAngles;

    bool IsAlive() const override { return Alive; }
    bool IsGhosted() const override { return Ghosted; }
    bool IsZombie() const override { return Zombie; }
    bool IsCarryingBomb() const override { return CarryingBomb; }
    bool CanDodge() const override { return Dodgeable; }
    std::optional<InputWeapon> PrimaryWeapon() const override { return Primary; }
    std::optional<InputWeapon> SecondaryWeapon() const override { return Secondary; }
    std::optional<InputWeapon> BombWeapon() const override { return Bomb; }
    std::optional<bool> CurrentWeaponHasAmmo() const override { return HasAmmo; }
    bool PrimaryContextIsOneShot() const override { return PrimaryOneShot; }
    float LookAngle() const override { return LookAngles.empty() ? 90.0f : LookAngles.back(); }
    engine::Vector2 Position() const override { return At; }
    float WeaponOffset() const override { return Offset; }
    bool IsAiming() const override { return Aiming; }
    void SetIsAiming(bool aiming) override { Aiming = aiming; }
    void SetInputJoystickAngle(float degrees) override { JoystickAngles.push_back(degrees); }
    void SetLookAngle(float degrees) override { LookAngles.push_back(degrees); }
};

// Records the controller's calls; each step it writes MoveUp = control and counts steps in Angle.
struct RecordingDevice final : IInputDevice {
    std::string Name;
    std::vector<std::string>* Calls = nullptr;
    float AngleToReport = 0.0f;
    std::optional<bool> UiVisible;
    std::vector<bool> ControlSeen;

    RecordingDevice(std::string name, std::vector<std::string>& calls)
        : Name(std::move(name)), Calls(&calls) {}

    void ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) override {
        ControlSeen.push_back(canControlPawn);
        state.MoveUp = canControlPawn;
        state.Angle += 1.0f;
    }
    float ProcessLocalPlayerAngle(bool) override {
        Calls->push_back(Name + ":angle");
        return AngleToReport;
    }
    void ProcessNonPawnInput() override { Calls->push_back(Name + ":nonpawn"); }
    void ShowDeviceUI(bool visible) override {
        UiVisible = visible;
        Calls->push_back(Name + (visible ? ":show" : ":hide"));
    }
};

// Menus as the HUD's visibility controller reports them: a menu is shown or hidden, then announced.
struct FakeMenus final : IMenuVisibility {
    bool Open = false;
    bool IsAnyMenuOpen() const override { return Open; }
    void Show(MenuType type, bool visible) {
        Open = visible;
        MenuVisibilityEvent.Raise(MenuVisibilityInfo{type, visible});
    }
};

}  // namespace skyrend::input::test
