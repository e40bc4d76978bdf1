#pragma once
// The persisted user settings: the record reads its file "UserSettings_<environment target>.dat" (JSON) when
// built and writes it on Save and on each firing of the save signal. Stored: the offline switch, the control
// settings (their format version, aim assist, touch sticks and jetpack button, gamepad jetpack and icons,
// desktop key bindings, gamepad binding overrides) and each account's entry (messages, touch HUD layout,
// tutorials). Each save stamps the controls' current format version; controls read from an older one get
// haptics and aim assist switched back on. A missing file gives a new record. A file whose contents are no
// settings gives a new record too, after its bytes are kept in "<file name>.unreadable-<UTC time>" (a name
// no earlier copy has). A file that is there but cannot be read (an I/O or permission error, a lock not had,
// not a regular file, larger than MaxFileBytes), or whose bytes could not be kept, is logged and left as it
// is: the record runs on its defaults and saves nothing for the rest of its life. A value of the wrong
// type keeps its default and is named in a warning. The signed-in user is not stored, so the last one is
// the local pilot, whom an offline start plays as. Desktop actions the file binds no key to (all of them for
// a new user) take the input settings asset's default bindings.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `now` names the copies of unreadable files; the system clock when empty.
    UserSettingsFile(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<data::IStorageService> storage,
                     std::shared_ptr<data::SaveUserSettingsSignal> saveSignal,
                     std::shared_ptr<data::BuildSettings> buildSettings,
                     std::shared_ptr<const input::InputDeviceSettings> inputSettings, Clock now = {});
    ~UserSettingsFile() override;
    UserSettingsFile(const UserSettingsFile&) = delete;
    UserSettingsFile& operator=(const UserSettingsFile&) = delete;

    static constexpr std::int32_t LocalPilotUserID = 1;
    static constexpr std::int32_t LocalPilotAvatarID = 1;
    static constexpr const char* LocalPilotAlias = "Pilot";
    // A settings file is a few kilobytes; a larger one than this is refused unread.
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{16} << 20;
    // The offline player: a level-1 pilot of the first avatar, without kits of its own.
    static std::shared_ptr<data::UserData> LocalPilot();

    static std::string FileName(const data::BuildSettings* buildSettings);
    // Where the bytes of a file read `at` that held no settings are kept, before a count is added to make
    // the name new: "<file name>.unreadable-<YYYYMMDD>T<hhmmss>Z".
    static std::string UnreadableFileName(const data::BuildSettings* buildSettings,
                                          std::chrono::system_clock::time_point at);

    void Save() override;

    static void Describe(zarvo::TypeBuilder<UserSettingsFile>& t);

private:
    void ReadFile(const data::BuildSettings* buildSettings, const Clock& now);
    // Whether the file is there in any form, even one the storage does not read.
    bool FileIsThere();
    // Keeps `bytes` under a name no file has; the name, or empty when they could not be kept.
    std::string KeepUnreadableBytes(const std::vector<std::uint8_t>& bytes, const std::string& name);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::IStorageService> _storage;
    std::shared_ptr<data::SaveUserSettingsSignal> _saveSignal;
    std::string _fileName;
    // The file could not be read and is kept as it was: nothing is saved over it.
    bool _leaveFile = false;
};

}  // namespace skyrend::app
