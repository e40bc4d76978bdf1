#pragma once
// Reads files relative to a base folder (the working directory when the base is empty).

#include <filesystem>
#include <string>

#include "game/core/IResourceLoader.h"

namespace skyrend::game {

class DefaultResourceLoader final : public IResourceLoader {
public:
    explicit DefaultResourceLoader(std::filesystem::path basePath = {}) : _basePath(std::move(basePath)) {}

    std::string ReadAllText(const std::string& path) const override;

private:
    std::filesystem::path _basePath;
};

}  // namespace skyrend::game
