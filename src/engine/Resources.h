#pragma once
// Shipped data by resource path, read from Application::ContentPath(). A path names a file
// relative to the content root without its extension ("Settings/BuildSettings" reads
// "<root>/Settings/BuildSettings.json"); an exact file name with its extension is accepted
// too. Absolute paths and paths with ".." are refused with a logged error, so a resource path
// never leaves the content root. Prefabs are registered in code under a path.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Prefab.h"

namespace engine {

class Resources {
public:
    // Largest resource file read.
    static constexpr std::size_t MaxResourceBytes = 64u * 1024u * 1024u;

    // nullopt when the resource is missing (silently), refused or unreadable (logged).
    static std::optional<std::string> LoadText(std::string_view path);
    // As LoadText; a parse error is logged at error level and gives nullopt.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);

    // Process-wide; replaces an earlier prefab under the same path (pointers from LoadPrefab
    // stay valid and see the new recipe).
    static void RegisterPrefab(const std::string& path, Prefab prefab);
    // nullptr when nothing is registered under `path`.
    static const Prefab* LoadPrefab(const std::string& path);
};

}  // namespace engine
