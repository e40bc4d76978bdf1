#pragma once
// Bounties of a public player-versus-player round: scheduling within the first 90 s of play, assigning an
// enemy target (message 33) and expiry (message 32); and the pickup schedule clients get when play starts
// (message 35). Completion and a target leaving are the core's kill scoring. Room work thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/webservices/ServerUserData.h"
#include "game/core/GameState.h"
#include "game/modes/ModeSpawnRules.h"

namespace vireo {
class IDataWriter;
}

namespace skyrend::game {

class PlayerEntity;
class SkyrendGameCore;

struct RoomBounties {
    static constexpr double BountyMinTime = 0.0;
    static constexpr double BountyMaxTime = 90.0;
    static constexpr double BountyMinDelay = 10.0;

    // The server's record of the client that owns a player; none when it has none (yet).
    using UserDataLookup = std::function<std::shared_ptr<const data::ServerUserData>(const PlayerEntity&)>;

    static void ScheduleBounties(SkyrendGameCore& game, const UserDataLookup& userData);
    // Nothing in custom games and player-versus-environment modes.
    static void ScheduleBounty(SkyrendGameCore& game, PlayerEntity& player);
    static void UpdateBounties(SkyrendGameCore& game, const UserDataLookup& userData, double lastTickTime);
    static void AssignBountyTarget(SkyrendGameCore& game, PlayerEntity& player, std::int32_t bountyRarity,
                                   std::int32_t expireTime);
    static void BroadcastScheduledPickupSpawns(SkyrendGameCore& game, GameState newState);

    static void WriteBountyAvailable(vireo::IDataWriter& writer, std::uint16_t targetPlayerID,
                                     std::int32_t rarity, double expireTime, std::int32_t duration);
};

}  // namespace skyrend::game
