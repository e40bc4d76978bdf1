#pragma once
// Reads text resources by path for the simulation.

#include <string>

namespace skyrend::game {

class IResourceLoader {
public:
    virtual ~IResourceLoader() = default;
    // The whole text of the file; throws std::runtime_error when it cannot be read.
    virtual std::string ReadAllText(const std::string& path) const = 0;
};

}  // namespace skyrend::game
