/*
 * Builds the folder paths for logs by appending the fixed log folder name to either the caller's
 * root or the engine's persistent data path.
 */
#include "foundation/logging/FilePaths.h"

#include "engine/Application.h"

namespace zarvo {

std::filesystem::path FilePaths::GetGameRootFolder() {
    return engine::Application::PersistentDataPath();
}

std::filesystem::path FilePaths::GetLogFolder(const std::filesystem::path& overridePath) {
    const std::filesystem::path root = overridePath.empty() ? GetGameRootFolder() : overridePath;
    return root / LogFolder;
}

}  // namespace zarvo
