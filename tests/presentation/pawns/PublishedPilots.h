#pragma once
// What the pilot suites read of the published pilot content besides its bundles: the rigs the packer
// wrote, and the objects of a pilot built from them by name.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Transform.h"
#include "support/PublishedContent.h"

namespace skyrend::presentation::test {

inline nlohmann::json PublishedRigs() {
    return nlohmann::json::parse(
               skyrend::test::PublishedBytes(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Art" /
                                             "Rigs.json"))
        .at("Rigs");
}

// The first object named `name` at or below `root`.
inline engine::Transform* FindNamed(engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().GetName() == name) return &root;
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        if (engine::Transform* found = FindNamed(root.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace skyrend::presentation::test
