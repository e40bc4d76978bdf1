/*
 * Loads text and JSON files from below the content root and keeps a registry of prefabs built in
 * code. LoadText first has ContainedPath vet the name, then tries it with ".json" added and then
 * as given, and passes the match to ReadFile; LoadJson parses what LoadText returns. Failures come
 * back as nullopt rather than as file or parse exceptions. The prefab registry is separate from
 * the files and guarded by its own mutex.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/Console.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The relative path a resource name stands for, or nullopt when it could leave the root.
std::optional<fs::path> ContainedPath(std::string_view path) {
    // An embedded NUL is refused because system calls end a path there and would open a different
    // name from the one checked.
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path relative(path);
    // Joining a rooted path with operator/ can discard the content root, so such paths must be
    // stopped here.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return std::nullopt;
    }
    for (const fs::path& part : relative) {
        // Compares whole components, so "a/../b" is refused while a name like "a..b" passes.
        if (part == "..") {
            return std::nullopt;
        }
    }
    return relative;
}

std::optional<std::string> ReadFile(const fs::path& file, std::string_view resource) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) {
        Console::LogError("Resource '" + std::string(resource) + "' cannot be read: " + error.message());
        return std::nullopt;
    }
    // Tested before reading, so an oversized file is never pulled into memory.
    if (size > Resources::MaxResourceBytes) {
        Console::LogError("Resource '" + std::string(resource) + "' is too large (" + std::to_string(size) +
                          " bytes)");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a failed open. An empty file sets failbit on `text` only, so it loads as an empty
    // string.
    if (!in.good() && !in.eof()) {
        Console::LogError("Resource '" + std::string(resource) + "' cannot be read");
        return std::nullopt;
    }
    return std::move(text).str();
}

struct PrefabRegistry {
    std::mutex mutex;
    // Map nodes do not move when others are inserted, which keeps the pointers LoadPrefab hands
    // out valid after the lock is released.
    std::map<std::string, Prefab, std::less<>> prefabs;
};

PrefabRegistry& GetPrefabRegistry() {
    static PrefabRegistry registry;
    return registry;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto relative = ContainedPath(path);
    if (!relative) {
        Console::LogError("Resource path '" + std::string(path) +
                          "' is refused: it must be relative and must not contain '..'");
        return std::nullopt;
    }
    const fs::path root = Application::ContentPath();
    fs::path withExtension = root / *relative;
    // Appends rather than replaces an extension: "a.b" becomes "a.b.json". A request for "a.json"
    // therefore tries "a.json.json" before the exact name.
    withExtension += ".json";
    std::error_code error;
    if (fs::is_regular_file(withExtension, error)) {
        return ReadFile(withExtension, path);
    }
    if (relative->has_extension()) {
        const fs::path exact = root / *relative;
        if (fs::is_regular_file(exact, error)) {
            return ReadFile(exact, path);
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    const auto text = LoadText(path);
    if (!text) {
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        Console::LogError("Resource '" + std::string(path) + "' is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

void Resources::RegisterPrefab(const std::string& path, Prefab prefab) {
    PrefabRegistry& registry = GetPrefabRegistry();
    const std::lock_guard lock(registry.mutex);
    // Assigns into the existing node when the path is taken, so earlier pointers see the new
    // prefab.
    registry.prefabs.insert_or_assign(path, std::move(prefab));
}

const Prefab* Resources::LoadPrefab(const std::string& path) {
    PrefabRegistry& registry = GetPrefabRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto it = registry.prefabs.find(path);
    return it != registry.prefabs.end() ? &it->second : nullptr;
}

}  // namespace engine
