#pragma once
// IStorageService on the local file system. Every location but Assets lies under the game root folder
// (root/AppData, root/PlayerData, root/StreamingAssets); Assets is the application's data folder. A write
// goes to a temporary file in the target's folder, is flushed to disk and then renamed over the target,
// so a failed write leaves the previous file whole. A write to a link replaces the file it leads to and
// keeps the link; a file without its owner's write permission is not replaced (an error). A read finds
// "file not found" only where nothing is; anything else in the file's place (a folder) is an error. The
// first service made on a game root in a process removes the temporary files
// ("<file name>.<process id>.<counter>.skyrend-tmp") under it that writes of a process no longer running
// (or of an earlier one with this process's id) left behind; no other file is touched. With lockFiles each
// access holds the lock between processes named after the file name as given (a "lock_" file in the working
// directory, so one name shares a lock across locations): readers share it, a writer excludes everyone, and a
// lock not had within the time-out fails the operation.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/storage/IStorageService.h"

namespace skyrend::data {

class StorageService : public IStorageService {
public:
    static constexpr std::string_view FileNotFoundMessage = "File not found.";
    static constexpr std::string_view InvalidFileNameMessage = "Invalid file name: it leaves its location.";
    static constexpr std::string_view NotARegularFileMessage = "Not a regular file.";
    static constexpr std::string_view ReadOnlyFileMessage = "The file is read-only.";
    static constexpr int DefaultLockTimeoutMS = 10000;
    // Larger files are refused rather than read into memory whole.
    static constexpr std::uintmax_t MaxFileSize = std::uintmax_t{1} << 30;

    StorageService(std::filesystem::path gameRootFolder, std::filesystem::path dataPath,
                   bool lockFiles = false, int lockTimeoutMS = DefaultLockTimeoutMS);

    using IStorageService::ReadBytes;

    bool FileExist(LocationDirectory directory, std::string_view fileName) override;
    StorageResponse WriteBytes(std::span<const std::uint8_t> writeBytes, LocationDirectory directory,
                               std::string_view fileName) override;
    StorageResponse ReadBytes(std::optional<std::vector<std::uint8_t>>& readBytes,
                              LocationDirectory directory, std::string_view fileName,
                              std::uintmax_t maxBytes) override;
    StorageResponse Delete(LocationDirectory directory, std::string_view fileName) override;
    // Also creates the path's folder (with its parents) when it is missing.
    std::string GenerateFilePath(LocationDirectory directory, std::string_view fileName) override;

protected:
    StorageResponse WriteObject(const Encoder& encode, LocationDirectory directory,
                                std::string_view fileName) override;
    StorageResponse ReadObject(const Decoder& decode, LocationDirectory directory,
                               std::string_view fileName) override;

    // Runs when the new contents are on disk in temporaryFile, just before it replaces target. An exception
    // abandons the write: the temporary file is removed and the target stays as it was.
    virtual void BeforeReplace(const std::filesystem::path& temporaryFile,
                               const std::filesystem::path& target);

private:
    std::filesystem::path BaseFolder(LocationDirectory directory) const;
    // The normalised path under the location's folder, its folder created; none for an escaping name.
    std::optional<std::filesystem::path> ResolvePath(LocationDirectory directory,
                                                     std::string_view fileName) const;
    StorageResponse ReplaceFile(const std::filesystem::path& path, std::string_view contents);
    StorageResponse ReadFile(const Decoder& decode, LocationDirectory directory, std::string_view fileName,
                             std::uintmax_t maxBytes);
    StorageResponse ReadWholeFile(const std::filesystem::path& path, std::string& contents,
                                  std::uintmax_t maxBytes) const;
    void SweepTemporaryFiles() const;

    const std::filesystem::path _gameRootFolder;
    const std::filesystem::path _dataPath;
    const bool _lockFiles;
    const int _lockTimeoutMS;
};

}  // namespace skyrend::data
