#pragma once
// Names that arrive with downloaded data (bundle, arena and atlas names) become file names only through
// here: the name must match ^[A-Za-z0-9_-]{1,64}$ and the resolved path must stay inside its folder, so
// a hostile index can neither climb out of the cache nor overwrite or delete a file elsewhere.

#include <filesystem>
#include <optional>
#include <string_view>

namespace skyrend::app {

class ContentName {
public:
    static constexpr std::size_t MaxLength = 64;

    static bool IsSafe(std::string_view name);
    // folder / name (plus the extension, e.g. ".dat"), canonical; none when the name is not safe or the
    // path would leave the folder (a symbolic link included).
    static std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder,
                                                           std::string_view name,
                                                           std::string_view extension = {});
};

}  // namespace skyrend::app
