#pragma once
// What the pilot suites read of the published pilot content besides its bundles: the rigs the packer
// wrote, the published animator controllers read as the client reads them, and the objects of a pilot
// built from them by name.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/content/AnimatorControllerContent.h"
#include "app/content/AssetBundleArchive.h"
#include "engine/Transform.h"
#include "engine/animation/AnimatorController.h"
#include "presentation/pawns/PilotContent.h"
#include "support/PublishedContent.h"

namespace skyrend::presentation::test {

inline nlohmann::json PublishedRigs() {
    return nlohmann::json::parse(
               skyrend::test::PublishedBytes(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Art" /
                                             "Rigs.json"))
        .at("Rigs");
}

// The controller `name` of the published bundle `bundle`; none (and a failure) when it is not there or
// does not read.
inline std::shared_ptr<engine::AnimatorController> PublishedController(const std::string& bundle,
                                                                       const std::string& name) {
    const std::optional<app::AssetBundleReader> reader = app::AssetBundleReader::Open(
        skyrend::test::PublishedBytes(skyrend::test::PublishedFolder() / "AssetBundles" / bundle));
    if (!reader) {
        ADD_FAILURE() << "no published bundle " << bundle;
        return nullptr;
    }
    for (const app::AssetBundleReader::Entry& entry : reader->Entries()) {
        if (entry.Name != name) continue;
        std::string error = "unreadable";
        const std::optional<std::string> bytes = reader->Read(entry);
        auto controller = bytes ? app::ReadAnimatorController(*bytes, error) : nullptr;
        if (!controller) ADD_FAILURE() << bundle << "/" << name << ": " << error;
        return controller;
    }
    ADD_FAILURE() << "no controller " << name << " in " << bundle;
    return nullptr;
}

inline std::shared_ptr<engine::AnimatorController> PublishedEffectsController() {
    return PublishedController(PilotContentNames::EffectsBundle, PilotContentNames::EffectsController);
}

// The first object named `name` at or below `root`.
inline engine::Transform* FindNamed(engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().GetName() == name) return &root;
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        if (engine::Transform* found = FindNamed(root.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace skyrend::presentation::test
