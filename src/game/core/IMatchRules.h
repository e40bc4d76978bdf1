#pragma once
// The match-flow routines of the server room subsystem that run on the core's data: the map vote, the
// rematch opt-in, the medal rules and the challenge rules the core reports to. The core calls them at the
// points of its own flow; the defaults do nothing, so a core without a room subsystem runs a plain match.

#include <cstdint>
#include <memory>

#include "game/core/DamageMessage.h"
#include "game/core/GameTeam.h"
#include "game/core/PlayerDeathInfo.h"
#include "game/core/StaticRows.h"
#include "netcode/io/DataReader.h"

namespace vireo {
class IServerClient;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::game {

class IAirstrike;
class PlayerEntity;
class PlayerSpawnAnchor;
class SkyrendGameCore;
struct BotConfig;

// The vote of one MapVote state.
class IMapVote {
public:
    struct Choice {
        std::int32_t ModeID = 0;
        std::int32_t MapID = 0;
        std::int32_t MutatorID = 0;
        bool operator==(const Choice&) const = default;
    };

    virtual ~IMapVote() = default;
    // May throw; the core logs the failure and drops the vote.
    virtual void CreateVoteChoices(zarvo::IZarvoLog& logger) = 0;
    // Fixed after the first call.
    virtual Choice SelectWinningVote() = 0;
    virtual void ClearVote(std::uint16_t playerID) = 0;
};

class IMatchRules {
public:
    virtual ~IMatchRules() = default;

    // During MapVote: once the vote time is up, takes the winning mutator into the session.
    virtual void MapVoteTimerCheck(SkyrendGameCore&) {}
    virtual void CompleteTeamOptIn(SkyrendGameCore&, GameTeam) {}
    virtual void OptOutAlreadyDisconnectedPlayers(SkyrendGameCore&) {}
    // A player who leaves after the opt-out freeze: his rematch vote becomes No (broadcast at once).
    virtual void OptOutLeavingPlayer(SkyrendGameCore&, PlayerEntity&) {}
    // Broadcasts the map votes again (after a voter left).
    virtual void BroadcastUpdatedVotes(SkyrendGameCore&) {}
    virtual std::unique_ptr<IMapVote> CreateMapVote(SkyrendGameCore&) { return nullptr; }

    // Room handlers of messages 26, 29 and 47.
    virtual void HandleRequestMapVoteCandidates(SkyrendGameCore&, const vireo::IServerClient&,
                                                vireo::DataReader&) {}
    virtual void HandleMapVote(SkyrendGameCore&, const vireo::IServerClient&, vireo::DataReader&) {}
    virtual void HandleOptIn(SkyrendGameCore&, const vireo::IServerClient&, vireo::DataReader&) {}

    // Medal rules: awards a multi-kill medal when due (at once when lastKillTime is 0); true when it did.
    virtual bool CheckAndAwardConsecutiveKills(PlayerEntity&, std::int32_t, double) { return false; }
    virtual void ResetMedals() {}
    // Medal rules of one scored death (after the mode's own death handling).
    virtual void OnPlayerDied(SkyrendGameCore&, const PlayerDeathInfo&) {}

    // Challenge rules: the match events that advance the players' round challenges.
    virtual void ProcessKill(SkyrendGameCore&, const PlayerDeathInfo&) {}
    virtual void ProcessAssist(SkyrendGameCore&, PlayerEntity& /*assistant*/, const WeaponRef&,
                               PlayerEntity& /*victim*/) {}
    virtual void ProcessMedal(SkyrendGameCore&, PlayerEntity&, std::int32_t /*medal*/) {}
    virtual void ProcessBountyCaptured(SkyrendGameCore&, const PlayerDeathInfo&) {}
    virtual void ProcessDamageDealt(SkyrendGameCore&, const DamageMessage&, PlayerEntity& /*victim*/) {}
    virtual void ProcessShieldBreak(SkyrendGameCore&, const DamageMessage&, PlayerEntity& /*victim*/) {}
    virtual void ProcessPickUp(SkyrendGameCore&, PlayerEntity&, std::int32_t /*pickupType*/) {}
    virtual void ProcessGoalScored(SkyrendGameCore&, PlayerEntity&, float /*goalDistSqr*/,
                                   bool /*isBombBounced*/) {}
    virtual void ProcessGoalAssist(SkyrendGameCore&, PlayerEntity&) {}
    // A sentry (isDrone false) or drone robot destroyed by `destroyer`.
    virtual void ProcessRobotDestroyed(SkyrendGameCore&, PlayerEntity& /*destroyer*/, bool /*isDrone*/,
                                       const WeaponRef&) {}
    virtual void ProcessAirstrikeEnd(SkyrendGameCore&, IAirstrike&) {}

    // Room bots the modes ask for (practice dummies, the survival pool and its drones). Without a room
    // there are none.
    // A bot player with `config`, at `spawnPoint` (the core's choice when none); it gets a pawn only in a
    // gameplay state.
    virtual PlayerEntity* CreateBot(SkyrendGameCore&, const PlayerSpawnAnchor* /*spawnPoint*/,
                                    const BotConfig&) {
        return nullptr;
    }
    // The player record of one survival drone ("DRONE", Team2); the caller gives it its pawn.
    virtual PlayerEntity* CreateSuicideRobotPlayer(SkyrendGameCore&, const BotConfig&) { return nullptr; }
};

}  // namespace skyrend::game
