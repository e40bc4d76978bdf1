/*
 * Declares the service behind IDataService. Lists and id lookups both draw on what the last
 * Configure installed: _staticData holds the rows in list order, and _tables indexes the same rows
 * by id. Until Configure has run, lists and lookups answer null and TotalArmoryCount gives 0.
 * Returned pointers keep their data alive, so a caller can go on using them after a later
 * Configure or Dispose, and can compare Revision to learn that something has changed. Writers that
 * need both locks take _writerMutex before _lock.
 */
#pragma once
// The static data service: builds id tables from a static data document and answers lookups from any
// thread. Readers share one reader/writer lock that covers fetching a reference only. Configure builds
// the new tables aside (writing the row links into the new document's rows) and swaps document and
// tables in under the write lock, so a failed build leaves the previous state in force. Writers
// (Configure, AddMap, RemoveMap, SetCDNURL, Dispose) are serialised among themselves.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <vector>

#include "data/staticdata/IDataService.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::data {

class DataService : public IDataService {
public:
    explicit DataService(std::shared_ptr<zarvo::IZarvoLog> logger);
    ~DataService() override;
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    RowListView<Avatar> Avatars() const override;
    RowListView<data::AvatarType> AvatarTypes() const override;
    RowListView<JetTrailData> JetpackTrails() const override;
    // Bots have no id lookup: no table is built for them, so this list is the only way to reach
    // them here.
    RowListView<BotData> Bots() const override;
    RowListView<Badge> Badges() const override;
    RowListView<BadgeCategory> BadgeCategtories() const override;
    RowListView<RoomConfig> RoomConfigs() const override;
    RowListView<GameMode> GameModes() const override;
    RowListView<Level> Levels() const override;
    RowListView<Map> Maps() const override;
    RowListView<Medal> Medals() const override;
    RowListView<MedalCategory> MedalCategories() const override;
    RowListView<Milestone> Milestones() const override;
    RowListView<Mutator> Mutators() const override;
    RowListView<League> Leagues() const override;
    RowListView<Perk> Perks() const override;
    RowListView<Playlist> Playlists() const override;
    RowListView<Season> Seasons() const override;
    RowListView<SeasonTier> SeasonTiers() const override;
    RowListView<Stage> Stages() const override;
    RowListView<StageReward> StageRewards() const override;
    RowListView<StoreBundleData> StoreBundles() const override;
    RowListView<StoreBundleCategoryData> StoreBundleCategories() const override;
    std::int32_t TotalArmoryCount() const override;
    RowListView<Weapon> Weapons() const override;
    RowListView<Pack> Packs() const override;
    RowListView<PackCycle> PackCycles() const override;
    RowListView<data::WeaponType> WeaponTypes() const override;
    std::optional<std::string> ClientIP() const override;
    std::optional<std::string> CDNURL() const override;
    void SetCDNURL(std::string cdnURL) override;
    std::shared_ptr<const std::vector<Region>> Regions() const override;
    std::shared_ptr<const data::GameConfig> GameConfig() const override;
    RowListView<WeaponTypeCategory> WeaponTypeCategories() const override;
    RowListView<PerkCategory> PerkCategories() const override;
    const std::vector<NewsData>& News() const override { return _news; }
    void SetNews(std::vector<NewsData> news) override { _news = std::move(news); }
    const std::vector<VersusEventData>& Events() const override { return _events; }
    void SetEvents(std::vector<VersusEventData> events) override { _events = std::move(events); }

    // Shares ownership of the document and writes links into its rows, so the caller must not go
    // on changing it while readers use the service. A null document throws std::invalid_argument.
    void Configure(std::shared_ptr<StaticData> staticData) override;
    // Starts at 0 and grows by one per change: a Configure, an AddMap and a Dispose in turn give
    // 1, 2 and 3. The acquire load pairs with the writers' release increments, so a thread that
    // sees a new number also sees the writes made before it.
    std::uint64_t Revision() const override { return _revision.load(std::memory_order_acquire); }

    std::shared_ptr<const Avatar> GetAvatar(std::int32_t id) const override;
    std::shared_ptr<const Badge> GetBadge(std::int32_t id) const override;
    std::shared_ptr<const BadgeCategory> GetBadgeCategory(std::int32_t id) const override;
    std::shared_ptr<const RoomConfig> GetRoomConfig(std::int32_t id) const override;
    std::shared_ptr<const RoomConfig> GetDefaultRoomConfig() const override;
    std::shared_ptr<const GameMode> GetGameMode(std::int32_t id) const override;
    std::shared_ptr<const Level> GetLevel(std::int32_t id) const override;
    std::shared_ptr<const Map> GetMap(std::int32_t id) const override;
    void AddMap(std::int32_t id, std::shared_ptr<Map> map) override;
    void RemoveMap(std::int32_t id) override;
    std::shared_ptr<const Medal> GetMedal(std::int32_t id) const override;
    std::shared_ptr<const MedalCategory> GetMedalCategory(std::int32_t id) const override;
    std::shared_ptr<const Milestone> GetMilestone(std::int32_t id) const override;
    std::shared_ptr<const Mutator> GetMutator(std::int32_t id) const override;
    std::shared_ptr<const Perk> GetPerk(std::int32_t id) const override;
    std::shared_ptr<const Playlist> GetPlaylist(std::int32_t id) const override;
    std::shared_ptr<const Season> GetSeason(std::int32_t id) const override;
    std::shared_ptr<const SeasonTier> GetSeasonTier(std::int32_t id) const override;
    std::shared_ptr<const Stage> GetStage(std::int32_t id) const override;
    std::shared_ptr<const StageReward> GetStageReward(std::int32_t id) const override;
    std::shared_ptr<const StoreBundleData> GetStoreBundleData(std::int32_t id) const override;
    std::shared_ptr<const StoreBundleCategoryData> GetStoreBundleCategoryData(std::int32_t id) const override;
    std::shared_ptr<const Weapon> GetWeapon(std::int32_t id) const override;
    std::shared_ptr<const data::WeaponType> GetWeaponType(std::int32_t id) const override;
    std::shared_ptr<const WeaponTypeCategory> GetWeaponTypeCategory(std::int32_t id) const override;
    std::shared_ptr<const PerkCategory> GetPerkCategory(std::int32_t id) const override;
    // Takes a weapon type id, unlike GetWeapon, and returns the first rarity-0 weapon of that type
    // in list order, or null.
    std::shared_ptr<const Weapon> GetBaseWeapon(std::int32_t weaponTypeId) const override;
    std::shared_ptr<const Pack> GetPack(std::int32_t id) const override;
    std::shared_ptr<const PackCycle> GetPackCycle(std::int32_t id) const override;
    std::shared_ptr<const data::AvatarType> GetAvatarType(std::int32_t id) const override;
    std::shared_ptr<const JetTrailData> GetJetTrail(std::int32_t id) const override;
    // Takes an avatar type id and follows the same rule as GetBaseWeapon.
    std::shared_ptr<const Avatar> GetBaseAvatar(std::int32_t avatarTypeId) const override;
    std::shared_ptr<const League> GetLeagueByID(std::int32_t id) const override;

    // Releases document and tables: lists answer absent and lookups miss until the next Configure.
    void Dispose() override;

    // Describes the class by its interface and its logger constructor; a change to the
    // constructor's parameters has to be repeated here.
    static void Describe(zarvo::BuilderOf<DataService> auto& t) {
        t.Name("DataService")
            .template Base<IDataService>()
            .template Constructor<std::shared_ptr<zarvo::IZarvoLog>>();
    }

private:
    // Only declared here, which keeps the table layout out of the header; code that reads or
    // destroys a Tables has to live in the .cpp file.
    struct Tables;

    // The three templates from here on are defined in the .cpp file, so they can be instantiated
    // only there.
    template <class T>
    RowListView<T> List(RowList<T> StaticData::*list) const;
    template <class T, class Table>
    std::shared_ptr<const T> Find(Table Tables::*table, std::int32_t id) const;
    template <class T, class Table>
    void Fill(Table& table, const RowList<T>& list) const;

    // The build helpers work on the document and tables passed in and never touch _staticData or
    // _tables, so they need no _lock; Configure calls BuildTables with _writerMutex held.
    std::unique_ptr<Tables> BuildTables(StaticData& staticData) const;
    void FillAvatars(Tables& tables, const StaticData& staticData) const;
    void ParseMapLists(const StaticData& staticData) const;
    void FillWeapons(Tables& tables, const StaticData& staticData) const;
    void FileWeaponGoals(const Tables& tables, const StaticData& staticData) const;

    // A null logger is accepted: the message is dropped and the caller carries on.
    template <class... A>
    void LogError(std::string_view format, const A&... args) const {
        if (_logger) _logger->LogError(format, args...);
    }

    mutable std::shared_mutex _lock;          // guards _staticData and _tables; never taken recursively
    std::atomic<std::uint64_t> _revision{0};  // advanced under _lock by every writer of the tables
    std::mutex _writerMutex;                  // serialises the writers, held across a whole build
    // Shared because List, Regions and GameConfig hand out pointers that keep the whole document
    // alive beyond the next swap.
    std::shared_ptr<StaticData> _staticData;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    // Null exactly when _staticData is null. AddMap and RemoveMap rely on this: they test only
    // this pointer before using the document.
    std::unique_ptr<Tables> _tables;
    std::vector<NewsData> _news;
    std::vector<VersusEventData> _events;
};

}  // namespace skyrend::data
