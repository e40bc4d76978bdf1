#pragma once
// The persisted user settings: the record reads its file "UserSettings_<environment target>.dat" (JSON) when
// built and writes it on Save and on each firing of the save signal. Stored: the offline switch, the control
// settings (their format version, aim assist, touch sticks and jetpack button, gamepad jetpack and icons,
// desktop key bindings, gamepad binding overrides) and each account's entry (messages, touch HUD layout,
// tutorials). Each save stamps the controls' current format version; controls read from an older one get
// haptics and aim assist switched back on. A missing file gives a new record; an unreadable
// one gives a new record too, after its bytes are kept in "<file name>.unreadable"; a value of the wrong
// type keeps its default and is named in a warning. The signed-in user is not stored, so the last one is
// the local pilot, whom an offline start plays as. Desktop actions the file binds no key to (all of them for
// a new user) take the input settings asset's default bindings.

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
namespace skyrend::input {
struct InputDeviceSettings;
}

namespace skyrend::app {

class UserSettingsFile final : public data::UserSettingsData {
public:
    UserSettingsFile(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<data::IStorageService> storage,
                     std::shared_ptr<data::SaveUserSettingsSignal> saveSignal,
                     std::shared_ptr<data::BuildSettings> buildSettings,
                     std::shared_ptr<const input::InputDeviceSettings> inputSettings);
    ~UserSettingsFile() override;
    UserSettingsFile(const UserSettingsFile&) = delete;
    UserSettingsFile& operator=(const UserSettingsFile&) = delete;

    static constexpr std::int32_t LocalPilotUserID = 1;
    static constexpr std::int32_t LocalPilotAvatarID = 1;
    static constexpr const char* LocalPilotAlias = "Pilot";
    // The offline player: a level-1 pilot of the first avatar, without kits of its own.
    static std::shared_ptr<data::UserData> LocalPilot();

    static std::string FileName(const data::BuildSettings* buildSettings);
    // Where the bytes of an unreadable file are kept.
    static std::string UnreadableFileName(const data::BuildSettings* buildSettings);

    void Save() override;

    static void Describe(zarvo::TypeBuilder<UserSettingsFile>& t);

private:
    void ReadFile();

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::IStorageService> _storage;
    std::shared_ptr<data::SaveUserSettingsSignal> _saveSignal;
    std::string _fileName;
    std::string _unreadableFileName;
};

}  // namespace skyrend::app
