#pragma once
// The match as the scoreboard reads it from the client game service: players made here with their
// statistics, the service's MatchInfo, and the local player's pawn facade while it has one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/entities/PlayerEntity.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud::test {

struct ScoreboardMatch {
    std::shared_ptr<online::test::FakeClientService> Service =
        std::make_shared<online::test::FakeClientService>();
    std::vector<std::unique_ptr<game::PlayerEntity>> Made;
    online::test::FakeClientPawn Pawn;

    online::MatchInfo& Info() { return Service->Info; }
    // A player (of class T, a bot's say) joins: every statistic by column (score, kills, deaths, ...); kills
    // are the kill score.
    template <class T = game::PlayerEntity>
    game::PlayerEntity& Add(std::int32_t id, const std::string& name, game::GameTeam team,
                            std::vector<std::int32_t> stats, bool local = false) {
        stats.resize(ScoreboardColumnCount);
        auto player = std::make_unique<T>();
        player->PlayerID = static_cast<std::uint16_t>(id);
        player->PlayerName = name;
        player->Team = team;
        player->UserID = 100 + id;
        player->Score = stats[0];
        player->Kills = stats[1];
        player->Deaths = stats[2];
        player->Assists = stats[3];
        player->Captures = stats[4];
        player->Grabs = stats[5];
        player->Drops = stats[6];
        player->DamageDealt = stats[7];
        if (local) Service->Local = player.get();
        Service->PlayerList.push_back(player.get());
        Made.push_back(std::move(player));
        return *Made.back();
    }
    // The player at `index` of the service's list leaves it.
    void Remove(std::size_t index) { Service->PlayerList.erase(Service->PlayerList.begin() + index); }
    game::PlayerEntity& At(std::size_t index) { return *Service->PlayerList[index]; }
    // Whether the local player has a pawn facade.
    void LocalHasPawn(bool has) {
        const std::int32_t id = Service->Local != nullptr ? Service->Local->PlayerID : 0;
        if (has)
            Service->PawnFacadeOfPlayer[id] = &Pawn;
        else
            Service->PawnFacadeOfPlayer.erase(id);
    }
};

}  // namespace skyrend::hud::test
