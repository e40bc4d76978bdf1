// The round-stats message and the end-of-match accounting: the record the end-of-round screens read, the
// profile as it was before the match's inventory changes, the shards and valor gained, and medal alerts.

#include <algorithm>
#include <cmath>

#include "data/caches/AlertService.h"
#include "data/caches/ServerTime.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::online {

namespace {

// Each present record of `list` by id; a repeated id is logged and the first record kept.
template <class Record, class Value, class Copy>
void SnapshotByID(const data::ItemList<Record>& list, std::map<std::int32_t, Value>& into,
                  zarvo::IZarvoLog& log, const char* duplicateText, Copy copy) {
    // A missing list leaves the target map as it was.
    if (!list) return;
    for (const auto& record : *list) {
        if (!record) continue;
        // The check also sees entries the map held before the call, so a caller that wants a fresh
        // snapshot has to pass an empty map.
        if (into.contains(record->ID)) {
            log.LogError(duplicateText, record->ID);
            continue;
        }
        into.emplace(record->ID, copy(*record));
    }
}

}  // namespace

// Brings the stored count forward from its last update to the current server time. Without a
// server time or a game config the stored count comes back unchanged, not even clamped.
std::int32_t SkyrendClientService::CalculatePlayShards(std::int32_t lastPlayShards,
                                                       std::int64_t lastShardUpdate) const {
    std::int64_t now = 0;
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) return lastPlayShards;
    const std::shared_ptr<const data::GameConfig> config = DataService ? DataService->GameConfig() : nullptr;
    if (!config) return lastPlayShards;
    const auto secondsPassed = std::int32_t(now - lastShardUpdate);
    return PlayShards(secondsPassed, lastPlayShards, config->PlayShardsRefillLimit,
                      config->PlayShardsRefillAmount, config->PlayShardsRefillInterval);
}

// Adds one amount per full interval passed and clamps the sum to 0..maximum. With last 3, maximum
// 10, amount 2 and interval 600, 1500 s make 2 full intervals and give 7; 6000 s make 10, and the
// sum of 23 is cut to 10.
std::int32_t SkyrendClientService::PlayShards(std::int32_t secondsPassed, std::int32_t last,
                                              std::int32_t maximum, std::int32_t amount,
                                              std::int32_t interval) {
    // A zero interval would divide by zero below, so nothing is refilled and the count is only
    // clamped. Raising a negative maximum to 0 keeps the clamp's bounds in order, which std::clamp
    // requires.
    if (interval == 0) return std::clamp(last, 0, std::max(0, maximum));
    const std::int64_t refills = std::int64_t(std::floor(double(secondsPassed) / double(interval)));
    // The sum is formed in 64 bits and clamped before the cast, so a long absence cannot overflow
    // it.
    return std::int32_t(std::clamp<std::int64_t>(last + refills * amount, 0, std::max(0, maximum)));
}

// Copies the records by value, because the originals are in the cache that the inventory updates
// are about to change.
void SkyrendClientService::RecordOldWeaponTypes(
    std::map<std::int32_t, data::PlayerWeaponTypeData>& into) const {
    if (!PlayerCache || !PlayerCache->UserData) return;
    SnapshotByID(PlayerCache->UserData->WeaponTypes, into, Log(), "Duplicate weapon type! {0}",
                 [](const data::PlayerWeaponTypeData& record) {
                     data::PlayerWeaponTypeData copy;
                     copy.ID = record.ID;
                     copy.BlueprintsCollected = record.BlueprintsCollected;
                     copy.IsOwned = record.IsOwned;
                     copy.LevelID = record.LevelID;
                     copy.WeaponSelected = record.WeaponSelected;
                     copy.XP = record.XP;
                     copy.UpgradeLevelID = 0;  // left out of the snapshot
                     return copy;
                 });
}

// Keeps the amount per medal ID, for RefreshMedalAlerts to compare with after the updates.
void SkyrendClientService::RecordOldWeaponMedals(std::map<std::int32_t, std::int32_t>& into) const {
    if (!PlayerCache || !PlayerCache->UserData) return;
    SnapshotByID(PlayerCache->UserData->Medals, into, Log(), "Duplicate medal! {0}",
                 [](const data::UserMedalData& record) { return record.Amount; });
}

// Expects amounts recorded before the inventory updates and runs after them. A medal alerts only
// when it goes from absent or 0 to a positive amount: with old amounts 5:0 and 7:2 and new ones
// 5:1, 7:3 and 9:1, medals 5 and 9 alert, while 7 does not.
void SkyrendClientService::RefreshMedalAlerts(const std::map<std::int32_t, std::int32_t>& oldMedals) {
    if (!AlertService || !PlayerCache || !PlayerCache->UserData || !PlayerCache->UserData->Medals) return;
    for (const auto& record : *PlayerCache->UserData->Medals) {
        if (!record || record->Amount <= 0) continue;
        const auto old = oldMedals.find(record->ID);
        if (old == oldMedals.end() || old->second == 0)
            AlertService->AddAlert(data::AlertType::Medal, record->ID);
    }
}

// Works in a fixed order: read the message, record the old profile, weapon types and medals, apply
// the inventory updates, add up the gains, fire the signal and raise medal alerts. Recording any
// old value after the updates would make before and after equal.
void SkyrendClientService::OnRoundStatsReceived(vireo::DataReader& reader) {
    if (_replayMode) EndReplay();
    // The whole message first: a truncated one changes nothing.
    RoundEndStats read;
    const bool won = reader.ReadBool();
    const bool tied = reader.ReadBool();
    read.LastWave = reader.ReadInt32();
    // The wave is tested first and a tie before a win, so a last wave of 12 gives WaveComplete
    // even with the tied flag set, and Lost is what remains.
    read.RoundResult = read.LastWave > 0 ? RoundResult::WaveComplete
                       : tied            ? RoundResult::Tied
                       : won             ? RoundResult::Won
                                         : RoundResult::Lost;
    // The order of this list is the order of the values in the message; moving an entry would put
    // numbers into the wrong fields without any error.
    for (std::int32_t* field :
         {&read.Kills, &read.Deaths, &read.Assists, &read.Suicides, &read.Medals, &read.Score, &read.Accuracy,
          &read.BestKillStreak, &read.ValorDelta, &read.EventBonus})
        *field = reader.ReadInt32();
    const bool hasBounty = reader.ReadBool();
    const bool killedBounty = reader.ReadBool();
    read.FirstWinXP = reader.ReadInt32();
    read.SquadSizeBonusXPPercent = reader.ReadSingle();
    read.PlayAgainBonusXPPercent = reader.ReadSingle();
    const std::uint8_t codes = reader.ReadByte();
    for (std::uint8_t i = 0; i < codes; ++i) {
        // Read in a statement of its own: in an assignment the right side is evaluated first, so
        // reading the ID inside the brackets below would take the string before it.
        const std::int32_t userID = reader.ReadInt32();
        read.PartyInviteCodes[userID] = reader.ReadString();
    }
    const std::uint8_t count = reader.ReadByte();
    std::vector<data::InventoryUpdate> updates;
    for (std::uint8_t i = 0; i < count; ++i) {
        data::InventoryUpdate update;
        update.Path = reader.ReadString();
        // Two bits select how the amount is stored: 0 for an integer, 1 for a double narrowed to
        // float, 2 for a string.
        const std::uint32_t code = reader.ReadBits(2);
        switch (code) {
            case 0:
                update.Amount = reader.ReadInt32();
                break;
            case 1:
                update.Amount = float(reader.ReadDouble());
                break;
            case 2:
                update.Amount = reader.ReadString();
                break;
            default:
                // The remaining code, 3, reads no amount; the update is still queued, with amount
                // 0.
                Log().LogError("Unexpected type code: {0} in item path: {1}", code, update.Path);
                update.Amount = 0;
                break;
        }
        updates.push_back(std::move(update));
    }

    // With a shared record the whole of it is replaced, so nothing from the previous match
    // survives, and stats refers to it from here on. Without one, stats is the local, and the
    // pointer given to the signal below is valid only until this method returns.
    RoundEndStats& stats = RoundStats ? *RoundStats : read;
    if (RoundStats) *RoundStats = std::move(read);
    stats.HasBounty = hasBounty;
    stats.KilledBounty = killedBounty;
    std::int32_t shardsBefore = 0;
    std::int32_t valorBefore = 0;
    const data::ProfileData* profile =
        PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile.get() : nullptr;
    // Has to run before the inventory updates, which may change these same profile values.
    if (profile != nullptr) {
        stats.PreviousGold = profile->Gold;
        stats.PreviousXP = profile->XP;
        stats.PreviousLevelID = profile->LevelID;
        stats.PreviousAverageScore = profile->AverageScore;
        stats.PreviousAverageKills = profile->AverageKills;
        stats.PreviousAverageDeaths = profile->AverageDeaths;
        stats.PreviousAverageKillDeathRatio = profile->AverageKDRatio();
        stats.PreviousAverageKillStreak = profile->AverageKillStreak;
        stats.PreviousAverageMedals = profile->AverageMedals;
        stats.PreviousBestScore = profile->BestScore;
        stats.PreviousBestKills = profile->BestKills;
        stats.PreviousBestKillDeathRatio = profile->BestKDRatio;
        stats.PreviousBestKillStreak = profile->BestKillStreak;
        stats.PreviousBestMedals = profile->BestMedals;
        stats.PreviousDoublerShards = profile->DoublerShards;
        // The stored play shards are only current as of their last update, so the refills since
        // then are added for the before value.
        stats.PreviousPlayShards = CalculatePlayShards(profile->PlayShards, profile->DateLastShardsUpdate);
        stats.PreviousShards = profile->Shards;
        shardsBefore = profile->Shards;
        valorBefore = profile->Valor;
    }
    stats.PreviousWeaponTypes.clear();
    RecordOldWeaponTypes(stats.PreviousWeaponTypes);
    std::map<std::int32_t, std::int32_t> oldMedals;
    RecordOldWeaponMedals(oldMedals);

    if (PlayerCache) PlayerCache->ProcessInventoryUpdates(updates);
    // Fetched again because the updates may have replaced the user data or the profile, and the
    // earlier pointer could then dangle.
    profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile.get() : nullptr;
    if (AccruedStats && profile != nullptr) {
        // Adds the difference to a running total across matches: 100 shards before and 130 after
        // add 30, and a drop lowers the total.
        AccruedStats->AccruedShards += profile->Shards - shardsBefore;
        AccruedStats->AccruedValor += profile->Valor - valorBefore;
    }
    if (NotificationScheduler) NotificationScheduler->ScheduleShardFillNotification();
    // Fired once the record is filled and the updates are applied, so a handler sees the old
    // values in stats and the new ones in the cache.
    Fire(_signals.RoundStatsReceived, &stats);
    RefreshMedalAlerts(oldMedals);
}

}  // namespace skyrend::online
