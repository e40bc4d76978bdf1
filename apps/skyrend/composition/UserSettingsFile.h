#pragma once
// The persisted user settings until the settings screens exist: the record reads its file
// "UserSettings_<environment target>.dat" when built and writes it on Save and on each firing of the save
// signal. Only the offline switch is stored; a missing or unreadable file gives a new record. No account is
// stored either, so the last signed-in user is the local pilot, whom an offline start plays as.

#include <cstdint>
#include <memory>
#include <string>

#include "data/caches/UserSettingsData.h"
#include "foundation/util/Reflection.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IStorageService;
class BuildSettings;
}  // namespace skyrend::data

namespace skyrend::app {

class UserSettingsFile final : public data::UserSettingsData {
public:
    UserSettingsFile(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<data::IStorageService> storage,
                     std::shared_ptr<data::SaveUserSettingsSignal> saveSignal,
                     std::shared_ptr<data::BuildSettings> buildSettings);
    ~UserSettingsFile() override;
    UserSettingsFile(const UserSettingsFile&) = delete;
    UserSettingsFile& operator=(const UserSettingsFile&) = delete;

    static constexpr std::int32_t LocalPilotUserID = 1;
    static constexpr std::int32_t LocalPilotAvatarID = 1;
    static constexpr const char* LocalPilotAlias = "Pilot";
    // The offline player: a level-1 pilot of the first avatar, without kits of its own.
    static std::shared_ptr<data::UserData> LocalPilot();

    static std::string FileName(const data::BuildSettings* buildSettings);

    void Save() override;

    static void Describe(zarvo::TypeBuilder<UserSettingsFile>& t);

private:
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::IStorageService> _storage;
    std::shared_ptr<data::SaveUserSettingsSignal> _saveSignal;
    std::string _fileName;
};

}  // namespace skyrend::app
