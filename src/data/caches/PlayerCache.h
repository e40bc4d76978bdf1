#pragma once
// The signed-in player in memory: the JWT of the current login, the complete user data as last received,
// ownership totals per weapon type, pilot type, perk tier and for jets, and the player's play-mode choices
// in the preference store. Every inventory update list the backend sends is applied here: the paths are
// walked into the user data, new items raise alerts and unlock signals, a changed gold or paragon balance
// fires the currency signal once, and the totals are recounted.
//
// New user data goes through UpdateUserData (which recounts); UserData itself is the record as held.
// Main thread only: replies, the preference store and the signals all live there. Lookups of unknown ids,
// and every operation before the user data arrives, answer absent (or 0) without failing.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayModeType.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/CurrencyData.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/UserData.h"
#include "foundation/di/IDisposable.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/GameEnums.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::data {

class AlertService;

class PlayerCache : public zarvo::IDisposable {
public:
    static constexpr std::string_view PlayModeSelectedKey = "PlayModeSelected";
    static constexpr std::string_view VersusModeSelectedKey = "VersusModeSelected";
    static constexpr std::string_view VersusPlaylistSelectedKey = "VersusPlaylistSelected";
    static constexpr std::string_view SurvivalStageSelectedKey = "SurvivalStageSelected";
    static constexpr std::string_view CustomModeSelectedKey = "CustomModeSelected";
    static constexpr std::string_view DefaultVersusModes = "1,2,3,4";
    static constexpr std::int32_t DefaultVersusPlaylist = 3;
    static constexpr std::string_view NewAliasTerm = "general.you";

    PlayerCache() = default;
    // Pre-caches the path tables of the user data.
    PlayerCache(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<data::Pathing> pathing,
                std::shared_ptr<IDataService> dataService);
    ~PlayerCache() override;

    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<IDataService> DataService;
    std::shared_ptr<data::Pathing> Pathing;
    // Injected. The unlock signals must be present when an update completes an item, the alert service when
    // updates arrive and the match statistics when user data arrives; missing ones are logged and skipped.
    std::shared_ptr<data::WeaponUnlockedSignal> WeaponUnlockedSignal;
    std::shared_ptr<data::PerkUnlockedSignal> PerkUnlockedSignal;
    std::shared_ptr<data::CurrencyUpdatedSignal> CurrencyUpdatedSignal;  // may be absent: not fired then
    std::shared_ptr<UserSettingsData> UserSettings;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<data::AccruedPlayerStats> AccruedPlayerStats;
    std::shared_ptr<zarvo::ILocalization> Localization;

    // Absent until the first UpdateUserData.
    std::shared_ptr<data::UserData> UserData;

    // Stores the data, recounts the totals, gives a player who must choose a new alias and has none the
    // "general.you" text, records the highest valor for the match statistics and keeps the data in the
    // user settings for an offline start (saving them).
    void UpdateUserData(std::shared_ptr<data::UserData> userData);
    std::int32_t UserID() const;

    const std::string& UserJWT() const { return _userJWT; }
    void SetUserJWT(std::string jwt) { _userJWT = std::move(jwt); }

    // Absent: nothing happens. Otherwise every update is applied in order, then the totals are recounted.
    void ProcessInventoryUpdates(const std::optional<std::vector<InventoryUpdate>>& updates);

    // Applies one update (no alerts, signals or recount); the static weapon a "weapons" path names.
    std::shared_ptr<const Weapon> GetWeaponFromPath(std::string_view path, const nlohmann::json& amount);
    void UpdateWeaponTypeXP(std::int32_t weaponTypeID, std::int32_t xp);
    void UpdateWeaponTotal(std::int32_t weaponID, std::int32_t amount);
    std::shared_ptr<LoadoutData> GetLoadout(std::int32_t loadoutID) const;
    // Replaces the first loadout with the same id; nothing when none.
    void SetLoadout(const LoadoutData& loadout);

    std::shared_ptr<PlayerPerkData> GetPlayerPerk(std::int32_t perkID) const;
    std::shared_ptr<PlayerAvatarData> GetAvatarData(std::int32_t avatarID) const;
    std::shared_ptr<PlayerAvatarTypeData> GetAvatarTypeData(std::int32_t avatarTypeID) const;
    std::shared_ptr<PlayerJetData> GetJetData(std::int32_t jetID) const;
    std::shared_ptr<PlayerWeaponData> GetPlayerWeaponData(std::int32_t weaponID) const;
    std::shared_ptr<PlayerWeaponTypeData> GetWeaponType(std::int32_t weaponTypeID) const;
    bool IsAvatarOwned(std::int32_t avatarID) const;
    static std::int32_t FindCurrency(const std::vector<CurrencyData>& currencies, CurrencyType type);
    std::int32_t GetUniqueMedalCount() const;

    std::optional<PlayerWeaponRarityData> GetPlayerWeaponTotals(std::int32_t weaponTypeID) const;
    std::optional<PlayerWeaponRarityData> GetPlayerAvatarTotals(std::int32_t avatarTypeID) const;
    // Tiers 1 to 3; any other tier, or one not counted yet, gives an empty record of that tier.
    PlayerWeaponRarityData GetPlayerPerkTotals(std::int32_t tierID) const;
    PlayerWeaponRarityData GetPlayerJetpackTotals() const { return _playerJetpackTotal; }

    // The expiry of the daily-deals store slot; 0 when there is none or a slot is broken (logged).
    std::int64_t GetDailyDealsExpirationTime() const;
    bool IsStoreViewed() const;
    std::int64_t GetDailyChallengesExpirationTime() const;
    std::int64_t GetWeeklyChallengesExpirationTime() const;

    // The entry of the current user in the user settings, created when missing (the file is not written:
    // callers that change it call SaveUserSettings). Absent, after logging, without profile or settings.
    std::shared_ptr<IndividualUserSettingsData> GetOrCreateUserSettings();
    void SaveUserSettings();

    // Play-mode choices in the preference store; every save writes the store at once.
    PlayModeType GetPlayModeSelection() const;
    void SavePlayModeSelection(PlayModeType mode);
    std::vector<zarvo::GameModeType> GetVersusModeSelection() const;
    void SaveVersusModeSelection(const std::vector<zarvo::GameModeType>& modes);
    std::string GetVersusModeSelectionString() const;
    std::int32_t GetVersusPlaylistSelection() const;
    void SaveVersusPlaylistSelection(std::int32_t playlistID);
    std::int32_t GetSurvivalStageSelection() const;
    void SaveSurvivalStageSelection(std::int32_t stageID);
    std::int32_t GetPlaylistSelection() const;
    // The custom-game parameters as a JSON object keyed by their field names (enumerations as numbers); an
    // empty object, which reads as the default parameters, when nothing readable is stored.
    nlohmann::json GetCustomGameModeSelection() const;
    void SaveCustomModeSelection(const nlohmann::json& parameters);

    void Dispose() override;

    static void Describe(zarvo::TypeBuilder<PlayerCache>& t);

private:
    void RecountWeaponTypeTotals();
    void RecountAvatarTypeTotals();
    void RecountPerkTierTotals();
    void RecountJetTotal();
    void React(const PathToken& element, const std::string& field, const nlohmann::json& amount);
    void Alert(AlertType type, std::int32_t id);
    void Error(const char* text) const;
    std::string StoredVersusModes() const;
    RecordRef UserDataRef() const;

    std::map<std::int32_t, PlayerWeaponRarityData> _playerWeaponTotals;
    std::map<std::int32_t, PlayerWeaponRarityData> _playerAvatarTotals;
    std::map<std::int32_t, PlayerWeaponRarityData> _playerPerkTotals;
    PlayerWeaponRarityData _playerJetpackTotal{0, 0, 0};
    std::string _userJWT;
};

}  // namespace skyrend::data
