#pragma once
// The game's static tables, answered by id for menus, HUD, the simulation and server room threads.
// Every list getter and lookup answers absent (null) before the first Configure, after Dispose and for
// an unknown id; no lookup substitutes a default row. Rows are shared read-only data. A list handed out
// keeps its document alive and stays consistent after a newer Configure (which replaces the document
// whole); only AddMap/RemoveMap change the live map list, and they belong to boot, before matches run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/NewsData.h"
#include "data/staticdata/StaticData.h"
#include "foundation/di/IDisposable.h"

namespace skyrend::data {

template <class T>
using RowListView = std::shared_ptr<const std::vector<std::shared_ptr<T>>>;

class IDataService : public zarvo::IDisposable {
public:
    virtual RowListView<Avatar> Avatars() const = 0;
    virtual RowListView<data::AvatarType> AvatarTypes() const = 0;
    virtual RowListView<JetTrailData> JetpackTrails() const = 0;
    virtual RowListView<BotData> Bots() const = 0;
    virtual RowListView<Badge> Badges() const = 0;
    virtual RowListView<BadgeCategory> BadgeCategtories() const = 0;
    virtual RowListView<RoomConfig> RoomConfigs() const = 0;
    virtual RowListView<GameMode> GameModes() const = 0;
    virtual RowListView<Level> Levels() const = 0;
    virtual RowListView<Map> Maps() const = 0;
    virtual RowListView<Medal> Medals() const = 0;
    virtual RowListView<MedalCategory> MedalCategories() const = 0;
    virtual RowListView<Milestone> Milestones() const = 0;
    virtual RowListView<Mutator> Mutators() const = 0;
    virtual RowListView<League> Leagues() const = 0;
    virtual RowListView<Perk> Perks() const = 0;
    virtual RowListView<Playlist> Playlists() const = 0;
    virtual RowListView<Season> Seasons() const = 0;
    virtual RowListView<SeasonTier> SeasonTiers() const = 0;
    virtual RowListView<Stage> Stages() const = 0;
    virtual RowListView<StageReward> StageRewards() const = 0;
    virtual RowListView<StoreBundleData> StoreBundles() const = 0;
    virtual RowListView<StoreBundleCategoryData> StoreBundleCategories() const = 0;
    // The document's armory item count; 0 without a document or without "stats".
    virtual std::int32_t TotalArmoryCount() const = 0;
    virtual RowListView<Weapon> Weapons() const = 0;
    virtual RowListView<Pack> Packs() const = 0;
    virtual RowListView<PackCycle> PackCycles() const = 0;
    virtual RowListView<data::WeaponType> WeaponTypes() const = 0;
    virtual std::optional<std::string> ClientIP() const = 0;
    virtual std::optional<std::string> CDNURL() const = 0;
    // Writes the document's content-server address; does nothing before a document is configured.
    virtual void SetCDNURL(std::string cdnURL) = 0;
    virtual std::shared_ptr<const std::vector<Region>> Regions() const = 0;
    virtual std::shared_ptr<const data::GameConfig> GameConfig() const = 0;
    virtual RowListView<WeaponTypeCategory> WeaponTypeCategories() const = 0;
    virtual RowListView<PerkCategory> PerkCategories() const = 0;
    // News and versus events: plain values for the main thread, independent of the document.
    virtual const std::vector<NewsData>& News() const = 0;
    virtual void SetNews(std::vector<NewsData> news) = 0;
    virtual const std::vector<VersusEventData>& Events() const = 0;
    virtual void SetEvents(std::vector<VersusEventData> events) = 0;

    // Builds the tables of the document and puts document and tables in force together. Problems in the
    // rows are logged and building goes on; if building fails (an exception passes on to the caller),
    // the previous document and tables stay in force. Throws std::invalid_argument for a null document.
    virtual void Configure(std::shared_ptr<StaticData> staticData) = 0;
    // Changes whenever a lookup may answer otherwise (Configure, Dispose, AddMap, RemoveMap, SetCDNURL): a
    // reader may keep what it looked up for as long as the revision it read before the lookup stays the same.
    virtual std::uint64_t Revision() const = 0;

    virtual std::shared_ptr<const Avatar> GetAvatar(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Badge> GetBadge(std::int32_t id) const = 0;
    virtual std::shared_ptr<const BadgeCategory> GetBadgeCategory(std::int32_t id) const = 0;
    virtual std::shared_ptr<const RoomConfig> GetRoomConfig(std::int32_t id) const = 0;
    virtual std::shared_ptr<const RoomConfig> GetDefaultRoomConfig() const = 0;  // the row with id 0
    virtual std::shared_ptr<const GameMode> GetGameMode(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Level> GetLevel(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Map> GetMap(std::int32_t id) const = 0;
    // Appends the map to the document's map list and files it under id, replacing a map filed there.
    // Only once configured. Throws std::invalid_argument for a null map.
    virtual void AddMap(std::int32_t id, std::shared_ptr<Map> map) = 0;
    // Removes every map with that ID from the document's map list, and the id from the map table.
    virtual void RemoveMap(std::int32_t id) = 0;
    virtual std::shared_ptr<const Medal> GetMedal(std::int32_t id) const = 0;
    virtual std::shared_ptr<const MedalCategory> GetMedalCategory(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Milestone> GetMilestone(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Mutator> GetMutator(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Perk> GetPerk(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Playlist> GetPlaylist(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Season> GetSeason(std::int32_t id) const = 0;
    virtual std::shared_ptr<const SeasonTier> GetSeasonTier(std::int32_t id) const = 0;
    virtual std::shared_ptr<const Stage> GetStage(std::int32_t id) const = 0;
    virtual std::shared_ptr<const StageReward> GetStageReward(std::int32_t id) const = 0;
    virtual std::shared_ptr<const StoreBundleData> GetStoreBundleData(std::int32_t id) const = 0;
    virtual std::shared_ptr<const StoreBundleCategoryData> GetStoreBundleCategoryData(
        std::int32_t id) const = 0;
    virtual std::shared_ptr<const Weapon> GetWeapon(std::int32_t id) const = 0;
    virtual std::shared_ptr<const data::WeaponType> GetWeaponType(std::int32_t id) const = 0;
    virtual std::shared_ptr<const WeaponTypeCategory> GetWeaponTypeCategory(std::int32_t id) const = 0;
    virtual std::shared_ptr<const PerkCategory> GetPerkCategory(std::int32_t id) const = 0;
    // The first rarity-0 weapon of the type in list order. A linear scan: for menus, not per tick.
    virtual std::shared_ptr<const Weapon> GetBaseWeapon(std::int32_t weaponTypeId) const = 0;
    virtual std::shared_ptr<const Pack> GetPack(std::int32_t id) const = 0;
    virtual std::shared_ptr<const PackCycle> GetPackCycle(std::int32_t id) const = 0;
    virtual std::shared_ptr<const data::AvatarType> GetAvatarType(std::int32_t id) const = 0;
    virtual std::shared_ptr<const JetTrailData> GetJetTrail(std::int32_t id) const = 0;
    // The first rarity-0 pilot of the pilot type in list order. A linear scan, like GetBaseWeapon.
    virtual std::shared_ptr<const Avatar> GetBaseAvatar(std::int32_t avatarTypeId) const = 0;
    virtual std::shared_ptr<const League> GetLeagueByID(std::int32_t id) const = 0;
};

}  // namespace skyrend::data
