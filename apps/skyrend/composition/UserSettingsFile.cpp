/*
 * Holds the user's settings in memory and keeps them in a JSON file, one for each backend
 * environment. The constructor sets defaults, finds the file, moving it from its old folder if
 * need be, and reads it over them; afterwards the save signal and Dispose write it back. Two
 * results of loading steer the later saves: `_location` says which folder the file is in, and
 * `_leaveFile` makes Save do nothing when the file could not be read or its bytes not be kept.
 * Sign-in tokens are exchanged with the credential store, under keys that start with the
 * environment's name.
 */
#include "skyrend/composition/UserSettingsFile.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "data/settings/BuildSettings.h"
#include "data/settings/CredentialStore.h"
#include "data/settings/UserSettingsCodec.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"
#include "input/InputDevice.h"
#include "input/KeyBindings.h"
#include "skyrend/composition/ShippedBundleData.h"

namespace skyrend::app {

// The types stand in the order of the constructor's parameters and have to change with them. The
// clock is not among them, so the container does not supply one.
void UserSettingsFile::Describe(zarvo::TypeBuilder<UserSettingsFile>& t) {
    t.Name("Skyrend.UserSettingsFile")
        .Base<data::UserSettingsData>()
        .Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<data::IStorageService>,
                     std::shared_ptr<data::SaveUserSettingsSignal>, std::shared_ptr<data::BuildSettings>,
                     std::shared_ptr<input::InputDeviceSettings>, std::shared_ptr<data::ICredentialStore>>();
}

// `Loadouts` is set but empty, which differs from not set at all. Code that takes the first
// loadout must test for both, as LocalSquadProfile does.
std::shared_ptr<data::UserData> UserSettingsFile::LocalPilot() {
    auto user = std::make_shared<data::UserData>();
    user->Profile = std::make_shared<data::ProfileData>();
    user->Profile->UserID = LocalPilotUserID;
    user->Profile->Alias = LocalPilotAlias;
    user->Profile->LevelID = 1;
    user->Profile->AvatarID = LocalPilotAvatarID;
    // No kits of its own: the room deals them for the pilot's level.
    user->Loadouts.emplace();
    return user;
}

// Without build settings the sandbox environment is taken. TokenKey falls back in the same way, so
// file and tokens belong to the same environment.
std::string UserSettingsFile::FileName(const data::BuildSettings* buildSettings) {
    const auto target = buildSettings ? buildSettings->EnvironmentTarget : data::EnvironmentTarget::sandbox;
    return "UserSettings_" + std::string(data::EnumName(target)) + ".dat";
}

namespace {

using nlohmann::json;

// Actions `saved` leaves out get the default's binding. Move down and the emoji keys bound to no key
// (not a wheel direction) get it too: earlier forms of the file could leave them empty. Any other action
// the user unbound stays unbound.
void AddMissingBindings(std::vector<data::SavedKeyBinding>& saved, const input::DesktopButtons& defaults) {
    const auto refilledWhenUnbound = [](std::string_view action) {
        namespace names = input::ActionNames;
        for (std::string_view name : {names::MoveDown, names::Emoji1, names::Emoji2, names::Emoji3,
                                      names::Emoji4, names::Emoji5, names::Emoji6})
            if (action == name) return true;
        return false;
    };
    // Goes through the defaults and not through `saved`, so a saved action that has no default is
    // left untouched. The default bindings are a list made for this loop, which is why they can be
    // moved out of it.
    for (data::SavedKeyBinding& binding : defaults.ToSaved()) {
        const auto listed =
            std::find_if(saved.begin(), saved.end(),
                         [&binding](const data::SavedKeyBinding& s) { return s.Action == binding.Action; });
        if (listed == saved.end()) {
            // Button 0 alone does not mean unbound: an action on a wheel direction counts as bound
            // and keeps it.
            saved.push_back(std::move(binding));
        } else if (listed->Button == 0 && !listed->MouseScrollWheel && refilledWhenUnbound(listed->Action)) {
            *listed = std::move(binding);
        }
    }
}

}  // namespace

std::string UserSettingsFile::UnreadableFileName(const data::BuildSettings* buildSettings,
                                                 std::chrono::system_clock::time_point at) {
    // UTC, so a change of time zone does not shift the names. The stamp has 16 characters for a
    // four-digit year, 17 with the terminator, and fits the 32. If the conversion fails it stays
    // empty, and the name ends in ".unreadable-".
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    char stamp[32] = "";
    if (::gmtime_r(&seconds, &utc) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return FileName(buildSettings) + ".unreadable-" + stamp;
}

// With an empty profile id this gives just the prefix, as "name/", and the constructor keeps that.
// Adding an id to it, "name/" + "42", gives the same key as asking for "42" directly.
std::string UserSettingsFile::TokenKey(const data::BuildSettings* buildSettings,
                                       const std::string& profileID) {
    const auto target = buildSettings ? buildSettings->EnvironmentTarget : data::EnvironmentTarget::sandbox;
    return std::string(data::EnumName(target)) + "/" + profileID;
}

// The order of the steps matters. Defaults come first, since a new user's file is written from
// them. The demo files are copied before the settings file is looked for, because one of them may
// be that file. The listener is added last, so no save signal can write half-loaded settings. The
// build settings are not kept: the file name and the token prefix are all that later calls need of
// them.
UserSettingsFile::UserSettingsFile(std::shared_ptr<zarvo::IZarvoLog> logger,
                                   std::shared_ptr<data::IStorageService> storage,
                                   std::shared_ptr<data::SaveUserSettingsSignal> saveSignal,
                                   std::shared_ptr<data::BuildSettings> buildSettings,
                                   std::shared_ptr<const input::InputDeviceSettings> inputSettings,
                                   std::shared_ptr<data::ICredentialStore> credentials, Clock now)
    : _logger(std::move(logger)),
      _storage(std::move(storage)),
      _saveSignal(std::move(saveSignal)),
      _credentials(std::move(credentials)),
      _fileName(FileName(buildSettings.get())),
      _tokenPrefix(TokenKey(buildSettings.get(), "")) {
    // Nobody has signed in on this machine yet: an offline start plays as the local pilot.
    LastLoggedUserData = LocalPilot();
    if (inputSettings && inputSettings->DesktopButtons)
        ControllerSetttings.DesktopButtons = inputSettings->DesktopButtons->ToSaved();
    const bool demo =
        buildSettings && buildSettings->FeatureSettings && buildSettings->FeatureSettings->DemoMode;
    OfflineMode = demo;
    if (_storage && demo) CopyDemoData(buildSettings.get());
    if (!inputSettings && _logger) _logger->LogError("_inputDeviceSettings was not injected!");
    if (_storage) {
        // Sets `_location`, which ReadFile and each later write use, so it has to run first.
        TakeOverOldPlace();
        ReadFile(buildSettings.get(), now, demo, inputSettings.get());
    } else if (_logger) {
        _logger->LogError("_storageService not found!");
    }
    if (_saveSignal) {
        _saveSignal->AddListener({this, &UserSettingsFile::Save});
    } else if (_logger) {
        _logger->LogError("_saveUserSettingsSignal not found!");
    }
}

// The part before the first "/" tells CopyDemoData which folder a file belongs in; the rest is its
// name there. A new entry must start with "AppData/" or "PlayerData/".
std::vector<std::string> UserSettingsFile::DemoFiles() {
    std::vector<std::string> files{"AppData/" + BundlePlatformName(), "AppData/StaticData.dat"};
    for (const char* arena : {"Tutorial", "Temple", "Snowbase", "Moon", "Magma", "Beach", "District",
                              "Canyon", "Factory", "Laboratory", "Dunes", "Cauldron"})
        files.push_back("AppData/Arena/" + std::string(arena) + ".dat");
    files.push_back("PlayerData/" + std::string(LegacyFileName));
    files.push_back("AppData/Contents.json");
    return files;
}

void UserSettingsFile::CopyDemoData(const data::BuildSettings* buildSettings) {
    // The persistent folders first (a path's folders are made when it is asked for): AppData, its Arena
    // and PlayerData.
    _storage->GenerateFilePath(data::LocationDirectory::AppData, "Arena/" + FileName(buildSettings));
    // Needed for the log line only. With a `DemoFolder` of one part,
    // "root/PlayerData/<DemoFolder>" goes up two levels to "root", the common parent of both
    // target folders.
    const std::filesystem::path to =
        std::filesystem::path(_storage->GenerateFilePath(data::LocationDirectory::PlayerData, DemoFolder))
            .parent_path()
            .parent_path();
    const std::vector<std::string> files = DemoFiles();
    const std::filesystem::path from =
        _storage->GenerateFilePath(data::LocationDirectory::Assets, DemoFolder);
    if (_logger)
        _logger->Log("Copying {0} Demo files from {1} to {2}", files.size(), from.string(), to.string());
    std::error_code error;
    // With the error code given, a path that cannot be examined counts as no demo folder and does
    // not throw.
    if (!std::filesystem::is_directory(from, error)) {
        // A build that packs no demo set: the shipped content seeds the offline start instead.
        if (_logger) _logger->Log("No demo data is packaged in {0}", from.string());
        return;
    }
    for (const std::string& file : files) {
        const bool playerData = file.starts_with("PlayerData/");
        const data::LocationDirectory location =
            playerData ? data::LocationDirectory::PlayerData : data::LocationDirectory::AppData;
        // "AppData/Arena/Moon.dat" has its first "/" at index 7, so the name is what follows from
        // 8: "Arena/Moon.dat".
        std::string name = file.substr(file.find('/') + 1);
        // The packaged settings carry the legacy name and are stored under this environment's file
        // name, where ReadFile finds them later in the same start.
        if (playerData && name == LegacyFileName) name = FileName(buildSettings);
        // What is already there stays, so a later demo start does not undo the player's own
        // settings.
        if (_storage->FileExist(location, name)) continue;
        const std::string source = std::string(DemoFolder) + "/" + file;
        std::optional<std::vector<std::uint8_t>> bytes;
        const data::StorageResponse read =
            _storage->ReadBytes(bytes, data::LocationDirectory::Assets, source);
        if (!read.IsSuccess() || !bytes) {
            // The demo set of this build lacks it: the start goes on as it would without it.
            if (_logger) _logger->LogWarning("Demo file {0} not copied: {1}", source, read.ToString());
            continue;
        }
        const data::StorageResponse written = _storage->WriteBytes(*bytes, location, name);
        // The result of the write is only reported, so without a logger there is nothing left to
        // do for this file. A failed write does not stop the loop.
        if (!_logger) continue;
        if (written.IsSuccess()) {
            _logger->Log("Copying {0} to {1}",
                         _storage->GenerateFilePath(data::LocationDirectory::Assets, source),
                         _storage->GenerateFilePath(location, name));
        } else {
            _logger->LogError("Demo file {0} not copied: {1}", source, written.ToString());
        }
    }
}

void UserSettingsFile::TakeOverOldPlace() {
    _location = data::LocationDirectory::PlayerData;
    // A file in PlayerData wins even if AppData has one too. With a file in neither, PlayerData
    // remains the place, and ReadFile creates it there.
    if (FileIsThere(data::LocationDirectory::PlayerData) || !FileIsThere(data::LocationDirectory::AppData))
        return;
    // The file of an earlier version: moved into its place, or, when it cannot be, read and written where it
    // is for this run.
    std::optional<std::vector<std::uint8_t>> bytes;
    // Holds the answer of the latest step, first the read and then the write, so that the warning
    // below can name the one that failed.
    data::StorageResponse failed =
        _storage->ReadBytes(bytes, data::LocationDirectory::AppData, _fileName, MaxFileBytes);
    if (failed.IsSuccess() && bytes) {
        failed = _storage->WriteBytes(*bytes, data::LocationDirectory::PlayerData, _fileName);
        if (failed.IsSuccess()) {
            // Deleted only after the new copy is written, so the settings exist in at least one
            // place throughout. Should the old file remain, the check at the top passes over it at
            // the next start.
            _storage->Delete(data::LocationDirectory::AppData, _fileName);
            if (_logger)
                _logger->Log("The user settings file {0} moved from AppData to PlayerData", _fileName);
            return;
        }
    }
    if (_logger)
        _logger->LogWarning("The user settings file {0} stays in AppData this run: {1}", _fileName,
                            failed.ToString());
    // `_location` lasts for this run only: the next start tries the move again as long as
    // PlayerData has no file.
    _location = data::LocationDirectory::AppData;
}

// Looks at the path itself without following a link, so a link whose target is gone counts as
// there. Anything but a plain "no such file", a refused permission for example, counts as there
// too. This keeps ReadFile from taking the user for a new one and writing defaults over a file it
// merely could not see.
bool UserSettingsFile::FileIsThere(data::LocationDirectory location) {
    const std::string path = _storage->GenerateFilePath(location, _fileName);
    if (path.empty()) return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // A path that cannot even be looked at may well be there.
    return std::filesystem::exists(status) || (error && error != std::errc::no_such_file_or_directory);
}

std::string UserSettingsFile::KeepUnreadableBytes(const std::vector<std::uint8_t>& bytes,
                                                  const std::string& name) {
    // Never over an earlier copy: a second one in the same second gets a count.
    std::string free = name;
    // If `name` is taken the next try is "name-2", then "name-3", up to "name-1000"; when that is
    // taken too, it gives up.
    for (int count = 2; _storage->FileExist(_location, free); ++count) {
        if (count > 1000) return {};
        free = name + "-" + std::to_string(count);
    }
    // Returns the name really used, or an empty string if nothing was written. ReadFile turns the
    // empty string into `_leaveFile`.
    return _storage->WriteBytes(bytes, _location, free).IsSuccess() ? free : std::string();
}

// Ends in one of four ways. No file: the defaults are written. A file that cannot be read:
// defaults in memory, and later saves are skipped. Contents that are no JSON object: defaults,
// with the bytes copied aside. An object: its settings are taken over, and the bytes are copied
// aside only if some entries were dropped. The backup matters because the next save replaces the
// whole file.
void UserSettingsFile::ReadFile(const data::BuildSettings* buildSettings, const Clock& now, bool demoMode,
                                const input::InputDeviceSettings* inputSettings) {
    std::optional<std::vector<std::uint8_t>> bytes;
    const data::StorageResponse read = _storage->ReadBytes(bytes, _location, _fileName, MaxFileBytes);
    if (!read.IsSuccess() || !bytes) {
        // Both tests are needed. The storage may report a missing file where the path holds
        // something that cannot be opened, and only a place that is really empty may receive the
        // defaults.
        if (read.Code() == data::StatusCode::FileNotFound && !FileIsThere(_location)) {
            // A new user: the defaults are the file from now on.
            const data::StorageResponse written = Write();
            // A failed write is no reason to stop: `_leaveFile` stays false, so the next save
            // tries again.
            if (!written.IsSuccess() && _logger)
                _logger->LogError("Failed to write default settings to file! Response: {0}",
                                  written.ToString());
            return;
        }
        // From here on Save returns at once; otherwise the defaults now in memory would replace
        // settings that may only be unreadable for the moment.
        _leaveFile = true;
        if (_logger) {
            _logger->LogError(
                "Cannot read the user settings file {0} ({1}); running on default settings, and the file is "
                "left as it is",
                _fileName, read.ToString());
        }
        return;
    }
    // The last argument turns exceptions off, so broken text gives a discarded value. That is no
    // object, and neither is valid JSON such as [1, 2], so the one test below catches both.
    const auto document = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!document.is_object()) {
        // The next save replaces the file: its bytes are kept beside it first, or else it is left alone.
        const std::string kept = KeepUnreadableBytes(
            *bytes, UnreadableFileName(buildSettings, now ? now() : std::chrono::system_clock::now()));
        _leaveFile = kept.empty();
        if (_logger) {
            _logger->LogError("Unreadable user settings file {0}; starting with new settings ({1})",
                              _fileName,
                              kept.empty() ? "its bytes could not be kept, so the file is left as it is"
                                           : "its bytes are kept in " + kept);
        }
        return;
    }
    // Fills this object directly and reports what it could not take, and whether the file had
    // controls of its own.
    const data::UserSettingsTakeOver took = data::ReadUserSettings(document, *this, demoMode, _logger.get());
    if (!took.Dropped.empty()) {
        // The next save writes the file without them: its bytes are kept beside it first, or else it is left
        // alone.
        const std::string kept = KeepUnreadableBytes(
            *bytes, UnreadableFileName(buildSettings, now ? now() : std::chrono::system_clock::now()));
        // The entries that were taken stay in use for this run even when no copy could be kept;
        // Save is what stops.
        _leaveFile = kept.empty();
        if (_logger) {
            std::string dropped;
            for (const std::string& entry : took.Dropped) dropped += (dropped.empty() ? "" : "; ") + entry;
            _logger->LogWarning("The user settings file {0} has entries that are not taken: {1} ({2})",
                                _fileName, dropped,
                                kept.empty() ? "its bytes could not be kept, so the file is left as it is"
                                             : "its bytes are kept in " + kept);
        }
    }
    if (took.HadControls && inputSettings && inputSettings->DesktopButtons)
        AddMissingBindings(ControllerSetttings.DesktopButtons, *inputSettings->DesktopButtons);
    // A token found in clear leaves the file at once.
    if (TakeTokens()) WriteOrLog();
}

// Brings the file and the credential store together. A token found in the file goes into the
// store, replacing the one under that key. A profile without a token gets the stored one, or an
// empty string if there is none. Returns true if the file held at least one token, which tells
// ReadFile to write it again at once.
bool UserSettingsFile::TakeTokens() {
    bool clear = false;
    const auto take = [this, &clear](data::ProfileSettingsData& profile) {
        // Without an id there is no key of its own: the bare prefix would be shared by all such
        // profiles.
        if (profile.ID.empty()) return;
        if (!profile.Token.empty()) {
            clear = true;
            if (_credentials) _credentials->Store(_tokenPrefix + profile.ID, profile.Token);
        } else if (_credentials) {
            profile.Token = _credentials->Load(_tokenPrefix + profile.ID).value_or(std::string());
        }
    };
    if (LoggedInProfile) take(*LoggedInProfile);
    for (data::ProfileSettingsData& profile : RememberedProfiles) take(profile);
    return clear;
}

// Makes the store match the profiles in memory: it stores the tokens they have and removes the
// keys of profiles no longer listed. With "name/1" and "name/2" stored and only profile 1 left,
// "name/2" is removed. Asking for keys under this environment's prefix leaves other environments'
// tokens alone.
void UserSettingsFile::StoreTokens() {
    if (!_credentials) return;
    std::vector<std::string> kept;
    const auto store = [this, &kept](const data::ProfileSettingsData& profile) {
        if (profile.ID.empty()) return;
        const std::string key = _tokenPrefix + profile.ID;
        // Listed before the token is looked at, so a remembered profile with no token in memory
        // does not lose its stored one.
        kept.push_back(key);
        if (!profile.Token.empty()) _credentials->Store(key, profile.Token);
    };
    if (LoggedInProfile) store(*LoggedInProfile);
    for (const data::ProfileSettingsData& profile : RememberedProfiles) store(profile);
    for (const std::string& key : _credentials->Keys(_tokenPrefix))
        if (std::find(kept.begin(), kept.end(), key) == kept.end()) _credentials->Remove(key);
}

// Writes the whole object each time, as compact JSON, to the place TakeOverOldPlace chose.
// `_storage` must be there: the constructor and Save check it beforehand.
data::StorageResponse UserSettingsFile::Write() {
    const std::string text = data::WriteUserSettings(*this).dump();
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return _storage->WriteBytes(bytes, _location, _fileName);
}

void UserSettingsFile::WriteOrLog() {
    const data::StorageResponse written = Write();
    if (!written.IsSuccess() && _logger)
        _logger->LogError("The user settings were not saved: {0}", written.ToString());
}

// Takes the listener back so that the signal does not call a destroyed object. It does not save;
// the last save belongs to Dispose.
UserSettingsFile::~UserSettingsFile() {
    if (_saveSignal) _saveSignal->RemoveListener({this, &UserSettingsFile::Save});
}

bool UserSettingsFile::SavesSkipped() const {
    return _leaveFile;
}

void UserSettingsFile::Save() {
    // The return also protects the tokens. After a file that could not be read, the profiles in
    // memory are only the defaults, and StoreTokens would remove the keys of all those it does not
    // find there.
    if (!_storage || _leaveFile) return;
    // The version numbers are set just before writing, so the file states the form it is written
    // in even if an older one was read.
    GameplaySettings.GamePlaySettingsVersion = data::GameplaySettingsData::CurrentVersion;
    ControllerSetttings.Version = data::ControlsSettingData::CurrentVersion;
    StoreTokens();
    WriteOrLog();
}

void UserSettingsFile::Dispose() {
    if (_disposed) return;
    // Set before the work, so a second call, even one made during the save, returns at once.
    _disposed = true;
    if (_saveSignal) _saveSignal->RemoveListener({this, &UserSettingsFile::Save});
    // A failing save must not break the shutdown. Turning the settings into text can throw, for
    // example on a string that is not valid UTF-8, and such an error is logged and ends here.
    try {
        Save();
    } catch (const std::exception& e) {
        if (_logger) _logger->LogException(e);
    }
}

}  // namespace skyrend::app
