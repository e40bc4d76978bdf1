#pragma once
// A content folder for the in-process server: the shipped static data reduced to the maps that have an
// arena file, those arena files stored where the arena cache reads them, and the storage service over it.

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "data/staticdata/DataService.h"
#include "data/storage/StorageService.h"
#include "game/server/ServerContent.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {

using skyrend::test::RecordingLog;

struct LoopbackContent {
    LoopbackContent() {
        const std::filesystem::path shipped = SKYREND_CONTENT_DIR;
        nlohmann::json document;
        std::ifstream(shipped / "StaticData" / "StaticData.json") >> document;
        nlohmann::json maps = nlohmann::json::array();
        for (const auto& map : document["maps"]) {
            const std::string asset = map.value("asset", "");
            const std::filesystem::path arena = shipped / "Arena" / (asset + ".dat");
            if (asset.empty() || !std::filesystem::exists(arena)) continue;
            maps.push_back(map);
            std::filesystem::create_directories(folder.Path() / "AppData" / "Arena");
            std::filesystem::copy_file(arena, folder.Path() / "AppData" / "Arena" / (asset + ".dat"));
        }
        document["maps"] = maps;
        folder.Write("StaticData/StaticData.json", document.dump());
        data = game::ServerContent::LoadStaticData(folder.Path(), log);
        storage = std::make_shared<data::StorageService>(folder.Path(), folder.Path());
    }

    engine::test::TempDir folder;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<data::DataService> data;
    std::shared_ptr<data::StorageService> storage;
};

}  // namespace skyrend::online::test
