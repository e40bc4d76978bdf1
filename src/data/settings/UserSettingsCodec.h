#pragma once
// The user settings record's file form: a JSON document whose members carry the record's field names
// ("AudioSettingsData", "GameplaySettingsData", "LoggedInProfile", "RememberedProfiles",
// "ControllerSetttings", "Users", "GameplayData", "LastLoggedUserData", "OfflineMode", "FavoritedCheats").
// Writing leaves every login token out. Reading takes a file over into a record with the format's
// migrations; an earlier form of the file ("Controls", "Gameplay", "Accounts") is read too.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/caches/UserSettingsData.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::data {

// The document of `record` as the file holds it, its profiles without tokens. The versions are written as
// they stand (the save stamps them first).
nlohmann::json WriteUserSettings(const UserSettingsData& record);

// What the take-over found that its owner finishes with services of its own.
struct UserSettingsTakeOver {
    // The file had controls: the owner refills the desktop bindings the file lacks and loads the gamepad
    // overrides.
    bool HadControls = false;
    // Each entry or value of the file that was not taken ("Users[1]: ID is not a whole number"); the owner
    // keeps the file's bytes before a save writes it without them.
    std::vector<std::string> Dropped;
};

// Takes `file` over into `record`:
//  - audio, gameplay, controls, remembered profiles, favourites, accounts, the last user data and the
//    counters each when the file has them; the signed-in profile also when the file has none;
//  - gameplay of version 2 or older: chat and health bars back on, and every account's touch HUD layout
//    cleared, one log line per account that had one;
//  - controls of version 3 or older: haptics and aim assist back on;
//  - OfflineMode becomes `demoMode` whatever the file holds (a warning in a demo build);
//  - a profile's token in clear in the file is taken as well (the owner moves it to the credential store).
// A value of the wrong type or outside its range keeps its default, and an entry without its id is left
// out; each is named in a warning and in the result's Dropped. `log` may be null.
UserSettingsTakeOver ReadUserSettings(const nlohmann::json& file, UserSettingsData& record, bool demoMode,
                                      zarvo::IZarvoLog* log);

}  // namespace skyrend::data
