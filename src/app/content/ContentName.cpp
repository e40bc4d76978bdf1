/*
 * Checks a name's characters and length, then resolves it to a path directly below a given folder.
 * PathInside relies on IsSafe first and on the file system second, and reports any failure as
 * none.
 */
#include "app/content/ContentName.h"

#include <system_error>

namespace skyrend::app {

bool ContentName::IsSafe(std::string_view name) {
    if (name.empty() || name.size() > MaxLength) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> ContentName::PathInside(const std::filesystem::path& folder,
                                                             std::string_view name,
                                                             std::string_view extension) {
    if (!IsSafe(name)) return std::nullopt;
    // The extension is checked without its dot: ".dat" passes, while "dat" and a lone "." are
    // refused.
    if (!extension.empty() && (extension.front() != '.' || !IsSafe(extension.substr(1)))) return std::nullopt;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) return std::nullopt;
    std::string file(name);
    file += extension;
    const std::filesystem::path path = std::filesystem::weakly_canonical(root / file, error);
    // Resolving follows links, so a link at that name leading to another folder changes the parent
    // path and is refused.
    if (error || path.parent_path() != root) return std::nullopt;
    return path;
}

}  // namespace skyrend::app
