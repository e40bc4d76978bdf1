#pragma once
// The persisted user settings record: volumes, gameplay and display options, the maker-account logins,
// controls, one entry per game account (inbox message marks, touch HUD layout, finished tutorials), the
// last signed-in user's data, counters, the offline choice and the developer console's favourites. Save
// writes the whole record to its file at once; SaveUserSettingsSignal asks for it from anywhere.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/settings/UserSettingsRecord.h"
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

// The player's gameplay and display choices.
struct GameplaySettingsData {
    static constexpr int InvalidFPS = 0;                     // not chosen yet
    static constexpr int UncappedTargetFrameRateValue = -1;  // as fast as possible
    // Every save stamps it; a record read from version 2 or older gets chat and health bars back on, and
    // the accounts' touch HUD layouts are cleared.
    static constexpr int CurrentVersion = 3;

    int GamePlaySettingsVersion = 0;
    // Frames per second. A new user has none chosen; each boot replaces a value below 1 other than the
    // uncapped one by the screen's rate, so a fresh start never spins unthrottled.
    int FPS = InvalidFPS;
    bool VSync = true;  // a desktop client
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
    bool ShowHUD = true;
    // 0 exclusive full screen, 1 full-screen window, 2 maximised window, 3 windowed.
    int FullScreenMode = 1;
    // The display modes listed when the gameplay options were last built; none before that.
    std::optional<std::vector<ResolutionData>> Resolutions;
    int ResolutionIndex = -1;     // the chosen entry of Resolutions
    bool Chat = true;             // players' chat messages in matches
    bool NetworkMonitor = false;  // the network traffic overlay

    bool operator==(const GameplaySettingsData&) const = default;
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
    // The name under which the packaged demo data carries the settings file.
    static constexpr const char* LegacyFileName = "UserSettings.dat";

    virtual ~UserSettingsData() = default;

    // Shared with the audio service, which sets the volumes.
    std::shared_ptr<AudioSettingsData> AudioSettings = std::make_shared<AudioSettingsData>();
    GameplaySettingsData GameplaySettings;
    // The maker account signed in now, and those offered for quick sign-in (newest first).
    std::optional<ProfileSettingsData> LoggedInProfile;
    std::vector<ProfileSettingsData> RememberedProfiles;
    ControlsSettingData ControllerSetttings;
    // One entry per game account ("Users" in the file); the player cache's GetOrCreateUserSettings finds
    // the signed-in account's (the last entry with its id).
    std::vector<std::shared_ptr<IndividualUserSettingsData>> IndividualUserSettings;
    GameplayData GameplayCounters;
    // The last user data received, kept for an offline start.
    std::shared_ptr<UserData> LastLoggedUserData;
    // Play without the backend: offline API, shipped content and the user data above. Every read sets it
    // to the build's demo flag, so a choice lasts until the process ends.
    bool OfflineMode = false;
    std::vector<std::string> FavoritedCheats;

    virtual void Save() = 0;
};

}  // namespace skyrend::data
