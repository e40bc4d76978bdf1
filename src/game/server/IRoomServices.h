#pragma once
// The room's services that later work supplies: bots, the score ledger, loadouts, bounties and the pickup
// schedule, round challenges, chat and emotes, and the room's console commands. The room calls them at
// fixed points of its flow on its own work thread; every default does nothing, so a room without them
// plays a plain match.

#include <cstdint>

#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "game/core/ScoreAward.h"
#include "netcode/io/DataReader.h"

namespace vireo {
class GameEngine;
class IServerClient;
}  // namespace vireo

namespace skyrend::game {

class PlayerEntity;
class SkyrendGameCore;
class SkyrendRoom;

class IRoomServices {
public:
    virtual ~IRoomServices() = default;

    // ---- the match ----
    // The room built its core (before the map and mode load): the place to install the core's match rules.
    virtual void OnGameCreated(SkyrendRoom&, SkyrendGameCore&) {}
    // Every room tick after the core's tick, also in custom games.
    virtual void Tick(SkyrendRoom&) {}

    // ---- bots ----
    virtual void SpawnPlaceholderPlayers(SkyrendRoom&) {}
    virtual void FillBots(SkyrendRoom&) {}
    virtual void RecalculateBotDifficulties(SkyrendRoom&) {}
    // Makes room for a joining human.
    virtual void RemoveBotForPlayer(SkyrendRoom&, GameTeam) {}
    // The bot that takes a leaving human's place (identity, team, statistics, loadouts and its pawn).
    virtual void CreateReplacementBot(SkyrendRoom&, PlayerEntity&) {}

    // ---- scores ----
    virtual void AddScoreEvent(SkyrendRoom&, const ScoreAward&) {}
    virtual void SubmitScores(SkyrendRoom&) {}

    // ---- loadouts ----
    // A new player's kits from its user record (or random kits).
    virtual void InitPlayerLoadouts(SkyrendRoom&, PlayerEntity&) {}
    virtual void SetPlayerLoadoutAndSpawn(SkyrendRoom&, PlayerEntity&, std::int32_t) {}

    // ---- bounties and the pickup schedule ----
    virtual void UpdateBounties(SkyrendRoom&) {}
    virtual void ScheduleBounties(SkyrendRoom&) {}
    virtual void ScheduleBounty(SkyrendRoom&, PlayerEntity&) {}
    virtual void BroadcastScheduledPickupSpawns(SkyrendRoom&, GameState) {}

    // ---- round challenges ----
    virtual void ProcessRoundEnd(SkyrendRoom&) {}

    // ---- chat, emotes, loadout choice (messages 10, 51 and 16) ----
    virtual void HandleMsgPlayerChat(SkyrendRoom&, vireo::IServerClient&, vireo::DataReader&) {}
    virtual void HandleMessageEmoji(SkyrendRoom&, vireo::IServerClient&, vireo::DataReader&) {}
    virtual void HandleMsgSetActiveLoadout(SkyrendRoom&, vireo::IServerClient&, vireo::DataReader&) {}

    // ---- console commands, bound into the core's engine when the room is built ----
    virtual void BindCommands(SkyrendRoom&, vireo::GameEngine&) {}
};

}  // namespace skyrend::game
