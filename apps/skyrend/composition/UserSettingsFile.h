#pragma once
// The one owner of the user settings file "UserSettings_<environment target>.dat" in PlayerData (JSON in the
// record's field names, data/settings/UserSettingsCodec.h). Built once per process, while the project
// context is composed; it reads the file with its migrations, writes it on Save, on each firing of the save
// signal and once more when disposed at quit. Writes are atomic (the storage writes a temporary file, flushes
// it and renames it over the file), so a crash or a SIGTERM during a save leaves the old file or the new one.
//
// - A file only in AppData (where earlier versions kept it) moves to PlayerData first, the copy in AppData
//   removed once the new one is written; when it cannot be moved, this run reads and writes it in AppData.
//   A file in PlayerData wins over one left in AppData, which stays untouched.
// - A demo build first copies the packaged demo data ("DataFiles" in the application's data) into the
//   persistent folder, each file only where none is yet.
// - No file: the defaults, written at once (the only time defaults are written).
// - A file whose contents are no settings: defaults in memory, after its bytes are kept in
//   "<file name>.unreadable-<UTC time>" (a name no earlier copy has) and a log line.
// - A file that is there but cannot be read (a lock not had in time, an I/O or permission error, not a
//   regular file, larger than MaxFileBytes), or whose bytes could not be kept: logged and left as it is;
//   the record runs on its defaults and saves nothing for the rest of its life.
// - A value of the wrong type or out of range keeps its default, and an entry without its id is left
//   out; each is named in one warning, and the file's bytes are kept as for a file that holds no
//   settings (when they cannot be kept, the file is left as it is and nothing is saved).
// - Desktop actions the file leaves out take the input settings asset's bindings; move down and the six
//   emoji keys bound to no key take them too.
// - Login tokens live in the credential store, keyed "<environment target>/<profile id>": a write stores
//   them there and removes the ones of profiles no longer kept; a read fills them back. A token found in
//   clear in the file moves to the store and the file is rewritten without it at once. Without a store
//   the tokens stay in memory for the run. No token reaches the file or a log line.
//
// The signed-in user is stored as the last user data; a new record plays offline as the local pilot.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/caches/SettingsFileState.h"
#include "data/caches/UserSettingsData.h"
#include "data/storage/StorageResponse.h"
#include "foundation/di/IDisposable.h"
#include "foundation/util/Reflection.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IStorageService;
class BuildSettings;
class ICredentialStore;
}  // namespace skyrend::data
namespace skyrend::input {
struct InputDeviceSettings;
}

namespace skyrend::app {

class UserSettingsFile final : public data::UserSettingsData,
                               public data::SettingsFileState,
                               public zarvo::IDisposable {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `now` names the copies of unreadable files; the system clock when empty.
    UserSettingsFile(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<data::IStorageService> storage,
                     std::shared_ptr<data::SaveUserSettingsSignal> saveSignal,
                     std::shared_ptr<data::BuildSettings> buildSettings,
                     std::shared_ptr<const input::InputDeviceSettings> inputSettings,
                     std::shared_ptr<data::ICredentialStore> credentials = nullptr, Clock now = {});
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

    // The packaged demo data's folder (in the application's data) and its files, in copy order, each by its
    // path under the persistent data folder; "PlayerData/UserSettings.dat" is copied as this environment's
    // settings file.
    static constexpr const char* DemoFolder = "DataFiles";
    static std::vector<std::string> DemoFiles();

    void Save() override;
    bool SavesSkipped() const override;
    // At quit: stops listening to the save signal and writes the file a last time.
    void Dispose() override;

    // The credential store's key of a profile's token.
    static std::string TokenKey(const data::BuildSettings* buildSettings, const std::string& profileID);

    static void Describe(zarvo::TypeBuilder<UserSettingsFile>& t);

private:
    // A demo build's start: each packaged demo file that is not in the persistent folder yet is copied there.
    void CopyDemoData(const data::BuildSettings* buildSettings);
    // A file only in the old place (AppData) moves to PlayerData; when it cannot be moved it is used where it
    // is for this run.
    void TakeOverOldPlace();
    void ReadFile(const data::BuildSettings* buildSettings, const Clock& now, bool demoMode,
                  const input::InputDeviceSettings* inputSettings);
    // Writes the record as it stands.
    data::StorageResponse Write();
    void WriteOrLog();
    // Takes clear tokens into the store (true when one was found) and fills the others from it.
    bool TakeTokens();
    void StoreTokens();
    // Whether the file is there in any form, even one the storage does not read.
    bool FileIsThere(data::LocationDirectory location);
    // Keeps `bytes` under a name no file has; the name, or empty when they could not be kept.
    std::string KeepUnreadableBytes(const std::vector<std::uint8_t>& bytes, const std::string& name);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::IStorageService> _storage;
    std::shared_ptr<data::SaveUserSettingsSignal> _saveSignal;
    std::shared_ptr<data::ICredentialStore> _credentials;
    std::string _fileName;
    data::LocationDirectory _location = data::LocationDirectory::PlayerData;
    std::string _tokenPrefix;  // "<environment target>/"
    bool _disposed = false;
    // The file could not be read and is kept as it was: nothing is saved over it.
    bool _leaveFile = false;
};

}  // namespace skyrend::app
