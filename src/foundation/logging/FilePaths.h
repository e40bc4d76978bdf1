#pragma once
// Well-known folders of the player's persistent files.

#include <filesystem>
#include <string_view>

namespace zarvo {

class FilePaths {
public:
    static constexpr std::string_view LogFolder = "Log";

    // The persistent data folder; the storage service roots its files here.
    static std::filesystem::path GetGameRootFolder();
    // `overridePath`/Log, or the persistent data folder's Log when `overridePath` is empty.
    static std::filesystem::path GetLogFolder(const std::filesystem::path& overridePath = {});
};

}  // namespace zarvo
