/*
 * Turns arena files into parsed arenas keyed by map id. LoadArenas and LoadPlaygroundArenas each
 * fill a private map and hand it to Replace, while Cache lends out the current one. LoadArenas
 * starts from an empty map, so playground entries have to be added after it; LoadPlaygroundArenas
 * starts from a copy of the current map. ArenaFileName vets an asset before storage is asked to
 * read or delete its file. Parse reports a bad file by throwing, and each caller decides what that
 * costs.
 */
#include "online/client/ArenaCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "game/arena/Arena.h"

namespace skyrend::online {

namespace {

// The arena only references its logger; the holder keeps the logger alive as long as the arena.
struct ArenaHolder {
    // Members are initialised in declaration order, so Logger is already set when Value binds to
    // *Logger; the parameter has been moved from by then. Destruction runs in reverse, so the
    // arena goes before its logger.
    explicit ArenaHolder(std::shared_ptr<zarvo::IZarvoLog> log) : Logger(std::move(log)), Value(*Logger) {}
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    game::Arena Value;
};

// Compares whole path elements, not characters. With base "/d/Arena", "/d/Arena/x.dat" uses up the
// base and leaves "x.dat", so it is inside; "/d/ArenaOld/x.dat" already differs at the third
// element. The test is purely lexical, so links must be resolved by the caller.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path normal = path.lexically_normal();
    const std::filesystem::path base = folder.lexically_normal();
    const auto [baseEnd, pathAt] = std::mismatch(base.begin(), base.end(), normal.begin(), normal.end());
    // The base may end in an empty element (a trailing separator).
    const bool baseConsumed = baseEnd == base.end() || (std::next(baseEnd) == base.end() && baseEnd->empty());
    // Something must remain after the base: the folder does not count as inside itself.
    return baseConsumed && pathAt != normal.end();
}

// Files whose extension is ".dat" in any case, of every sub-folder of `folder` (not of the folder itself),
// each folder's files before its sub-folders, in name order. A file-system error ends the walk with what
// was found. Links are not followed, so the walk stays below the folder.
void CollectPlaygroundFiles(const std::filesystem::path& folder, bool includeFiles,
                            std::vector<std::filesystem::path>& found, std::error_code& error) {
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // symlink_status describes the link and not its target, so a link is neither a directory
        // nor a regular file here and is skipped.
        const std::filesystem::file_status status = it->symlink_status(error);
        if (error) return;
        if (std::filesystem::is_directory(status)) {
            folders.push_back(it->path());
        } else if (includeFiles && std::filesystem::is_regular_file(status)) {
            std::string extension = it->path().extension().string();
            // The unsigned char parameter matters: std::tolower is undefined for negative values,
            // which a plain char may hold.
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (extension == ArenaCache::ArenaExtension) files.push_back(it->path());
        }
    }
    // A folder whose listing fails adds nothing, not even the files already seen in it, because
    // they reach `found` only below.
    if (error) return;
    // Directory iteration has no specified order. Sorting makes the negative ids that
    // LoadPlaygroundArenas hands out repeatable for the same set of files.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    found.insert(found.end(), files.begin(), files.end());
    for (const std::filesystem::path& sub : folders) {
        CollectPlaygroundFiles(sub, true, found, error);
        if (error) return;
    }
}

// An empty file gives an empty vector, not nullopt, so it is the parser that judges it.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

ArenaCache::ArenaCache(std::shared_ptr<zarvo::IZarvoLog> logger)
    : _logger(std::move(logger)), _cache(std::make_shared<const game::ArenaCache>()) {
    // Parse dereferences the logger for every arena, so a null one is refused at construction.
    if (!_logger) throw std::invalid_argument("ArenaCache needs a logger");
}

std::shared_ptr<const game::ArenaCache> ArenaCache::Cache() const {
    std::lock_guard lock(_lock);
    return _cache;
}

// Callers build and parse before this call, so the lock is held only for the pointer change and
// readers in Cache() do not wait for a load.
void ArenaCache::Replace(std::shared_ptr<const game::ArenaCache> cache) {
    std::lock_guard lock(_lock);
    _cache = std::move(cache);
}

// Explicit ranges keep the result independent of the locale. Dots and slashes fail, so "../x" is
// refused at its first character. The empty test is needed because all_of is true for an empty
// range.
bool ArenaCache::IsValidArenaName(std::string_view asset) {
    return !asset.empty() && std::all_of(asset.begin(), asset.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

std::optional<std::string> ArenaCache::ArenaFileName(std::string_view asset,
                                                     data::IStorageService& storage) const {
    if (!IsValidArenaName(asset)) {
        _logger->LogError("Refused arena name \"{0}\": only letters, digits, '_' and '-' are allowed",
                          std::string(asset));
        return std::nullopt;
    }
    std::string name = std::string(ArenaFolder) + "/" + std::string(asset) + std::string(ArenaExtension);
    const std::string path = storage.GenerateFilePath(data::LocationDirectory::AppData, name);
    const std::string folder = storage.GenerateFilePath(data::LocationDirectory::AppData, ArenaFolder);
    // Links are resolved: an arena folder or file that leads elsewhere is refused too.
    std::error_code error;
    // Only the parent is resolved and "Arena" is appended as it stands. If the arena folder is
    // itself a link, the resolved file path lands elsewhere and no longer matches.
    const std::filesystem::path expected =
        folder.empty()
            ? std::filesystem::path()
            : std::filesystem::weakly_canonical(std::filesystem::path(folder).parent_path(), error) /
                  ArenaFolder;
    // Skipped after an earlier error, since a successful second call would clear the error code.
    // weakly_canonical accepts a path whose last parts do not exist, so the name of a file not yet
    // stored still passes.
    const std::filesystem::path actual =
        path.empty() || error ? std::filesystem::path() : std::filesystem::weakly_canonical(path, error);
    if (path.empty() || folder.empty() || error || !IsInside(actual, expected)) {
        _logger->LogError("Refused arena name \"{0}\": its file would leave the arena folder",
                          std::string(asset));
        return std::nullopt;
    }
    return name;
}

std::shared_ptr<game::IArena> ArenaCache::Parse(std::span<const std::uint8_t> bytes) const {
    auto holder = std::make_shared<ArenaHolder>(_logger);
    holder->Value.LoadSceneInfo(bytes);
    // Aliasing pointer: it points at the arena but owns the whole holder, so the logger lives as
    // long as any copy of it.
    return std::shared_ptr<game::IArena>(holder, &holder->Value);
}

bool ArenaCache::Reads(std::span<const std::uint8_t> bytes) const {
    try {
        // Does a full parse and discards the arena. Parse never returns null, so the answer really
        // depends on whether it throws.
        return Parse(bytes) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

bool ArenaCache::LoadArenas(const data::IDataService& dataService, data::IStorageService& storageService) {
    auto cache = std::make_shared<game::ArenaCache>();
    bool result = true;
    bool parseFailed = false;
    const data::RowListView<data::Map> maps = dataService.Maps();
    // A null row list counts as no maps: the result stays true and an empty cache is published.
    for (const auto& map : maps ? *maps : std::vector<std::shared_ptr<data::Map>>{}) {
        if (!map) continue;
        const std::optional<std::string> name = ArenaFileName(map->Asset, storageService);
        if (!name) {
            result = false;
            continue;
        }
        std::optional<std::vector<std::uint8_t>> bytes;
        if (!storageService.ReadBytes(bytes, data::LocationDirectory::AppData, *name).IsSuccess() || !bytes) {
            // Missing files are downloaded again by the caller; every arena that reads stays usable (none
            // after a parse failure), so offline play keeps the stored ones.
            result = false;
            continue;
        }
        try {
            std::shared_ptr<game::IArena> arena = Parse(*bytes);
            // After a parse failure later files are still parsed, so each bad one is logged, but
            // none is stored. With maps 1, 2, 3 and a broken 2, arena 1 is cleared, 3 is parsed
            // and dropped, and the result is false.
            if (!parseFailed) (*cache)[map->ID] = std::move(arena);
        } catch (const std::exception& e) {
            _logger->LogError("Could not parse scene " + map->Asset + ": " + e.what());
            result = false;
            parseFailed = true;
            cache->clear();
        }
    }
    Replace(std::move(cache));
    return result;
}

void ArenaCache::LoadPlaygroundArenas(data::IDataService& dataService, const std::string& playgroundFolder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    CollectPlaygroundFiles(playgroundFolder, false, files, error);

    // Copies the map because the published one may be in use on other threads; the arenas
    // themselves are shared, not copied.
    auto cache = std::make_shared<game::ArenaCache>(*Cache());
    std::int32_t key = -1;
    for (const std::filesystem::path& file : files) {
        std::optional<std::vector<std::uint8_t>> bytes = ReadFile(file);
        if (!bytes) {
            _logger->LogError("Could not read playground arena " + file.string());
            break;
        }
        std::shared_ptr<game::IArena> arena;
        try {
            arena = Parse(*bytes);
        } catch (const std::exception& e) {
            _logger->LogError("Could not parse scene " + file.string() + ": " + e.what());
            break;
        }
        (*cache)[key] = std::move(arena);
        auto map = std::make_shared<data::Map>();
        map->ID = key;
        map->Name = file.stem().string();
        map->Asset = map->Name;
        map->IsVisible = true;
        map->Size = "0";
        dataService.AddMap(key, std::move(map));
        // Reached only after both the arena and its map row are added, so the ids have no gaps.
        --key;
    }
    Replace(std::move(cache));
}

void ArenaCache::ClearPlaygroundArenas(data::IDataService& dataService) {
    const data::RowListView<data::Map> maps = dataService.Maps();
    if (!maps) return;
    // Ids are gathered first so that no map is removed while the list is being walked.
    std::vector<std::int32_t> negative;
    for (auto it = maps->rbegin(); it != maps->rend(); ++it) {
        if (*it && (*it)->ID < 0) negative.push_back((*it)->ID);
    }
    for (std::int32_t id : negative) dataService.RemoveMap(id);
}

void ArenaCache::DeleteArenas(const data::IDataService& dataService, data::IStorageService& storageService) {
    const data::RowListView<data::Map> maps = dataService.Maps();
    if (!maps) return;
    for (const auto& map : *maps) {
        if (!map) continue;
        if (const std::optional<std::string> name = ArenaFileName(map->Asset, storageService))
            storageService.Delete(data::LocationDirectory::AppData, *name);
    }
}

void ArenaCache::Describe(zarvo::TypeBuilder<ArenaCache>& t) {
    t.Name("ArenaCache").Constructor<std::shared_ptr<zarvo::IZarvoLog>>();
}

}  // namespace skyrend::online
