/*
 * Turns a static data document into id tables and serves lists and single rows from the two.
 * Configure runs BuildTables, which fills the tables, links avatars and weapons to their types,
 * parses map lists and files weapon goals, and then swaps the result in. List accessors go through
 * List, which hands out a view into the document; id getters go through Find, which copies one row
 * pointer out of a table. Document and tables are set and cleared together, so a present _tables
 * implies a present _staticData. The build helpers take no lock and rely on Configure holding
 * _writerMutex.
 */
#include "data/staticdata/DataService.h"

#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "foundation/util/ParseUtility.h"

namespace skyrend::data {

namespace {

// Rows are shared with the document, not copied: a table entry and its list entry point at the
// same object, so a link written through one is seen through the other.
template <class T>
using Table = std::unordered_map<std::int32_t, std::shared_ptr<T>>;

// Links are rewritten when the document in force is configured again, while readers may be using them:
// writing only what differs keeps that case free of concurrent writes.
template <class T>
void AssignIfChanged(std::shared_ptr<const T>& link, std::shared_ptr<const T> value) {
    if (link != value) link = std::move(value);
}

// The first rarity-0 row of a type in list order: the type's stock row.
template <class T>
std::shared_ptr<const T> FirstStockRow(const RowList<T>& list, std::int32_t T::*typeId, std::int32_t id) {
    // A missing list gives null, as does a type without a rarity-0 row. For rows 7 (type 3, rarity
    // 2), 9 (type 3, rarity 0) and 12 (type 3, rarity 0), asking for type 3 returns row 9.
    if (!list) return nullptr;
    for (const auto& row : *list) {
        if (row && (*row).*typeId == id && row->RarityID == 0) return row;
    }
    return nullptr;
}

// Keeps an absent list (-1) apart from an empty one (0) in the log line that Fill writes for both.
template <class T>
std::int32_t CountOf(const RowList<T>& list) {
    return list ? static_cast<std::int32_t>(list->size()) : -1;
}

}  // namespace

// One table per row type that can be looked up by id. Bots and weapon goals have none: bots are
// served as a list, and goals are filed into their weapon type's row. A new row type needs a table
// here, a fill step in BuildTables and a getter that calls Find.
struct DataService::Tables {
    Table<Avatar> Avatars;
    Table<Badge> Badges;
    Table<BadgeCategory> BadgeCategories;
    Table<RoomConfig> RoomConfigs;
    Table<GameMode> GameModes;
    Table<Level> Levels;
    Table<Map> Maps;
    Table<Medal> Medals;
    Table<MedalCategory> MedalCategories;
    Table<Milestone> Milestones;
    Table<Mutator> Mutators;
    Table<League> Leagues;
    Table<Perk> Perks;
    Table<PerkCategory> PerkCategories;
    Table<Playlist> Playlists;
    Table<Season> Seasons;
    Table<SeasonTier> SeasonTiers;
    Table<Stage> Stages;
    Table<StageReward> StageRewards;
    Table<StoreBundleData> StoreBundles;
    Table<StoreBundleCategoryData> StoreBundleCategories;
    Table<Weapon> Weapons;
    Table<data::WeaponType> WeaponTypes;
    Table<WeaponTypeCategory> WeaponTypeCategories;
    Table<Pack> Packs;
    Table<PackCycle> PackCycles;
    Table<data::AvatarType> AvatarTypes;
    Table<JetTrailData> JetTrails;
};

DataService::DataService(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {}

// Defined here rather than in the header because destroying the unique_ptr<Tables> needs the
// complete Tables type.
DataService::~DataService() = default;

// Takes a pointer to a StaticData member, so one body serves all accessors that return a
// RowListView. Null covers both no document and a document without that list; an empty list gives
// a view of zero rows.
template <class T>
RowListView<T> DataService::List(RowList<T> StaticData::*list) const {
    std::shared_lock lock(_lock);
    if (!_staticData) return nullptr;
    const RowList<T>& rows = (*_staticData).*list;
    if (!rows) return nullptr;
    // The view is made from the document pointer together with the address of the list inside it,
    // so the document stays alive while the view is held, even after Configure or Dispose lets go
    // of it.
    return RowListView<T>(_staticData, &*rows);
}

// The pointer is copied while the lock is held, so the row outlives a later swap of the tables. An
// unknown id and a service without a document both answer null.
template <class T, class TableType>
std::shared_ptr<const T> DataService::Find(TableType Tables::*table, std::int32_t id) const {
    std::shared_lock lock(_lock);
    if (!_tables) return nullptr;
    const TableType& rows = (*_tables).*table;
    auto it = rows.find(id);
    return it == rows.end() ? nullptr : it->second;
}

// Keys each row by its ID. An absent or empty list is logged and leaves the table empty, but does
// not fail the build. For a list of ID 5, null, ID 5, the first row is stored, index 1 is logged
// as invalid and index 2 as a duplicate, which stays in the document's list all the same.
template <class T, class TableType>
void DataService::Fill(TableType& table, const RowList<T>& list) const {
    const std::string& type = zarvo::TypeOf<T>().Name;
    if (!list || list->empty()) {
        LogError("No assets of type! Type: {0} Asset Count: {1}", type, CountOf(list));
        return;
    }
    table.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::shared_ptr<T>& row = (*list)[i];
        if (!row) {
            LogError("Invalid object at index: {0} Type: {1}", i, type);
        } else if (!table.emplace(row->ID, row).second) {
            LogError("Duplicate data found: Index: {0} ID: {1} Type: {2}", i, row->ID, type);
        }
    }
}

// Needs tables.AvatarTypes filled beforehand, since each avatar's type is looked up there. An
// absent list returns without a log line, unlike in Fill. The document is const here, but its rows
// are reached through shared pointers and can still be written.
void DataService::FillAvatars(Tables& tables, const StaticData& staticData) const {
    if (!staticData.Avatars) return;
    const auto& avatars = *staticData.Avatars;
    tables.Avatars.reserve(avatars.size());
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        const std::shared_ptr<Avatar>& avatar = avatars[i];
        if (!avatar) {
            LogError("Invalid avatar found! Iter: {0}", i);
            continue;
        }
        // A type id of 0 or below is skipped without an error, and the row's link is left as it
        // was.
        if (avatar->AvatarTypeID > 0) {
            auto type = tables.AvatarTypes.find(avatar->AvatarTypeID);
            std::shared_ptr<const data::AvatarType> found =
                type == tables.AvatarTypes.end() ? nullptr : type->second;
            // Assigned before the null test, so that a type missing from this build also clears a
            // link left by an earlier one.
            AssignIfChanged(avatar->AvatarType, found);
            if (!found) {
                LogError("Unable to find avatar type! Avatar: {0} AvatarTypeID: {1}", avatar->ID,
                         avatar->AvatarTypeID);
            }
        }
        if (!tables.Avatars.emplace(avatar->ID, avatar).second) {
            LogError("Duplicate data found: Index: {0} ID: {1} Type: {2}", i, avatar->ID,
                     zarvo::TypeOf<Avatar>().Name);
        }
    }
}

// Derives each game mode's ParsedMapIDs from its MapList text. Works on the document's rows rather
// than on the table, so a mode whose ID is a duplicate is parsed as well.
void DataService::ParseMapLists(const StaticData& staticData) const {
    if (!staticData.GameModes) return;
    for (const auto& mode : *staticData.GameModes) {
        if (!mode) continue;
        // An absent or empty map list names no maps (parsing "" would give one unparsable entry).
        std::vector<std::int32_t> parsed;
        if (!mode->MapList.empty()) {
            // The parser is given a copy, so the row's own vector, which readers may be using, is
            // not touched while parsing runs.
            parsed = mode->ParsedMapIDs;
            zarvo::ParseUtility::ParseCommaDelimitedIntString(_logger.get(), mode->MapList, parsed);
        }
        if (parsed != mode->ParsedMapIDs) mode->ParsedMapIDs = std::move(parsed);
    }
}

// Links weapons to their type and to that type's stock weapon. Needs tables.WeaponTypes filled
// beforehand. Two passes are used because a stock weapon may come later in the list than the
// weapons that point to it.
void DataService::FillWeapons(Tables& tables, const StaticData& staticData) const {
    if (!staticData.Weapons) return;
    const auto& weapons = *staticData.Weapons;

    // The first rarity-0 weapon of each type, in list order: the type's stock weapon.
    std::unordered_map<std::int32_t, std::shared_ptr<const Weapon>> stockWeapons;
    for (const auto& weapon : weapons) {
        // emplace keeps the first entry of a type; plain assignment would keep the last one and
        // disagree with GetBaseWeapon.
        if (weapon && weapon->RarityID == 0) stockWeapons.emplace(weapon->WeaponTypeID, weapon);
    }

    tables.Weapons.reserve(weapons.size());
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const std::shared_ptr<Weapon>& weapon = weapons[i];
        if (!weapon) {
            LogError("Invalid weapon found! Iter: {0}", i);
            continue;
        }
        if (weapon->WeaponTypeID > 0) {
            auto type = tables.WeaponTypes.find(weapon->WeaponTypeID);
            // The empty pointer is spelled out with its const type so that both branches give a
            // shared_ptr<const WeaponType>, which AssignIfChanged needs to deduce T.
            AssignIfChanged(weapon->WeaponType, type == tables.WeaponTypes.end()
                                                    ? std::shared_ptr<const data::WeaponType>()
                                                    : type->second);
            auto stock = stockWeapons.find(weapon->WeaponTypeID);
            // A stock weapon finds itself here and becomes its own stock weapon. With weapon 20
            // (type 3, rarity 0) and weapon 21 (type 3, rarity 2), both end up pointing at 20.
            if (stock != stockWeapons.end() && weapon->StockWeapon() != stock->second) {
                weapon->SetStockWeapon(stock->second);
            }
            // The two errors below only report: the weapon still goes into the table and can be
            // looked up without the link.
            if (!weapon->WeaponType) {
                LogError("Unable to find weapon type! Weapon: {0} WeaponTypeID: {1}", weapon->ID,
                         weapon->WeaponTypeID);
            }
            if (!weapon->StockWeapon()) {
                LogError("Unable to find base weapon! Weapon: {0} WeaponTypeID: {1}", weapon->ID,
                         weapon->WeaponTypeID);
            }
        }
        if (!tables.Weapons.emplace(weapon->ID, weapon).second) {
            LogError("Duplicate data found: Index: {0} ID: {1} Type: {2}", i, weapon->ID,
                     zarvo::TypeOf<Weapon>().Name);
        }
    }
}

// Groups goals by weapon type, then by level, and stores each group in its type's row. Goals A
// (type 4, level 1), B (type 4, level 2) and C (type 4, level 1) give type 4 the map {1: C, 2: B}.
// Without a goals list no group exists, and the types in the table have their goals cleared.
void DataService::FileWeaponGoals(const Tables& tables, const StaticData& staticData) const {
    std::unordered_map<std::int32_t, std::map<std::int32_t, std::shared_ptr<const WeaponGoal>>> goalsByType;
    if (staticData.WeaponGoals) {
        for (const auto& goal : *staticData.WeaponGoals) {
            // A goal whose type is not in the table is dropped without a log line, as there is no
            // row to file it under.
            if (!goal || !tables.WeaponTypes.contains(goal->WeaponTypeID)) continue;
            goalsByType[goal->WeaponTypeID][goal->WeaponLevelID] = goal;  // the last goal of a level wins
        }
    }
    for (const auto& [id, type] : tables.WeaponTypes) {
        auto goals = goalsByType.find(id);
        if (goals == goalsByType.end()) {
            if (!type->WeaponGoals.empty()) type->WeaponGoals.clear();
        } else if (type->WeaponGoals != goals->second) {
            // The comparison above looks at levels and goal pointers, not goal contents. The group
            // can be moved out because a type id occurs once in the table, so no later pass needs
            // it.
            type->WeaponGoals = std::move(goals->second);
        }
    }
}

// Builds a complete set of tables without touching _tables, so lookups keep using the set in
// force. Order matters in two places: AvatarTypes comes before FillAvatars, and WeaponTypes before
// FillWeapons and FileWeaponGoals. With a type table still empty, type links would come out null
// and goals would be dropped.
std::unique_ptr<DataService::Tables> DataService::BuildTables(StaticData& staticData) const {
    auto tables = std::make_unique<Tables>();
    Fill(tables->AvatarTypes, staticData.AvatarTypes);
    FillAvatars(*tables, staticData);
    Fill(tables->Badges, staticData.Badges);
    Fill(tables->BadgeCategories, staticData.BadgeCategories);
    Fill(tables->RoomConfigs, staticData.Configs);
    Fill(tables->GameModes, staticData.GameModes);
    ParseMapLists(staticData);
    Fill(tables->Levels, staticData.Levels);
    Fill(tables->Maps, staticData.Maps);
    Fill(tables->Medals, staticData.Medals);
    Fill(tables->MedalCategories, staticData.MedalCategories);
    Fill(tables->Milestones, staticData.Milestones);
    Fill(tables->Mutators, staticData.Mutators);
    Fill(tables->Playlists, staticData.Playlists);
    Fill(tables->Seasons, staticData.Seasons);
    Fill(tables->SeasonTiers, staticData.SeasonTiers);
    Fill(tables->Stages, staticData.Stages);
    Fill(tables->StageRewards, staticData.StageRewards);
    Fill(tables->StoreBundles, staticData.StoreBundles);
    Fill(tables->StoreBundleCategories, staticData.StoreBundleCategories);
    Fill(tables->Packs, staticData.Packs);
    Fill(tables->PackCycles, staticData.PackCycles);
    Fill(tables->Perks, staticData.Perks);
    Fill(tables->PerkCategories, staticData.PerkCategories);
    Fill(tables->JetTrails, staticData.JetTrails);
    Fill(tables->Leagues, staticData.Leagues);
    Fill(tables->WeaponTypes, staticData.WeaponTypes);
    Fill(tables->WeaponTypeCategories, staticData.WeaponTypeCategories);
    FillWeapons(*tables, staticData);
    FileWeaponGoals(*tables, staticData);
    return tables;
}

// Readers are blocked for the swap only, not for the build. The document already in force may be
// passed again and gets its tables built anew. Null throws before a lock is taken.
void DataService::Configure(std::shared_ptr<StaticData> staticData) {
    if (!staticData) throw std::invalid_argument("Configure needs a static data document");
    // Held until the end, so AddMap or RemoveMap cannot change the map list between the build
    // reading it and the swap.
    std::lock_guard writers(_writerMutex);
    std::unique_ptr<Tables> tables = BuildTables(*staticData);
    std::unique_ptr<Tables> previousTables;
    std::shared_ptr<StaticData> previousDocument;
    {
        // Document, tables and revision change under one exclusive lock, so a reader holding _lock
        // never sees the tables of one document beside another document.
        std::unique_lock lock(_lock);
        previousTables = std::exchange(_tables, std::move(tables));
        previousDocument = std::exchange(_staticData, std::move(staticData));
        _revision.fetch_add(1, std::memory_order_release);
    }
    // The previous tables and document are released here, outside the lock.
}

void DataService::Dispose() {
    std::lock_guard writers(_writerMutex);
    // These locals take over the old state so that its destruction, which can free a whole
    // document, happens after the unlock and does not hold up readers.
    std::unique_ptr<Tables> previousTables;
    std::shared_ptr<StaticData> previousDocument;
    std::unique_lock lock(_lock);
    previousTables = std::move(_tables);
    previousDocument = std::move(_staticData);
    _revision.fetch_add(1, std::memory_order_release);
    lock.unlock();
}

// The list accessors from here to PerkCategories name a StaticData member and leave the locking
// and the null cases to List.
RowListView<Avatar> DataService::Avatars() const {
    return List(&StaticData::Avatars);
}
RowListView<data::AvatarType> DataService::AvatarTypes() const {
    return List(&StaticData::AvatarTypes);
}
RowListView<JetTrailData> DataService::JetpackTrails() const {
    return List(&StaticData::JetTrails);
}
RowListView<BotData> DataService::Bots() const {
    return List(&StaticData::Bots);
}
RowListView<Badge> DataService::Badges() const {
    return List(&StaticData::Badges);
}
RowListView<BadgeCategory> DataService::BadgeCategtories() const {
    return List(&StaticData::BadgeCategories);
}
RowListView<RoomConfig> DataService::RoomConfigs() const {
    return List(&StaticData::Configs);
}
RowListView<GameMode> DataService::GameModes() const {
    return List(&StaticData::GameModes);
}
RowListView<Level> DataService::Levels() const {
    return List(&StaticData::Levels);
}
RowListView<Map> DataService::Maps() const {
    return List(&StaticData::Maps);
}
RowListView<Medal> DataService::Medals() const {
    return List(&StaticData::Medals);
}
RowListView<MedalCategory> DataService::MedalCategories() const {
    return List(&StaticData::MedalCategories);
}
RowListView<Milestone> DataService::Milestones() const {
    return List(&StaticData::Milestones);
}
RowListView<Mutator> DataService::Mutators() const {
    return List(&StaticData::Mutators);
}
RowListView<League> DataService::Leagues() const {
    return List(&StaticData::Leagues);
}
RowListView<Perk> DataService::Perks() const {
    return List(&StaticData::Perks);
}
RowListView<Playlist> DataService::Playlists() const {
    return List(&StaticData::Playlists);
}
RowListView<Season> DataService::Seasons() const {
    return List(&StaticData::Seasons);
}
RowListView<SeasonTier> DataService::SeasonTiers() const {
    return List(&StaticData::SeasonTiers);
}
RowListView<Stage> DataService::Stages() const {
    return List(&StaticData::Stages);
}
RowListView<StageReward> DataService::StageRewards() const {
    return List(&StaticData::StageRewards);
}
RowListView<StoreBundleData> DataService::StoreBundles() const {
    return List(&StaticData::StoreBundles);
}
RowListView<StoreBundleCategoryData> DataService::StoreBundleCategories() const {
    return List(&StaticData::StoreBundleCategories);
}
RowListView<Weapon> DataService::Weapons() const {
    return List(&StaticData::Weapons);
}
RowListView<Pack> DataService::Packs() const {
    return List(&StaticData::Packs);
}
RowListView<PackCycle> DataService::PackCycles() const {
    return List(&StaticData::PackCycles);
}
RowListView<data::WeaponType> DataService::WeaponTypes() const {
    return List(&StaticData::WeaponTypes);
}
RowListView<WeaponTypeCategory> DataService::WeaponTypeCategories() const {
    return List(&StaticData::WeaponTypeCategories);
}
RowListView<PerkCategory> DataService::PerkCategories() const {
    return List(&StaticData::PerkCategories);
}

// Zero stands for no document and for a document without Stats, as well as for a real count of
// zero.
std::int32_t DataService::TotalArmoryCount() const {
    std::shared_lock lock(_lock);
    return _staticData && _staticData->Stats ? _staticData->Stats->TotalArmoryItems : 0;
}

std::optional<std::string> DataService::ClientIP() const {
    std::shared_lock lock(_lock);
    if (!_staticData) return std::nullopt;
    return _staticData->ClientIP;
}

// Returns a copy because SetCDNURL rewrites the string in place in the live document; a reference
// would be read outside the lock.
std::optional<std::string> DataService::CDNURL() const {
    std::shared_lock lock(_lock);
    if (!_staticData) return std::nullopt;
    return _staticData->CDNURL;
}

// Writes into the document in force, so a later Configure with another document brings that
// document's own value. Without a document the URL is dropped, and the revision still advances.
void DataService::SetCDNURL(std::string cdnURL) {
    std::lock_guard writers(_writerMutex);
    std::unique_lock lock(_lock);
    if (_staticData) _staticData->CDNURL = std::move(cdnURL);
    _revision.fetch_add(1, std::memory_order_release);
}

// Uses the aliasing constructor of shared_ptr: the result points at the regions vector but shares
// ownership of the whole document, so nothing is copied and the vector lives as long as the caller
// holds the pointer.
std::shared_ptr<const std::vector<Region>> DataService::Regions() const {
    std::shared_lock lock(_lock);
    if (!_staticData || !_staticData->Regions) return nullptr;
    return std::shared_ptr<const std::vector<Region>>(_staticData, &*_staticData->Regions);
}

// Same aliasing as in Regions. The data:: prefix is needed because this method's name hides the
// type of the same name inside the class.
std::shared_ptr<const data::GameConfig> DataService::GameConfig() const {
    std::shared_lock lock(_lock);
    if (!_staticData || !_staticData->GameConfig) return nullptr;
    return std::shared_ptr<const data::GameConfig>(_staticData, &*_staticData->GameConfig);
}

// The id getters name the row type explicitly because Find uses T only in its return type, where
// it cannot be deduced.
std::shared_ptr<const Avatar> DataService::GetAvatar(std::int32_t id) const {
    return Find<Avatar>(&Tables::Avatars, id);
}
std::shared_ptr<const Badge> DataService::GetBadge(std::int32_t id) const {
    return Find<Badge>(&Tables::Badges, id);
}
std::shared_ptr<const BadgeCategory> DataService::GetBadgeCategory(std::int32_t id) const {
    return Find<BadgeCategory>(&Tables::BadgeCategories, id);
}
std::shared_ptr<const RoomConfig> DataService::GetRoomConfig(std::int32_t id) const {
    return Find<RoomConfig>(&Tables::RoomConfigs, id);
}
// The default is the room config with ID 0; null when no row has that ID.
std::shared_ptr<const RoomConfig> DataService::GetDefaultRoomConfig() const {
    return GetRoomConfig(0);
}
std::shared_ptr<const GameMode> DataService::GetGameMode(std::int32_t id) const {
    return Find<GameMode>(&Tables::GameModes, id);
}
std::shared_ptr<const Level> DataService::GetLevel(std::int32_t id) const {
    return Find<Level>(&Tables::Levels, id);
}
std::shared_ptr<const Map> DataService::GetMap(std::int32_t id) const {
    return Find<Map>(&Tables::Maps, id);
}
std::shared_ptr<const Medal> DataService::GetMedal(std::int32_t id) const {
    return Find<Medal>(&Tables::Medals, id);
}
std::shared_ptr<const MedalCategory> DataService::GetMedalCategory(std::int32_t id) const {
    return Find<MedalCategory>(&Tables::MedalCategories, id);
}
std::shared_ptr<const Milestone> DataService::GetMilestone(std::int32_t id) const {
    return Find<Milestone>(&Tables::Milestones, id);
}
std::shared_ptr<const Mutator> DataService::GetMutator(std::int32_t id) const {
    return Find<Mutator>(&Tables::Mutators, id);
}
std::shared_ptr<const Perk> DataService::GetPerk(std::int32_t id) const {
    return Find<Perk>(&Tables::Perks, id);
}
std::shared_ptr<const Playlist> DataService::GetPlaylist(std::int32_t id) const {
    return Find<Playlist>(&Tables::Playlists, id);
}
std::shared_ptr<const Season> DataService::GetSeason(std::int32_t id) const {
    return Find<Season>(&Tables::Seasons, id);
}
std::shared_ptr<const SeasonTier> DataService::GetSeasonTier(std::int32_t id) const {
    return Find<SeasonTier>(&Tables::SeasonTiers, id);
}
std::shared_ptr<const Stage> DataService::GetStage(std::int32_t id) const {
    return Find<Stage>(&Tables::Stages, id);
}
std::shared_ptr<const StageReward> DataService::GetStageReward(std::int32_t id) const {
    return Find<StageReward>(&Tables::StageRewards, id);
}
std::shared_ptr<const StoreBundleData> DataService::GetStoreBundleData(std::int32_t id) const {
    return Find<StoreBundleData>(&Tables::StoreBundles, id);
}
std::shared_ptr<const StoreBundleCategoryData> DataService::GetStoreBundleCategoryData(
    std::int32_t id) const {
    return Find<StoreBundleCategoryData>(&Tables::StoreBundleCategories, id);
}
std::shared_ptr<const Weapon> DataService::GetWeapon(std::int32_t id) const {
    return Find<Weapon>(&Tables::Weapons, id);
}
std::shared_ptr<const data::WeaponType> DataService::GetWeaponType(std::int32_t id) const {
    return Find<data::WeaponType>(&Tables::WeaponTypes, id);
}
std::shared_ptr<const WeaponTypeCategory> DataService::GetWeaponTypeCategory(std::int32_t id) const {
    return Find<WeaponTypeCategory>(&Tables::WeaponTypeCategories, id);
}
std::shared_ptr<const PerkCategory> DataService::GetPerkCategory(std::int32_t id) const {
    return Find<PerkCategory>(&Tables::PerkCategories, id);
}
std::shared_ptr<const Pack> DataService::GetPack(std::int32_t id) const {
    return Find<Pack>(&Tables::Packs, id);
}
std::shared_ptr<const PackCycle> DataService::GetPackCycle(std::int32_t id) const {
    return Find<PackCycle>(&Tables::PackCycles, id);
}
std::shared_ptr<const data::AvatarType> DataService::GetAvatarType(std::int32_t id) const {
    return Find<data::AvatarType>(&Tables::AvatarTypes, id);
}
std::shared_ptr<const JetTrailData> DataService::GetJetTrail(std::int32_t id) const {
    return Find<JetTrailData>(&Tables::JetTrails, id);
}
std::shared_ptr<const League> DataService::GetLeagueByID(std::int32_t id) const {
    return Find<League>(&Tables::Leagues, id);
}

// Scans the document's list on each call instead of using a table, so the cost grows with the
// number of weapons. The lock is held for the whole scan; FirstStockRow takes none itself.
std::shared_ptr<const Weapon> DataService::GetBaseWeapon(std::int32_t weaponTypeId) const {
    std::shared_lock lock(_lock);
    return _staticData ? FirstStockRow(_staticData->Weapons, &Weapon::WeaponTypeID, weaponTypeId) : nullptr;
}

std::shared_ptr<const Avatar> DataService::GetBaseAvatar(std::int32_t avatarTypeId) const {
    std::shared_lock lock(_lock);
    return _staticData ? FirstStockRow(_staticData->Avatars, &Avatar::AvatarTypeID, avatarTypeId) : nullptr;
}

// Adds to both list and table, so that Maps and GetMap both show the map. The table is keyed by
// the id passed in, while RemoveMap matches list rows by their own ID, so id has to equal map->ID
// for the two to stay in step. Without a configured document the call does nothing and the
// revision stays put.
void DataService::AddMap(std::int32_t id, std::shared_ptr<Map> map) {
    if (!map) throw std::invalid_argument("AddMap needs a map");
    std::lock_guard writers(_writerMutex);
    std::unique_lock lock(_lock);
    if (!_tables) return;
    if (!_staticData->Maps) _staticData->Maps.emplace();
    _staticData->Maps->push_back(map);
    _tables->Maps.insert_or_assign(id, std::move(map));
    _revision.fetch_add(1, std::memory_order_release);
}

// Erases each list row with this ID, duplicates included, and keeps null rows. An unknown id
// changes no data but still advances the revision. A caller already holding the map keeps it alive
// through its pointer.
void DataService::RemoveMap(std::int32_t id) {
    std::lock_guard writers(_writerMutex);
    std::unique_lock lock(_lock);
    if (!_tables) return;
    if (_staticData->Maps) {
        std::erase_if(*_staticData->Maps,
                      [id](const std::shared_ptr<Map>& map) { return map && map->ID == id; });
    }
    _tables->Maps.erase(id);
    _revision.fetch_add(1, std::memory_order_release);
}

}  // namespace skyrend::data
