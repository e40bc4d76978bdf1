#pragma once
// Who is in a match room and as what: the join data a connecting client receives, join and spectate
// requests (queued from the message handlers, run by the room tick), team changes, the spectator list, and
// leaves with their rejoin memory (custom games) and quit record (humans leaving during play). Keeps the
// client-to-player map. Room work thread only, except the two request queues, which have locks of their own.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/webservices/ServerSubmitScoresPayload.h"
#include "data/webservices/ServerUserData.h"
#include "game/core/GameTeam.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/ModeSpawnRules.h"
#include "game/server/JoinRequest.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/IDataWriter.h"

namespace vireo {
class IServerClient;
}

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::game {

class SkyrendRoom;

class RoomMembership {
public:
    explicit RoomMembership(SkyrendRoom& room) : _room(room) {}
    RoomMembership(const RoomMembership&) = delete;
    RoomMembership& operator=(const RoomMembership&) = delete;

    // ---- joins ----
    // Writes the room's join data for a client that has just connected and queues its join or seats it as a
    // spectator. False when the client is turned away (disconnected, nothing written).
    bool OnClientJoined(vireo::IServerClient& client, vireo::DataWriter& writer);
    void HandleMsgRequestJoin(vireo::IServerClient& sender, vireo::DataReader& reader);
    void HandleMsgRequestSpectate(vireo::IServerClient& sender, vireo::DataReader& reader);
    void HandleMsgRequestTeamChange(vireo::IServerClient& sender, vireo::DataReader& reader);
    // Runs the queued join requests, then the queued spectate requests.
    void ProcessQueued();
    void ProcessRequestJoin(const JoinRequest& request);
    void ProcessRequestSpectate(const std::shared_ptr<vireo::IServerClient>& client);
    // The user record and the tournament parameters of message 11.
    static data::ServerUserData ReadUserData(vireo::DataReader& reader);
    static data::SkillzMatchData ReadSkillzParameters(vireo::DataReader& reader);
    // Writes the body of the pickup schedule: the spawners that hold no pickup right now.
    static void WritePickupSchedule(vireo::IDataWriter& writer,
                                    std::span<const ModeSpawnRules::ItemSpawner> spawners);
    void LoadSkillzMatch(const data::SkillzMatchData& matchData);
    // False (logged) when the session's map has no survival stage.
    bool LoadSkillzSurvivalStage();

    // ---- spectators ----
    std::span<vireo::IServerClient* const> Spectators() const noexcept { return _spectators; }
    void UpdateSpectatorList();
    void KickNonHostSpectators();

    // ---- leaves ----
    void OnClientLeft(vireo::IServerClient& client);
    bool RemoveClientPlayer(vireo::IServerClient& client, bool fillInBot);
    // Records a human's quit during play, then removes the player from the match.
    void RemovePlayer(PlayerEntity& player);

    // ---- players, quits and rejoins ----
    PlayerEntity* PlayerOf(const vireo::IServerClient& client) const;
    // Maps the client to `player`; a different player the client had is removed from the match first.
    void SetClientPlayer(vireo::IServerClient& client, PlayerEntity& player);
    std::span<const std::int32_t> QuitPlayers() const noexcept { return _quitPlayers; }
    void ForgetQuitPlayers() noexcept { _quitPlayers.clear(); }
    const std::unordered_map<std::int32_t, GameTeam>& CustomGameRejoins() const noexcept {
        return _customGameRejoins;
    }
    void ForgetRejoins() noexcept { _customGameRejoins.clear(); }

private:
    PlayerEntity* CreatePlayer(const data::ServerUserData& data, GameTeam team, vireo::IServerClient& client);
    // Tournament parameters the static data does not know are dropped (a client must not pick them freely).
    std::optional<data::SkillzMatchData> CheckedMatchData(const data::SkillzMatchData& matchData) const;
    zarvo::IZarvoLog& Log() const;

    SkyrendRoom& _room;
    std::unordered_map<const vireo::IServerClient*, PlayerEntity::PlayerRef> _playerMap;
    std::vector<vireo::IServerClient*> _spectators;
    std::vector<std::string> _tempSpectatorNames;
    std::mutex _joinLock;
    std::vector<JoinRequest> _joinQueue;
    std::mutex _spectateLock;
    std::vector<std::shared_ptr<vireo::IServerClient>> _spectateQueue;
    std::vector<ModeSpawnRules::ItemSpawner> _tempItemSpawners;
    std::vector<std::int32_t> _quitPlayers;
    std::unordered_map<std::int32_t, GameTeam> _customGameRejoins;
};

}  // namespace skyrend::game
