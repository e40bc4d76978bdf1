#pragma once
// The bot players of one room: it fills the room up to its player limit, makes placeholder bots for the
// matchmade users of a public match before they connect (from the backend's user records), puts a bot in the
// place of a human who drops during play (the bot takes the human's pawn and statistics), makes the bots and
// survival drones the modes and console commands ask for, frees a bot's slot for a joining human and, in
// custom games, rescales the bots' valor (and so their difficulty) to the humans in the room.
//
// Room work thread only. The placeholder request's reply arrives on the API service's thread and only
// dispatches its handling to the room's dispatcher; a reply for a room whose bots are gone is dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/webservices/ServerUserData.h"
#include "game/core/GameTeam.h"
#include "game/core/StaticRows.h"
#include "game/modes/BotConfig.h"

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class BotPlayerEntity;
class PlayerEntity;
class PlayerSpawnAnchor;
class RoomLoadouts;
class SkyrendGameCore;
class SkyrendRoom;

class RoomBots {
public:
    static constexpr const char* PlayerTemplateName = "Player";
    static constexpr const char* BotTemplateName = "BotPlayer";
    static constexpr const char* DroneName = "DRONE";
    // Half-width of the random valor spread of custom-game bots, as a fraction of the humans' average.
    static constexpr float BotValorVariance = 0.5f;
    // A new player's first matchmade game: this map in this game mode, without a map vote.
    static constexpr std::int32_t SkipVoteMapID = 1;
    static constexpr std::int32_t SkipVoteModeID = 2;
    static constexpr std::int32_t NewPlayerPlaylistID = 3;
    // A solo matchmade user at or below this valor gets easy bots on its team.
    static constexpr std::int32_t NewPlayerMaxValor = 9;

    // `loadouts` may be null: players then get no kits from here.
    RoomBots(SkyrendRoom& room, RoomLoadouts* loadouts);
    ~RoomBots();
    RoomBots(const RoomBots&) = delete;
    RoomBots& operator=(const RoomBots&) = delete;

    // ---- player creation; both spawn the new player in the room ----
    // A player from a user's server data (kits and round challenges from it). With a client, a player the
    // client already had is removed and the client maps to the new one. Null (logged) without the template.
    PlayerEntity* CreatePlayer(const data::ServerUserData& userData, std::string_view templateName,
                               GameTeam preferredTeam, vireo::IServerClient* client);
    // A player from a bare name: pilot and jetpack 0, kits without user data, no challenge progress.
    PlayerEntity* CreatePlayer(const std::string& name, std::int32_t userID, std::string_view templateName,
                               GameTeam preferredTeam, vireo::IServerClient* client);

    // ---- bots ----
    // Adds bots while the mode auto-spawns them and the match has fewer players than the session allows.
    void FillBots();
    // A Medium bot at the mode's spawn point.
    BotPlayerEntity* CreateBot();
    // A bot with the next pool identity ("[BOT<user id>]" in custom games unless the config names it), the
    // config's team or an automatic one, and a pawn turned to the config's spawn angle only in a gameplay
    // state. `spawnPoint` null: the mode's choice.
    BotPlayerEntity* CreateBot(const PlayerSpawnAnchor* spawnPoint, BotConfig config);
    // The bot of the console: at the arena's spawn anchor of that name (the mode's choice when none is).
    BotPlayerEntity* CreateBot(std::string_view spawnPointName, bool isFacingRight, std::int32_t health,
                               bool allowHealthRecharge, bool suppressSpawns, bool disableSelfDamage,
                               const std::optional<std::string>& nameOverride);
    // The bot that takes a leaving human's place: its name, user id, team, statistics and kits, and during
    // gameplay its pawn. Call before the human is removed.
    BotPlayerEntity* CreateBot(PlayerEntity& replacing);
    // A placeholder for a matchmade user who has not connected yet.
    BotPlayerEntity* CreateBotForPlayer(const data::ServerUserData& userData, GameTeam team);
    // The player record of one survival drone; the caller gives it its pawn.
    BotPlayerEntity* CreateSuicideRobotPlayer(BotConfig config);
    // Frees a slot for a joining human of `team` (All when it has none).
    void RemoveBotForPlayer(GameTeam team);
    // Custom games only: every bot's valor is spread around the humans' average and its difficulty follows.
    void RecalculateBotDifficulties();
    // Asks the backend for the records of the matchmade users and makes their placeholders, then fills the
    // room; without a backend, or when the request fails (logged), it only fills the room.
    void SpawnPlaceholderPlayers();

private:
    struct Placeholders;

    SkyrendGameCore* Core() const;
    bool IsCustom() const;
    // The front identity of the pool, or a generated one when the pool is empty.
    std::shared_ptr<const data::BotData> TakeIdentity();
    BotPlayerEntity* CreateBotPlayer(const std::string& name, std::int32_t userID, GameTeam team);
    // A bot with the pool's front identity, named by `name` from it, and `config` applied; the identity goes
    // back to the pool when no bot could be made.
    template <class NameOf>
    BotPlayerEntity* CreatePooledBot(const NameOf& name, GameTeam team, const BotConfig& config);
    // Lists the bot and enables its AI; answers its spawn point (`spawnPoint`, else the mode's choice).
    const PlayerSpawnAnchor* ListBot(BotPlayerEntity& bot, const PlayerSpawnAnchor* spawnPoint);
    bool InGameplay() const;
    void OnPlaceholderRecords(const std::vector<data::ServerUserData>& users, const Placeholders& request);

    SkyrendRoom& _room;
    RoomLoadouts* _loadouts;
    std::int32_t _generatedIdentities = 0;
    // Replies hold this weakly: a reply for bots that are gone finds it expired.
    std::shared_ptr<RoomBots*> _self;
};

}  // namespace skyrend::game
