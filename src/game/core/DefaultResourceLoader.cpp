/*
 * Reads a whole file in binary mode, so line endings arrive unchanged, and throws
 * std::runtime_error with the joined path when it cannot be opened.
 */
#include "game/core/DefaultResourceLoader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace skyrend::game {

std::string DefaultResourceLoader::ReadAllText(const std::string& path) const {
    const std::filesystem::path full = _basePath / path;
    std::ifstream file(full, std::ios::binary);
    if (!file) throw std::runtime_error("Could not read " + full.string());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace skyrend::game
