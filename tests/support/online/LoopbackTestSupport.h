#pragma once
// A content folder for the in-process server: the shipped static data reduced to the maps that have an
// arena file (or borrow one), those arena files stored where the arena cache reads them, and the storage
// service over it.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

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
    // `standIns` maps a map's asset without an arena file to an asset whose arena file it borrows; with
    // `trimModeMaps` each game mode lists only the maps with arena files of their own (a public room's map
    // vote offers them all).
    explicit LoopbackContent(const std::map<std::string, std::string>& standIns = {},
                             bool trimModeMaps = false) {
        const std::filesystem::path shipped = SKYREND_CONTENT_DIR;
        nlohmann::json document;
        std::ifstream(shipped / "StaticData" / "StaticData.json") >> document;
        nlohmann::json maps = nlohmann::json::array();
        std::set<std::string> kept;
        for (const auto& map : document["maps"]) {
            const std::string asset = map.value("asset", "");
            const auto standIn = standIns.find(asset);
            const std::string borrowed = standIn != standIns.end() ? standIn->second : asset;
            const std::filesystem::path arena = shipped / "Arena" / (borrowed + ".dat");
            if (asset.empty() || !std::filesystem::exists(arena)) continue;
            maps.push_back(map);
            if (standIn == standIns.end()) kept.insert(std::to_string(map.value("id", 0)));
            std::filesystem::create_directories(folder.Path() / "AppData" / "Arena");
            std::filesystem::copy_file(arena, folder.Path() / "AppData" / "Arena" / (asset + ".dat"));
        }
        document["maps"] = maps;
        for (auto& mode : document["gamemodes"]) {
            if (!trimModeMaps) break;
            std::string list;
            std::stringstream ids(mode.value("map_list", ""));
            for (std::string id; std::getline(ids, id, ',');)
                if (kept.contains(id)) list += (list.empty() ? "" : ",") + id;
            mode["map_list"] = list;
        }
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
