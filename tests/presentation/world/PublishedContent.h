#pragma once
// The game's published content for the presentation tests: every bundle of the offline folder the build
// generated, answered through a bundle double, under the real resource service with the published sprite
// atlas map, and the real visual data service reading the published records.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetReference.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "support/RecordingBundleService.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
// Each suite folder has its own published-content helpers: a namespace of their own keeps them apart.
inline namespace world_content {

inline std::filesystem::path PublishedFolder() {
    return std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Offline";
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every asset of every published bundle, by (bundle, asset).
class PublishedBundles final : public app::doubles::RecordingBundleService {
public:
    PublishedBundles() {
        for (const auto& file : std::filesystem::directory_iterator(PublishedFolder() / "AssetBundles")) {
            const std::optional<app::AssetBundleReader> reader =
                app::AssetBundleReader::Open(FileBytes(file.path()));
            if (!reader) continue;  // the platform manifest and the sizes are no content bundles
            const std::string bundle = file.path().filename().string();
            for (const app::AssetBundleReader::Entry& entry : reader->Entries()) {
                if (std::optional<std::string> bytes = reader->Read(entry))
                    assets[{bundle, entry.Name}] = {entry.Name, entry.Type, std::move(*bytes)};
            }
        }
    }
};

// The content chain over the published bundles, its routines on a starter of its own.
struct PublishedContent {
    explicit PublishedContent(std::shared_ptr<data::IDataService> data,
                              std::shared_ptr<skyrend::test::RecordingLog> logger)
        : log(std::move(logger)) {
        auto& holder = engine::GameObject::Create("Content routines");
        routines = std::shared_ptr<zarvo::CoroutineStarter>(&holder.AddComponent<zarvo::CoroutineStarter>(),
                                                            [](zarvo::CoroutineStarter*) {});
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        resources->CoroutineService = routines;
        resources->ResourceCache = std::make_shared<app::ResourceCache>(log);
        std::vector<app::SpriteAtlasLocation> atlases;
        const nlohmann::json map =
            nlohmann::json::parse(FileBytes(PublishedFolder() / "Data" / "SpriteAtlasMap.json"));
        for (const nlohmann::json& entry : map.at("_atlases"))
            atlases.emplace_back(entry.at("_assetBudleName").get<std::string>(),
                                 entry.at("_spriteAtlasTag").get<std::string>());
        resources->SetSpriteAtlasMap(std::move(atlases));
        visualData = std::make_shared<app::VisualDataService>(std::move(data), resources, log, routines);
    }

    std::shared_ptr<skyrend::test::RecordingLog> log;
    std::shared_ptr<PublishedBundles> bundles = std::make_shared<PublishedBundles>();
    std::shared_ptr<zarvo::CoroutineStarter> routines;
    std::shared_ptr<app::ResourceService> resources = std::make_shared<app::ResourceService>();
    std::shared_ptr<app::VisualDataService> visualData;
};

}  // namespace world_content
}  // namespace skyrend::presentation::test
