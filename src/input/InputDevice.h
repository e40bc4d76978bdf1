#pragma once
// The contract every gameplay input device fills, the one place the local input lives between
// simulation steps, and the device tunables.

#include <cstdint>
#include <memory>

#include "game/entities/PlayerInputState.h"

namespace skyrend::input {

struct DesktopButtons;

// Device angles are degrees clockwise from straight up (up 0, right 90, down 180, left 270).
class IInputDevice {
public:
    virtual ~IInputDevice() = default;
    // One simulation step: writes the fields it owns into `state`, leaving the others as they were.
    virtual void ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) = 0;
    // Once per rendered frame: the current aim angle.
    virtual float ProcessLocalPlayerAngle(bool canControlPawn) = 0;
    // Once per rendered frame: input that does not drive the pawn (menu keys).
    virtual void ProcessNonPawnInput() = 0;
    virtual void ShowDeviceUI(bool visible) = 0;
};

// One per gameplay scene. Every field keeps its value until a device writes it again; IsSecondary
// is the weapon selection and must persist across steps.
struct InputStateContainer {
    game::PlayerInputState State;
    // The steps whose state began a perk press (UsePerk after a step without it), so that a reader once
    // per rendered frame sees a press the steps of one frame began and ended.
    std::uint32_t PerkPresses = 0;
};

// The input tunables asset (input/InputDeviceSettings.h reads the project's). Stick units: deflection over
// the stick's full range, 1 = full.
struct InputDeviceSettings {
    // The desktop bindings a new user starts with, copied into the user settings; none in a new asset.
    std::shared_ptr<const input::DesktopButtons> DesktopButtons;
    float JoystickMovementDeadzone = 0.4f;
    float JoystickJetpackDeadzone = 0.4f;
    float JoystickPrimaryFireDeadzone = 0.4f;
    float JoystickSecondaryFireDeadzone = 0.4f;
    float DodgeInterval = 0.2f;  // seconds: double-tap window of the touch dodge
};

}  // namespace skyrend::input
