#include "skyrend/composition/UserSettingsFile.h"

#include <nlohmann/json.hpp>

#include "data/settings/BuildSettings.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

void UserSettingsFile::Describe(zarvo::TypeBuilder<UserSettingsFile>& t) {
    t.Name("Skyrend.UserSettingsFile")
        .Base<data::UserSettingsData>()
        .Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<data::IStorageService>,
                     std::shared_ptr<data::SaveUserSettingsSignal>, std::shared_ptr<data::BuildSettings>>();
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

UserSettingsFile::UserSettingsFile(std::shared_ptr<zarvo::IZarvoLog> logger,
                                   std::shared_ptr<data::IStorageService> storage,
                                   std::shared_ptr<data::SaveUserSettingsSignal> saveSignal,
                                   std::shared_ptr<data::BuildSettings> buildSettings)
    : _logger(std::move(logger)),
      _storage(std::move(storage)),
      _saveSignal(std::move(saveSignal)),
      _fileName(FileName(buildSettings.get())) {
    // Nobody has signed in on this machine yet: an offline start plays as the local pilot.
    LastLoggedUserData = LocalPilot();
    if (_saveSignal) _saveSignal->AddListener({this, &UserSettingsFile::Save});
    if (!_storage) return;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!_storage->FileExist(data::LocationDirectory::AppData, _fileName)) return;
    _storage->ReadBytes(bytes, data::LocationDirectory::AppData, _fileName);
    if (!bytes) return;
    const auto document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!document.is_object()) {
        if (_logger)
            _logger->LogError("Unreadable user settings file {0}; starting with new settings", _fileName);
        return;
    }
    const auto offline = document.find("OfflineMode");
    if (offline != document.end() && offline->is_boolean()) OfflineMode = offline->get<bool>();
}

UserSettingsFile::~UserSettingsFile() {
    if (_saveSignal) _saveSignal->RemoveListener({this, &UserSettingsFile::Save});
}

void UserSettingsFile::Save() {
    if (!_storage) return;
    const std::string text = nlohmann::json{{"OfflineMode", OfflineMode}}.dump();
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    _storage->WriteBytes(bytes, data::LocationDirectory::AppData, _fileName);
}

}  // namespace skyrend::app
