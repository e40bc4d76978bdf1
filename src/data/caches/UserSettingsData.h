#pragma once
// The part of the persisted user settings that the caches use: per signed-in account, which inbox messages
// were read, notified and seen; the offline choice, the display and the control settings. Save writes the
// whole settings record to its file at once; SaveUserSettingsSignal asks for it from anywhere.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/signals/Signal.h"

namespace skyrend::data {

struct UserData;

struct IndividualUserSettingsData {
    std::int32_t ID = 0;  // the account's user id
    std::vector<std::string> ReadMessages;
    std::vector<std::string> NotifiedMessages;
    std::vector<std::string> SeenMessages;
    // Touch HUD layout elements, in the form their screens write them.
    std::vector<nlohmann::json> CustomizeHUDElements;
    std::vector<std::string> CompletedTutorials;
};

// The player's display choices.
struct GameplaySettingsData {
    static constexpr int InvalidFPS = 0;                     // not chosen yet
    static constexpr int UncappedTargetFrameRateValue = -1;  // as fast as possible
    // Frames per second. A new user has none chosen; each boot replaces a value below 1 other than the
    // uncapped one by the screen's rate, so a fresh start never spins unthrottled.
    int FPS = InvalidFPS;
    int VSync = 0;
    // The rendering resolution: 0 is the dynamic option (scaled down in a match while the frame rate
    // falls short of its target); the others are fixed scales.
    int ResolutionScaleIndex = 0;
    // Floating damage numbers over the pawns.
    bool ShowDamageNumbers = true;
    // Names and health bars over the pilots; ragdolls, gibs and blood; decals.
    bool PlayerNames = true;
    bool ShowHealthBars = true;
    bool ShowGore = true;
    bool ShowDecals = true;
    // The local pilot's crosshair, and its colour: an index into the crosshair palette.
    bool ShowCrosshair = true;
    int CrosshairColorIndex = 0;
};

// One rebound desktop key, by the name of its action: a key code, or one direction of the scroll wheel.
struct SavedKeyBinding {
    std::string Action;
    int Button = 0;  // the platform key code; 0 is none
    bool MouseScrollWheel = false;
    bool MouseScrollUpDirection = false;

    bool operator==(const SavedKeyBinding&) const = default;
};

// Which button icons the HUD shows for a gamepad.
enum class GamePadIconSetting : int { AutoDetect = 0, Xbox = 1, PlayStation = 2 };

// The player's control choices the match reads.
struct ControlsSettingData {
    // The desktop mouse aim speed of a new user, by platform (the slider runs 1 to 100).
    static constexpr float DefaultMouseSensitivityOSX = 50.0f;
    static constexpr float DefaultMouseSensitivityWin = 10.0f;
    // Every save stamps it; a record read from an older format gets haptics and aim assist back on.
    static constexpr int CurrentVersion = 4;

    int Version = 0;

    bool AimAssist = true;                     // aim assist for touch and gamepad
    bool AdaptiveJoystick = true;              // the touch sticks centre where the finger lands
    bool TouchDedicatedJetpack = false;        // a separate jetpack button on touch screens
    bool DisableGamepadJetpackWithUp = false;  // only the jetpack button flies, not the stick pushed up
    bool Haptics = true;                       // vibration pulses
    float MouseSensitivity = DefaultMouseSensitivityWin;
    // The user's desktop key bindings; an action not listed keeps its default key.
    std::vector<SavedKeyBinding> DesktopButtons;
    GamePadIconSetting GamepadIconSetting = GamePadIconSetting::AutoDetect;
    // The user's gamepad binding overrides of the "Gameplay" action map, as the map saves them.
    std::optional<std::string> GamepadActionJson;

    bool operator==(const ControlsSettingData&) const = default;
};

// Each firing writes the user-settings record to its file.
class SaveUserSettingsSignal : public zarvo::Signal<> {};

class UserSettingsData {
public:
    virtual ~UserSettingsData() = default;

    std::vector<std::shared_ptr<IndividualUserSettingsData>> IndividualUserSettings;
    // The last user data received, kept for an offline start.
    std::shared_ptr<UserData> LastLoggedUserData;
    // Play without the backend: offline API, shipped content and the user data above.
    bool OfflineMode = false;
    GameplaySettingsData GameplaySettings;
    ControlsSettingData ControllerSetttings;

    virtual void Save() = 0;
};

}  // namespace skyrend::data
