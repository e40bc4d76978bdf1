/*
 * Maps recording names to paths in one folder, finds the newest recording there and loads snapshot
 * buffers from disk. Names go through PathFor, which keeps them inside the folder; load failures
 * come back as text in the result instead of as exceptions.
 */
#include "online/client/ReplayFiles.h"

#include <fstream>

namespace skyrend::online {

ReplayFiles::ReplayFiles(std::function<std::filesystem::path()> persistentDataFolder)
    : _persistentDataFolder(std::move(persistentDataFolder)) {}

const std::filesystem::path& ReplayFiles::Folder() const {
    // The folder function is called once, on first need, and its result is kept for the life of
    // the object.
    if (!_folder) _folder = (_persistentDataFolder() / FolderName).lexically_normal();
    return *_folder;
}

bool ReplayFiles::IsBareName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 makes the zero character part of the set; without it the literal would
    // end before it. Two dots are refused anywhere, so "a..b" fails too.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> ReplayFiles::PathFor(std::string_view name) const {
    std::string text(name);
    // A path already inside the folder: only its last part counts, and it must be the whole rest.
    const std::string prefix = Folder().string() + "/";
    if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
    // The extension is optional in the input: "run" and "run" plus the extension give the same
    // path. A name that is only the extension becomes empty and is refused below.
    if (text.size() >= Extension.size() &&
        text.compare(text.size() - Extension.size(), Extension.size(), Extension) == 0)
        text.erase(text.size() - Extension.size());
    if (!IsBareName(text)) return std::nullopt;
    return Folder() / (text + std::string(Extension));
}

std::optional<std::filesystem::path> ReplayFiles::Newest() const {
    std::error_code error;
    std::optional<std::filesystem::path> newest;
    std::filesystem::file_time_type newestTime{};
    for (std::filesystem::directory_iterator it(Folder(), error), end; !error && it != end;
         it.increment(error)) {
        // An entry that can't be read is skipped, and the increment then overwrites the error. A
        // failed increment ends the loop with the newest file found so far; a missing folder gives
        // none.
        if (!it->is_regular_file(error) || error) continue;
        const std::filesystem::file_time_type time = it->last_write_time(error);
        if (error) continue;
        // The first file is taken without comparing times, because real file times can lie below
        // the zero value on some platforms. On equal times the earlier entry stays.
        if (!newest || time > newestTime) {
            newest = it->path();
            newestTime = time;
        }
    }
    return newest;
}

ReplayLoad ReplayFiles::Load(const std::filesystem::path& path, const vireo::EntityTable& entityTable) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "Failed to open " + path.string() + " for playback: file cannot be read"};
    ReplayLoad load = Load(in, entityTable);
    // Puts the path in front of the reason given by the stream overload.
    if (!load.Buffer) load.Error = "Failed to open " + path.string() + " for playback: " + load.Error;
    return load;
}

ReplayLoad ReplayFiles::Load(std::istream& in, const vireo::EntityTable& entityTable) {
    auto buffer = std::make_unique<vireo::SerializableSnapshotBuffer>();
    try {
        buffer->Load(in, entityTable);
    } catch (const std::exception& e) {
        // Part of a damaged file is not played: what follows the damage is unknown.
        return {nullptr, std::string("the recording is damaged: ") + e.what()};
    }
    if (buffer->SnapshotCount() == 0) return {nullptr, "the recording holds no snapshot"};
    return {std::move(buffer), {}};
}

}  // namespace skyrend::online
