#pragma once
// What the matchmaking service needs of its neighbours, each behind a small interface so that the service
// runs against the real backend client, squad service and game state in the application and against
// scripted stand-ins in tests. All calls and callbacks are on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/staticdata/Region.h"
#include "data/webservices/APIResponse.h"
#include "data/webservices/MatchmakingRecords.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/IMatcherService.h"
#include "online/matchmaking/MultiPinger.h"
#include "online/party/PartyEventType.h"

namespace skyrend::online {

template <class T>
using MatcherReply = std::function<void(const data::APIResponse<T>&)>;

// The matcher and portal calls of the backend client (all with the JWT header).
class IMatcherBackend {
public:
    virtual ~IMatcherBackend() = default;
    virtual void CreateMatcherTicket(const data::CreateTicketRequest& request,
                                     MatcherReply<data::Ticket> callback) = 0;
    virtual void GetMatcherTicket(const std::string& ticketID, MatcherReply<data::Ticket> callback) = 0;
    virtual void GetMatcherUserTicket(MatcherReply<data::Ticket> callback) = 0;
    virtual void DeleteSelfFromMatcherTicket(const std::string& ticketID,
                                             MatcherReply<data::NoData> callback) = 0;
    virtual void RequestCustomServer(const data::CreateServerRequest& request,
                                     MatcherReply<data::ServerInfo> callback) = 0;
    virtual void GetServer(const std::string& serverIdentifier, MatcherReply<data::ServerInfo> callback) = 0;
};

// The player, static data, settings, clocks, scene, preference store and texts the service reads.
class IMatcherEnvironment {
public:
    virtual ~IMatcherEnvironment() = default;
    virtual bool HasUserData() const = 0;
    virtual std::int32_t UserID() const = 0;
    virtual std::int32_t LevelID() const = 0;
    virtual std::int32_t Valor() const = 0;
    virtual std::int32_t PlayShards() const = 0;
    virtual std::int32_t SurvivalStageSelection() const = 0;
    virtual std::vector<std::int32_t> VersusModeSelection() const = 0;
    // The stored custom-game selection; none when it cannot be read.
    virtual std::optional<vireo::CustomGameParameters> CustomGameSelection() const = 0;
    virtual std::vector<data::Region> Regions() const = 0;
    // The mutator of the first versus event of that playlist, none when there is none.
    virtual std::optional<std::int32_t> EventMutator(std::int32_t playlistID) const = 0;
    // The playlist's maximum player count, none for an unknown playlist.
    virtual std::optional<std::int32_t> PlaylistMaxPlayers(std::int32_t playlistID) const = 0;
    virtual std::int32_t GameVersion() const = 0;
    virtual std::string ActiveSceneName() const = 0;
    virtual double GameTime() const = 0;
    virtual double RealTimeSinceStartup() const = 0;
    virtual std::int64_t UtcNowSeconds() const = 0;
    virtual std::int64_t ServerTimestamp() const = 0;

    virtual std::optional<std::string> GetStringPreference(const std::string& key) const = 0;
    // An integer stored by an earlier build; none when the key holds none.
    virtual std::optional<std::int32_t> GetIntPreference(const std::string& key) const = 0;
    virtual void SetStringPreference(const std::string& key, const std::string& value) = 0;
    virtual void DeletePreference(const std::string& key) = 0;
    virtual void SavePreferences() = 0;

    // The current-language text of a term; the key itself when it has none.
    virtual std::string Translate(std::string_view key) const = 0;
    virtual void DisplayBlockingMessage(const std::string& text, float seconds) = 0;
};

// One squad member as matchmaking reads it.
struct MatchmakingPartyMember {
    std::int32_t UserID = 0;
    std::int32_t LevelID = 0;
    std::int32_t Valor = 0;
    std::optional<RegionPings> GameServerPings;
    bool IsReady() const { return GameServerPings.has_value(); }
};

class IMatchmakingParty {
public:
    virtual ~IMatchmakingParty() = default;
    virtual bool IsLocalPlayerInParty() const = 0;
    virtual bool IsLocalPlayerHost() const = 0;
    virtual std::int32_t PartyCount() const = 0;
    virtual std::optional<std::string> InviteCode() const = 0;
    virtual std::vector<MatchmakingPartyMember> Members() const = 0;
    virtual std::optional<MatchmakingPartyMember> LocalMember() const = 0;
    virtual void SetGameServerPings(const std::optional<RegionPings>& pings) = 0;
    virtual void SendTicketID(const std::string& ticketID) = 0;
    virtual void SendServerID(const std::string& serverID) = 0;
    // A handled squad event: its type and, for "ticketId" and "serverId", the id.
    virtual vireo::MulticastEvent<PartyEventType, std::optional<std::string>>& EventReceived() = 0;
    virtual vireo::MulticastEvent<>& Disconnected() = 0;
};

// The running match as matchmaking reads it (for a squad rematch).
class IMatchmakingClient {
public:
    virtual ~IMatchmakingClient() = default;
    virtual bool Connected() const = 0;
    virtual bool HasLocalPlayer() const = 0;
    virtual bool LocalPlayerHasTeam() const = 0;
    virtual std::optional<std::int32_t> GameModeState() const = 0;
    // The game server the client plays on; none outside a match.
    virtual std::optional<std::string> ServerID() const = 0;
    // The rematch opt-in with the region pings.
    virtual void SendPingsForMatching(const RegionPings& pings) = 0;
    // The local player's id in the running match; none without one.
    virtual std::optional<std::uint16_t> LocalPlayerID() const = 0;
};

}  // namespace skyrend::online
