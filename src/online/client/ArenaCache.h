#pragma once
// The parsed arenas of every map, by map id, so that a match core finds its arena without touching the
// disk. Stored arena files live in the application-data location at "Arena/<asset>.dat"; development
// builds add playground arenas found under "Contents/Arenas/Playground/" as maps with negative ids.
//
// Sharing: rooms of the in-process server read the map on their own threads. The map is therefore never
// changed once handed out: every load builds a new map and replaces the pointer (under a lock), so a
// holder keeps a whole, unchanging map for as long as it holds it. Each arena keeps the logger alive,
// because the arena only references it.
//
// Map assets come from backend data: an asset is used as a file name only when it matches
// [A-Za-z0-9_-]+ and the resulting path stays inside the arena folder; any other is refused (logged).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/Reflection.h"
#include "game/core/IArena.h"

namespace skyrend::online {

class ArenaCache {
public:
    static constexpr std::string_view ArenaFolder = "Arena";
    static constexpr std::string_view PlaygroundMapsPath = "/Contents/Arenas/Playground/";
    static constexpr std::string_view ArenaExtension = ".dat";

    explicit ArenaCache(std::shared_ptr<zarvo::IZarvoLog> logger);

    // The current map; never null. A later load does not change a map already taken.
    std::shared_ptr<const game::ArenaCache> Cache() const;

    // Replaces the cache with the arenas of the data's maps. False when a stored file is missing or
    // unreadable (the cache then holds the arenas read before it), when an asset name is refused (that map
    // is skipped), or when a file does not parse (the cache then holds no arena of this load).
    bool LoadArenas(const data::IDataService& dataService, data::IStorageService& storageService);
    // Adds the playground arenas below `playgroundFolder` as maps -1, -2, ... (files of its sub-folders,
    // depth first, in name order; none directly in the folder). A file that cannot be read or parsed ends
    // the load (logged); the arenas added before it stay.
    void LoadPlaygroundArenas(data::IDataService& dataService, const std::string& playgroundFolder);
    // Removes every map with a negative id from the data service; the cache is left as it is.
    static void ClearPlaygroundArenas(data::IDataService& dataService);
    // Deletes the stored arena file of every map whose asset name is accepted.
    void DeleteArenas(const data::IDataService& dataService, data::IStorageService& storageService);

    // True for a name of letters, digits, '_' and '-' only.
    static bool IsValidArenaName(std::string_view asset);
    // "Arena/<asset>.dat" when the asset is accepted and its path stays in the arena folder; none
    // (logged) otherwise.
    std::optional<std::string> ArenaFileName(std::string_view asset, data::IStorageService& storage) const;

    // Whether `bytes` parse as an arena file.
    bool Reads(std::span<const std::uint8_t> bytes) const;

    static void Describe(zarvo::TypeBuilder<ArenaCache>& t);

private:
    std::shared_ptr<game::IArena> Parse(std::span<const std::uint8_t> bytes) const;
    void Replace(std::shared_ptr<const game::ArenaCache> cache);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    mutable std::mutex _lock;
    std::shared_ptr<const game::ArenaCache> _cache;
};

}  // namespace skyrend::online
