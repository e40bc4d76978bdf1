/*
 * Turns direct calls and game signals into telemetry events and hands them to one ITelemetrySinks.
 * Callers report through the catalogue methods, while the On... handlers have parameters shaped
 * for the signals gathered in Signals. Both ways in share the user id, the match record held in
 * _matchTelemetry and the remembered purchase screen. The three Post methods correspond to the
 * sink's three kinds of event: Engine, Design and Attribution. Initialize and Dispose stand apart
 * from the constructor, so the owner decides when the service starts and stops.
 */
#pragma once
// The client's analytics: start-up, scene loads, matchmaking, social actions, level-ups, unlocks, opened
// packs, purchases with game currency, tutorial steps, map votes, retention and the match record of the
// running match, each turned into up to three events (engine, design, attribution) for the sinks. Nothing is
// sent before authentication or between an application reload and the next one, and nothing is queued.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/boot/Telemetry.h"
#include "app/scenes/SceneLoader.h"
#include "data/staticdata/StoreBundleItemType.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "netcode/service/VireoSignals.h"
#include "platform/telemetry/MatchTelemetry.h"
#include "platform/telemetry/TelemetrySinks.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class ApplicationReloadSignal;
class BuildSettings;
class ClientAPIService;
class IDataService;
class PlayerCache;
class PurchasedWithGameCurrencySignal;
class ServerTime;
struct StoreBundleData;
struct StoreBundleItemData;
}  // namespace skyrend::data
namespace skyrend::app {
class MenuChangedSignal;
struct MenuChangeData;
}  // namespace skyrend::app
namespace skyrend::game {
class PlayerEntity;
}
namespace skyrend::online {
class GameStateChangedSignal;
class GameTimerChangedSignal;
class IClientPawn;
class JoinRequestGrantedSignal;
class LocalPawnCreatedSignal;
class MapChangedSignal;
class PawnKilledSignal;
class RoundStatsReceivedSignal;
class SpectateRequestGrantedSignal;
class TeamScoreChangedSignal;
struct KillInfo;
using game::PlayerEntity;
struct PawnEvent;
struct RoundEndStats;
}  // namespace skyrend::online

namespace skyrend::platform {

// Event names.
struct CustomEvents {
    // The text, not the constant's name, is what names an event, so editing a string starts a new
    // event while lines already written keep the old one. These are plain pointers: compare them
    // as std::string, since == between two of them compares addresses.
    static constexpr const char* BOOT = "BOOT";
    static constexpr const char* SCENE = "SCENE";
    static constexpr const char* MATCH_END = "MATCH_E";
    static constexpr const char* MATCH_RESULT = "MATCH_R";
    static constexpr const char* SPAWN = "SPAWN";
    static constexpr const char* KILL = "KILL";
    static constexpr const char* DEATH = "DEATH";
    static constexpr const char* BOUNTY = "BOUNTY";
    static constexpr const char* BOUNTY_HAD = "B_HAD";
    static constexpr const char* BOUNTY_KILLED = "B_KILL";
    static constexpr const char* PLAYER = "PLAYER";
    static constexpr const char* PLAYER_LVL_UP = "P_LVL_UP";
    static constexpr const char* WEAPON_TYPE_LVL_UP = "W_T_LVL_UP";
    static constexpr const char* GAME_CURRENCY_PURCHASE = "GAME_CUR_PURCHASE";
    static constexpr const char* UNLOCK_WEAPON_TYPE = "W_T_UNLOCK";
    static constexpr const char* UNLOCK_PERK = "P_UNLOCK";
    static constexpr const char* LEVEL_UP = "LVL_UP";
    // Ends in an underscore so that a number can follow directly: level 5 gives PLAYER_LVL_5.
    static constexpr const char* PLAYER_LEVEL_PREFIX = "PLAYER_LVL_";
    static constexpr const char* CURRENCY_GOLD = "GOLD";
    static constexpr const char* CURRENCY_PARAGON = "PARAGON";
    static constexpr const char* CURRENCY_SHARDS = "SHARDS";
    static constexpr const char* BUNDLE = "BUNDLE";
    static constexpr const char* DAY_ONE_RETAINED = "DAY1_RETAINED";
    static constexpr const char* DAY_SEVEN_RETAINED = "DAY7_RETAINED";
    static constexpr const char* FRIEND_REQUEST_SENT = "FRIEND_REQ";
    static constexpr const char* FRIEND_REQUEST_ACCEPTED = "FRIEND_RES";
    // Several social actions have two spellings, and neither can be built from the other by a
    // rule: here FRIEND_RES stands beside FRIEND_REQ_ACCEPT, while a squad invitation has
    // SQUAD_INVITE_REQ beside SQUAD_INVITE. Choose the constant deliberately, because both are
    // strings and a mix-up still compiles.
    static constexpr const char* FRIEND_REQUEST_ACCEPTED_GAME_ANALYTICS = "FRIEND_REQ_ACCEPT";
    static constexpr const char* CLAN_INVITE = "CLAN_INVITE";
    static constexpr const char* CLAN_REQUEST_JOIN = "CLAN_REQ_JOIN";
    static constexpr const char* CLAN_REQUEST_JOIN_GAME_ANALYTICS = "CLAN_REQUEST_JOIN";
    static constexpr const char* CLAN_INVITE_RESPONSE = "CLAN_INVITE_RES";
    static constexpr const char* CLAN_INVITE_RESPONSE_GAME_ANALYTICS = "CLAN_INVITE_ACCEPT";
    static constexpr const char* CLAN_REQUEST_JOIN_RESPONSE = "CLAN_REQ_JOIN_RES";
    static constexpr const char* CLAN_REQUEST_JOIN_RESPONSE_GAME_ANALYTICS = "CLAN_REQUEST_JOIN_ACCEPT";
    static constexpr const char* MATCH_VOTE = "MATCH_VOTE";
    static constexpr const char* MATCHMAKING_STARTED = "MATCHMAKING_STARTED";
    static constexpr const char* MATCHMAKING_CANCELLED = "MATCHMAKING_CANCELLED";
    static constexpr const char* SQUAD_INVITE_SENT = "SQUAD_INVITE_REQ";
    static constexpr const char* SQUAD_INVITE_SENT_GAME_ANALYTICS = "SQUAD_INVITE";
    static constexpr const char* SQUAD_INVITE_RESPONSE = "SQUAD_INVITE_RES";
    static constexpr const char* SQUAD_INVITE_RESPONSE_GAME_ANALYTICS = "SQUAD_INVITE_ACCEPT";
    static constexpr const char* PACK_OPEN = "PACK_OPEN";
    static constexpr const char* SHARD_PACK_OPEN = "SHARD_PACK_OPEN";
    static constexpr const char* MICRO_PACK_OPEN = "MICRO_PACK_OPEN";
    static constexpr const char* BUSTER_PACK_OPEN = "BUSTER_PACK_OPEN";
    static constexpr const char* MEGATON_PACK_OPEN = "MEGATON_PACK_OPEN";
    static constexpr const char* FTUE_STEP_COMPLETED = "FTUE_STEP_COMPLETED";
    static constexpr const char* FTUE_FINISH = "FTUE_FINISH";
};

// Methods marked override can be reached through ITelemetryService or ISceneTelemetry. The rest,
// such as LevelUp and StartMatchmaking, need a pointer or reference to this concrete type.
class TelemetryService final : public app::ITelemetryService, public app::ISceneTelemetry {
public:
    // Ascending, with gaps: 4, 6, 7 and 9 are not listed. A rise from level 2 to level 5 in one go
    // crosses two entries, 3 and 5, which only the old and the new level together reveal.
    static constexpr std::array<std::int32_t, 5> InstrumentedLevelUps{2, 3, 5, 8, 10};
    using Table = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

    // Forward declarations are enough for these members, because a shared_ptr captures its deleter
    // when it is created. Code that registers with a signal or fires it needs the full type.
    struct Signals {
        std::shared_ptr<data::ApplicationReloadSignal> ApplicationReload;
        std::shared_ptr<data::PurchasedWithGameCurrencySignal> Purchases;
        std::shared_ptr<app::MenuChangedSignal> MenuChanged;
        std::shared_ptr<online::GameStateChangedSignal> GameStateChanged;
        std::shared_ptr<online::GameTimerChangedSignal> GameTimerChanged;
        std::shared_ptr<online::JoinRequestGrantedSignal> JoinRequestGranted;
        std::shared_ptr<online::SpectateRequestGrantedSignal> SpectateRequestGranted;
        std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreated;
        std::shared_ptr<online::PawnKilledSignal> PawnKilled;
        std::shared_ptr<online::MapChangedSignal> MapChanged;
        std::shared_ptr<online::TeamScoreChangedSignal> TeamScoreChanged;
        std::shared_ptr<online::RoundStatsReceivedSignal> RoundStatsReceived;
        std::shared_ptr<vireo::DisconnectedSignal> Disconnected;
    };
    // Held by value in _s, so the shared pointers keep these collaborators alive at least as long
    // as the service.
    struct Services {
        std::shared_ptr<data::ClientAPIService> Client;
        std::shared_ptr<data::IDataService> Data;
        std::shared_ptr<data::PlayerCache> Cache;
        std::shared_ptr<data::BuildSettings> Build;
        std::shared_ptr<data::ServerTime> ServerTime;
        std::shared_ptr<zarvo::IZarvoLog> Logger;
        // Whether the internet answers; a desktop reaches it through its local network ("wifi").
        std::function<bool()> Reachable;
        // Has a default, so only a caller that wants to control time has to set it. Reachable and
        // ScreenName have none and start empty; calling an empty std::function throws
        // std::bad_function_call, so they need a value or a test before the call.
        std::function<MatchTelemetry::Clock::time_point()> Now = MatchTelemetry::Clock::now;
        // The name of a menu screen by its id (the place of a purchase).
        std::function<std::string(std::int32_t)> ScreenName;
    };

    TelemetryService(std::shared_ptr<ITelemetrySinks> sinks, Services services, Signals signals);
    ~TelemetryService() override;
    // Deleting the copy operations also leaves the class without move operations. The object
    // therefore keeps one address for its whole life, which matters to anything that holds a
    // pointer to it.
    TelemetryService(const TelemetryService&) = delete;
    TelemetryService& operator=(const TelemetryService&) = delete;

    void Initialize();
    void Dispose();

    // ---- the catalogue ----
    void Boot(std::int32_t milliseconds) override;
    // Start and completion both carry the two scene names, but only the completion carries a
    // duration, so the caller measures the load itself.
    void StartSceneLoad(const std::string& from, const std::string& to) override;
    void CompleteSceneLoad(const std::string& from, const std::string& to,
                           std::int32_t milliseconds) override;
    // bool and int convert to each other silently, so arguments in the wrong order still compile.
    // CancelMatchmaking takes the same first two arguments.
    void StartMatchmaking(bool inSquad, std::int32_t squadSize, std::int32_t playShards, bool didOptIn);
    void CancelMatchmaking(bool inSquad, std::int32_t squadSize);
    // Four integers of one type, in the order user, level, user, level, sender first. The compiler
    // cannot notice a swap: for user 70 at level 4 asking user 81 at level 9 the call is (70, 4,
    // 81, 9).
    void FriendRequestSent(std::int32_t fromUser, std::int32_t fromLevel, std::int32_t toUser,
                           std::int32_t toLevel);
    void FriendRequestResponse(std::int32_t fromUser, std::int32_t fromLevel, std::int32_t toUser,
                               std::int32_t toLevel, std::int32_t status);
    // The old level comes first; a swapped pair would compile and describe a falling level.
    void LevelUp(std::int32_t oldLevel, std::int32_t newLevel, std::int32_t xpRequired);
    void WeaponUnlocked(std::int32_t weaponTypeID, std::int32_t blueprints);
    void PerkUnlocked(std::int32_t perkID, std::int32_t blueprints);
    void MapVote(const std::string& gameMode, const std::string& mapName) override;
    void TutorialStarted() override;
    void TutorialCompleted(app::FTUEStep step) override;
    void TutorialFinished() override;
    void PackOpen(std::int32_t bundleID, std::int32_t categoryID, app::TelemetryPackType packType,
                  const std::vector<data::PackItemData>& items) override;
    void ClanJoinRequest(std::int32_t clanID, std::int32_t fromUserID, std::int32_t fromUserLevel) override;
    bool DidBlueprintAwardCompleteItem(data::StoreBundleItemType type, std::int32_t itemID) const;

    // ---- the sinks, silent while no user is authenticated ----
    void PostToEngineAnalytics(const std::string& name, const Table& pairs);
    // The name arrives in pieces, whereas the sink takes it as one string with ":" between its
    // parts. A missing value differs from zero: LineTelemetrySinks adds nothing for nullopt but "
    // (0.0)" for 0.
    void PostDesignEvent(const std::vector<std::string>& parts, std::optional<float> value = std::nullopt);
    // Values are text here, so numbers have to be converted before the call, unlike in Table,
    // whose values are JSON and keep their type.
    void PostToAttribution(const std::string& name, const StringTable& pairs);

    // ---- handlers ----
    void OnUserAuthenticated(const std::int32_t& userID);
    void OnUserDataReceived();
    void OnApplicationReload();
    // The arguments do not say where the player was when buying, so the place has to come from
    // state kept between calls, namely _purchaseScreenID.
    void OnPurchaseWithGameCurrency(const std::shared_ptr<const data::StoreBundleData>& bundle,
                                    const std::vector<data::StoreBundleItemData>& items,
                                    const zarvo::CurrencyType& currency);
    void OnMenuChanged(const app::MenuChangeData& data);
    void OnGameStateChanged(const game::GameState& state);
    void OnGameTimerChanged(const double& secondsLeft);
    void OnJoinGranted(const std::int32_t&);
    void OnSpectateGranted();
    // A reference to a const pointer: the handler cannot redirect the pointer, but the pawn behind
    // it stays mutable. It conveys no ownership, so keeping it beyond the call needs a separate
    // guarantee that the pawn still exists.
    void OnLocalPawnCreated(online::IClientPawn* const& pawn);
    // online::PlayerEntity is game::PlayerEntity, brought in by the using-declaration above, not a
    // second type. The instigator may be null; ThirdPartyServices tests for that on the same
    // signal.
    void OnPawnKilled(online::PlayerEntity* const& victim, online::PlayerEntity* const& instigator,
                      const online::KillInfo& info);
    void OnMapChanged(const std::int32_t& mapID);
    void OnTeamScoreChanged(const game::GameTeam& team, const std::int32_t& score);
    void OnRoundStatsReceived(online::RoundEndStats* const& stats);
    void OnDisconnected(const vireo::ConnectionStatus&, const std::string&);
    void SelectLoadout(std::int32_t index);
    void MatchEnd();

    std::int32_t UserID() const { return _userId; }
    // Null while there is no record. The service keeps ownership, so the pointer dangles once
    // _matchTelemetry is reset or replaced; fetch it anew instead of storing it.
    MatchTelemetry* Match() { return _matchTelemetry.get(); }

private:
    void CachePlayerLoadout();
    std::int32_t GetPlayerWeaponTypeLvlId(std::int32_t weaponTypeID) const;
    void InitializeDesignEvents();
    void ForgetLocalPawn();
    void OnPawnEvent(const online::PawnEvent& event);
    // Changes the caller's table in place. A Table is a vector, so it keeps insertion order and
    // does not merge equal keys: adding a key twice leaves two entries.
    void AddReachability(Table& table) const;

    std::shared_ptr<ITelemetrySinks> _sinks;
    Services _s;
    Signals _signals;
    // -1 stands for no user until an id is stored, and UserID() returns it unchanged.
    std::int32_t _userId = -1;
    std::unique_ptr<MatchTelemetry> _matchTelemetry;
    // Alive while the local pawn's events are heard.
    std::shared_ptr<bool> _pawnGuard;
    // Remembered from menu changes for the next purchase; 0 until a screen id has been stored.
    std::int32_t _purchaseScreenID = 0;
    bool _listening = false;
};

}  // namespace skyrend::platform
