#pragma once
// What a dedicated server loads from its content folder before it builds rooms: the static game tables, the
// arenas of the maps the tables name, and the entity templates of the server's match entities. The
// in-process server gets these from its host instead.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "data/staticdata/DataService.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/core/IArena.h"
#include "netcode/entities/EntityTable.h"

namespace skyrend::game {

// Content that is missing or does not read; the message names the file.
class ServerContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ServerContent {
public:
    // The tables of "StaticData/StaticData.json" under `contentDir`.
    static std::shared_ptr<data::DataService> LoadStaticData(const std::filesystem::path& contentDir,
                                                             std::shared_ptr<zarvo::IZarvoLog> logger);
    // One arena per map whose "Arena/<asset>.dat" exists; maps without a file are skipped (logged). The
    // arenas log through `logger`, which must outlive them.
    static std::shared_ptr<ArenaCache> LoadArenas(const std::filesystem::path& contentDir,
                                                  const data::IDataService& data, zarvo::IZarvoLog& logger);
    // A flame template of this name (the manifest's, or a default one) is what the projectiles burn with.
    static constexpr const char* FlameTemplateName = "Flame";

    // The session, player and pawn templates, one template per game mode the server can run (named as the
    // game-mode records' assets name them), the arena props and pickups those modes place, and the combat
    // templates (pickups, cloak ring, flame, projectile and bomb). Raises what RegisterProjectileTemplates
    // raises for a manifest projectile without a valid flame.
    static void RegisterEntityTemplates(vireo::EntityTable& table);
    // Whether RegisterEntityTemplates gives a game mode of this asset name (a record naming another cannot
    // start a room).
    static bool HostsGameMode(std::string_view asset);
};

}  // namespace skyrend::game
