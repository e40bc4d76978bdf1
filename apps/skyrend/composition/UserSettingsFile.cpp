#include "skyrend/composition/UserSettingsFile.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "data/settings/BuildSettings.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"
#include "input/InputDevice.h"
#include "input/KeyBindings.h"

namespace skyrend::app {

void UserSettingsFile::Describe(zarvo::TypeBuilder<UserSettingsFile>& t) {
    t.Name("Skyrend.UserSettingsFile")
        .Base<data::UserSettingsData>()
        .Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<data::IStorageService>,
                     std::shared_ptr<data::SaveUserSettingsSignal>, std::shared_ptr<data::BuildSettings>,
                     std::shared_ptr<input::InputDeviceSettings>>();
}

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

std::string UserSettingsFile::FileName(const data::BuildSettings* buildSettings) {
    const auto target = buildSettings ? buildSettings->EnvironmentTarget : data::EnvironmentTarget::sandbox;
    return "UserSettings_" + std::string(data::EnumName(target)) + ".dat";
}

namespace {

using nlohmann::json;

// Reads `key` of `object` into `value` when it has the value's type; a value of another type is named in
// a warning and `value` keeps what it had.
template <class T>
void ReadField(const json& object, const char* key, T& value, zarvo::IZarvoLog* log) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    constexpr bool isBool = std::is_same_v<T, bool>;
    constexpr bool isFloat = std::is_floating_point_v<T>;
    const bool fits = isBool ? it->is_boolean() : isFloat ? it->is_number() : it->is_number_integer();
    if (fits) {
        value = it->get<T>();
    } else if (log) {
        log->LogWarning("User settings: {0} is not a {1}; it keeps {2}", key,
                        isBool    ? "true or false"
                        : isFloat ? "number"
                                  : "whole number",
                        value);
    }
}

void ReadTexts(const json& object, const char* key, std::vector<std::string>& texts) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return;
    for (const json& text : *it)
        if (text.is_string()) texts.push_back(text.get<std::string>());
}

json WriteControls(const data::ControlsSettingData& c) {
    json keys = json::array();
    for (const data::SavedKeyBinding& k : c.DesktopButtons) {
        keys.push_back({{"Action", k.Action},
                        {"Button", k.Button},
                        {"MouseScrollWheel", k.MouseScrollWheel},
                        {"MouseScrollUpDirection", k.MouseScrollUpDirection}});
    }
    return {{"Version", c.Version},
            {"AimAssist", c.AimAssist},
            {"AdaptiveJoystick", c.AdaptiveJoystick},
            {"TouchDedicatedJetpack", c.TouchDedicatedJetpack},
            {"DisableGamepadJetpackWithUp", c.DisableGamepadJetpackWithUp},
            {"Haptics", c.Haptics},
            {"MouseSensitivity", c.MouseSensitivity},
            {"DesktopButtons", std::move(keys)},
            {"GamepadIconSetting", static_cast<int>(c.GamepadIconSetting)},
            {"GamepadActionJson", c.GamepadActionJson ? json(*c.GamepadActionJson) : json(nullptr)}};
}

void ReadIconSetting(const json& object, data::GamePadIconSetting& setting, zarvo::IZarvoLog* log) {
    int value = static_cast<int>(setting);
    ReadField(object, "GamepadIconSetting", value, log);
    if (value >= static_cast<int>(data::GamePadIconSetting::AutoDetect) &&
        value <= static_cast<int>(data::GamePadIconSetting::PlayStation)) {
        setting = static_cast<data::GamePadIconSetting>(value);
    } else if (log) {
        log->LogWarning("User settings: GamepadIconSetting {0} is no icon set; it keeps {1}", value,
                        static_cast<int>(setting));
    }
}

void ReadControls(const json& object, data::ControlsSettingData& c, zarvo::IZarvoLog* log) {
    ReadField(object, "Version", c.Version, log);
    ReadField(object, "AimAssist", c.AimAssist, log);
    ReadField(object, "AdaptiveJoystick", c.AdaptiveJoystick, log);
    ReadField(object, "TouchDedicatedJetpack", c.TouchDedicatedJetpack, log);
    ReadField(object, "DisableGamepadJetpackWithUp", c.DisableGamepadJetpackWithUp, log);
    ReadField(object, "Haptics", c.Haptics, log);
    ReadField(object, "MouseSensitivity", c.MouseSensitivity, log);
    // Records older than the current format had no working haptics or aim assist choice.
    if (c.Version < data::ControlsSettingData::CurrentVersion) {
        c.Haptics = true;
        c.AimAssist = true;
    }
    ReadIconSetting(object, c.GamepadIconSetting, log);
    const auto overrides = object.find("GamepadActionJson");
    if (overrides != object.end() && overrides->is_string()) {
        c.GamepadActionJson = overrides->get<std::string>();
    } else if (overrides != object.end() && !overrides->is_null() && log) {
        log->LogWarning(
            "User settings: GamepadActionJson is not a text; the gamepad keeps its default bindings");
    }
    const auto keys = object.find("DesktopButtons");
    if (keys == object.end() || !keys->is_array()) return;
    for (const json& key : *keys) {
        const auto action = key.is_object() ? key.find("Action") : key.end();
        if (action == key.end() || !action->is_string()) continue;  // no action: nothing to bind
        data::SavedKeyBinding binding;
        binding.Action = action->get<std::string>();
        ReadField(key, "Button", binding.Button, log);
        ReadField(key, "MouseScrollWheel", binding.MouseScrollWheel, log);
        ReadField(key, "MouseScrollUpDirection", binding.MouseScrollUpDirection, log);
        c.DesktopButtons.push_back(std::move(binding));
    }
}

json WriteGameplay(const data::GameplaySettingsData& g) {
    return {{"ShowCrosshair", g.ShowCrosshair},     {"CrosshairColorIndex", g.CrosshairColorIndex},
            {"DamageNumbers", g.ShowDamageNumbers}, {"PlayerNames", g.PlayerNames},
            {"ShowHealthBars", g.ShowHealthBars},   {"ShowGore", g.ShowGore},
            {"ShowDecals", g.ShowDecals},           {"ResolutionScaleIndex", g.ResolutionScaleIndex}};
}

void ReadGameplay(const json& object, data::GameplaySettingsData& g, zarvo::IZarvoLog* log) {
    ReadField(object, "ShowCrosshair", g.ShowCrosshair, log);
    ReadField(object, "CrosshairColorIndex", g.CrosshairColorIndex, log);
    ReadField(object, "DamageNumbers", g.ShowDamageNumbers, log);
    ReadField(object, "PlayerNames", g.PlayerNames, log);
    ReadField(object, "ShowHealthBars", g.ShowHealthBars, log);
    ReadField(object, "ShowGore", g.ShowGore, log);
    ReadField(object, "ShowDecals", g.ShowDecals, log);
    ReadField(object, "ResolutionScaleIndex", g.ResolutionScaleIndex, log);
}

json WriteAccount(const data::IndividualUserSettingsData& a) {
    return {{"ID", a.ID},
            {"ReadMessages", a.ReadMessages},
            {"NotifiedMessages", a.NotifiedMessages},
            {"SeenMessages", a.SeenMessages},
            {"CustomizeHUDElements", a.CustomizeHUDElements},
            {"CompletedTutorials", a.CompletedTutorials}};
}

std::shared_ptr<data::IndividualUserSettingsData> ReadAccount(const json& object, zarvo::IZarvoLog* log) {
    const auto id = object.is_object() ? object.find("ID") : object.end();
    if (id == object.end() || !id->is_number_integer()) return nullptr;  // no account to file it under
    auto account = std::make_shared<data::IndividualUserSettingsData>();
    ReadField(object, "ID", account->ID, log);
    ReadTexts(object, "ReadMessages", account->ReadMessages);
    ReadTexts(object, "NotifiedMessages", account->NotifiedMessages);
    ReadTexts(object, "SeenMessages", account->SeenMessages);
    ReadTexts(object, "CompletedTutorials", account->CompletedTutorials);
    const auto elements = object.find("CustomizeHUDElements");
    if (elements != object.end() && elements->is_array())
        account->CustomizeHUDElements.assign(elements->begin(), elements->end());
    return account;
}

// Each action `saved` lists keeps its binding, even no key; the others get the default's.
void AddMissingBindings(std::vector<data::SavedKeyBinding>& saved, const input::DesktopButtons& defaults) {
    for (data::SavedKeyBinding& binding : defaults.ToSaved()) {
        const bool listed =
            std::any_of(saved.begin(), saved.end(),
                        [&binding](const data::SavedKeyBinding& s) { return s.Action == binding.Action; });
        if (!listed) saved.push_back(std::move(binding));
    }
}

}  // namespace

std::string UserSettingsFile::UnreadableFileName(const data::BuildSettings* buildSettings,
                                                 std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    char stamp[32] = "";
    if (::gmtime_r(&seconds, &utc) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return FileName(buildSettings) + ".unreadable-" + stamp;
}

UserSettingsFile::UserSettingsFile(std::shared_ptr<zarvo::IZarvoLog> logger,
                                   std::shared_ptr<data::IStorageService> storage,
                                   std::shared_ptr<data::SaveUserSettingsSignal> saveSignal,
                                   std::shared_ptr<data::BuildSettings> buildSettings,
                                   std::shared_ptr<const input::InputDeviceSettings> inputSettings, Clock now)
    : _logger(std::move(logger)),
      _storage(std::move(storage)),
      _saveSignal(std::move(saveSignal)),
      _fileName(FileName(buildSettings.get())) {
    // Nobody has signed in on this machine yet: an offline start plays as the local pilot.
    LastLoggedUserData = LocalPilot();
    if (_saveSignal) _saveSignal->AddListener({this, &UserSettingsFile::Save});
    ReadFile(buildSettings.get(), now);
    if (inputSettings && inputSettings->DesktopButtons)
        AddMissingBindings(ControllerSetttings.DesktopButtons, *inputSettings->DesktopButtons);
}

bool UserSettingsFile::FileIsThere() {
    const std::string path = _storage->GenerateFilePath(data::LocationDirectory::AppData, _fileName);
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
    for (int count = 2; _storage->FileExist(data::LocationDirectory::AppData, free); ++count) {
        if (count > 1000) return {};
        free = name + "-" + std::to_string(count);
    }
    return _storage->WriteBytes(bytes, data::LocationDirectory::AppData, free).IsSuccess() ? free
                                                                                           : std::string();
}

void UserSettingsFile::ReadFile(const data::BuildSettings* buildSettings, const Clock& now) {
    if (!_storage) return;
    std::optional<std::vector<std::uint8_t>> bytes;
    const data::StorageResponse read =
        _storage->ReadBytes(bytes, data::LocationDirectory::AppData, _fileName, MaxFileBytes);
    if (!read.IsSuccess() || !bytes) {
        if (read.Code() == data::StatusCode::FileNotFound && !FileIsThere()) return;  // a new user
        _leaveFile = true;
        if (_logger) {
            _logger->LogError(
                "Cannot read the user settings file {0} ({1}); running on default settings, and the file is "
                "left as it is",
                _fileName, read.ToString());
        }
        return;
    }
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
    zarvo::IZarvoLog* log = _logger.get();
    ReadField(document, "OfflineMode", OfflineMode, log);
    const auto controls = document.find("Controls");
    if (controls != document.end() && controls->is_object())
        ReadControls(*controls, ControllerSetttings, log);
    const auto gameplay = document.find("Gameplay");
    if (gameplay != document.end() && gameplay->is_object()) ReadGameplay(*gameplay, GameplaySettings, log);
    const auto accounts = document.find("Accounts");
    if (accounts != document.end() && accounts->is_array()) {
        for (const json& entry : *accounts)
            if (auto account = ReadAccount(entry, log)) IndividualUserSettings.push_back(std::move(account));
    }
}

UserSettingsFile::~UserSettingsFile() {
    if (_saveSignal) _saveSignal->RemoveListener({this, &UserSettingsFile::Save});
}

void UserSettingsFile::Save() {
    if (!_storage || _leaveFile) return;
    ControllerSetttings.Version = data::ControlsSettingData::CurrentVersion;
    json accounts = json::array();
    for (const auto& account : IndividualUserSettings)
        if (account) accounts.push_back(WriteAccount(*account));
    const std::string text = json{
        {"OfflineMode", OfflineMode},
        {"Controls", WriteControls(ControllerSetttings)},
        {"Gameplay", WriteGameplay(GameplaySettings)},
        {"Accounts", accounts}}.dump();
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const data::StorageResponse written =
        _storage->WriteBytes(bytes, data::LocationDirectory::AppData, _fileName);
    if (!written.IsSuccess() && _logger)
        _logger->LogError("The user settings were not saved: {0}", written.ToString());
}

}  // namespace skyrend::app
