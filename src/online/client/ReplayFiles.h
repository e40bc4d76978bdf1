#pragma once
// Where recordings live and how one is read back. Recordings are files "<name>.dat" in the folder
// "Replays" of the persistent data folder, in the netcode's recording format (blocks of delta-coded
// snapshots with their captured messages).
//
// Names come from console commands: a name is a bare file name (no separator, not "." or "..", no NUL),
// with or without the ".dat" suffix; the one other form taken is a path already inside the replay folder
// whose last part is such a name. Anything else is refused, so no command reaches a file outside the folder.

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "netcode/entities/EntityTable.h"
#include "netcode/snapshot/SerializableSnapshotBuffer.h"

namespace skyrend::online {

// A loaded recording, or why there is none.
struct ReplayLoad {
    std::unique_ptr<vireo::SerializableSnapshotBuffer> Buffer;
    std::string Error;
};

class ReplayFiles {
public:
    static constexpr std::string_view FolderName = "Replays";
    static constexpr std::string_view Extension = ".dat";

    // The persistent data folder is asked for on first use: finding it may create it.
    explicit ReplayFiles(std::function<std::filesystem::path()> persistentDataFolder);

    const std::filesystem::path& Folder() const;
    static bool IsBareName(std::string_view name);
    // The recording file for a name; none for a refused name.
    std::optional<std::filesystem::path> PathFor(std::string_view name) const;
    // The recording written last (the first found of equal times); none without any.
    std::optional<std::filesystem::path> Newest() const;

    // Reads a whole recording. A file that does not read, is truncated or corrupt, or holds no snapshot
    // gives no buffer and the reason.
    static ReplayLoad Load(const std::filesystem::path& path, const vireo::EntityTable& entityTable);
    static ReplayLoad Load(std::istream& in, const vireo::EntityTable& entityTable);

private:
    std::function<std::filesystem::path()> _persistentDataFolder;
    mutable std::optional<std::filesystem::path> _folder;
};

}  // namespace skyrend::online
