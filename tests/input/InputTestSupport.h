#pragma once
// Doubles of the input suite: the shared fake pawn, a scripted game clock and a device that records what
// the controller asks of it.

#include <optional>
#include <string>
#include <vector>

#include "input/InputDevice.h"
#include "input/MenuVisibility.h"
#include "support/online/FakeClientPawn.h"

namespace skyrend::input::test {

// The local pawn: the shared fake of the client's pawn model.
using FakePawn = online::test::FakeClientPawn;

// Records the controller's calls; each step it writes MoveUp = control and counts steps in Angle.
struct RecordingDevice final : IInputDevice {
    std::string Name;
    std::vector<std::string>* Calls = nullptr;
    float AngleToReport = 0.0f;
    std::optional<bool> UiVisible;
    std::vector<bool> ControlSeen;
    bool HoldPerk = false;  // the perk control, as each step reads it

    RecordingDevice(std::string name, std::vector<std::string>& calls)
        : Name(std::move(name)), Calls(&calls) {}

    void ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) override {
        ControlSeen.push_back(canControlPawn);
        state.MoveUp = canControlPawn;
        state.UsePerk = HoldPerk;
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
