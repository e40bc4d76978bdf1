/*
 * Carries a bounty from timer to target to expiry. ScheduleBounty stores a due time on the player,
 * and UpdateBounties compares it with network time and, once it is reached during play, has
 * AssignBountyTarget pick an enemy and tell the owning client. All progress is kept on
 * PlayerEntity, so UpdateBounties has to be called repeatedly for a bounty to start or run out.
 * Rarity and duration are read from the user record at assignment, not at scheduling.
 * BroadcastScheduledPickupSpawns stands apart from this and sends the items still waiting to
 * spawn.
 */
#include "game/server/RoomBounties.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/arena/ItemSpawnAnchor.h"
#include "game/core/CoreMessages.h"
#include "game/core/IMatchRoom.h"
#include "game/core/KillScoring.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeLogic.h"
#include "game/modes/IGameMode.h"
#include "game/server/RoomMembership.h"
#include "game/server/SkyrendRoom.h"

namespace skyrend::game {
namespace {

// A game without a session counts as not custom, so a missing session does not stop scheduling.
bool IsCustom(const SkyrendGameCore& game) {
    return game.Session != nullptr && game.Session->IsCustom;
}

std::string_view StateName(GameState state) {
    switch (state) {
        case GameState::Idle:
            return "Idle";
        case GameState::MapVote:
            return "MapVote";
        case GameState::Skirmish:
            return "Skirmish";
        case GameState::Starting:
            return "Starting";
        case GameState::Progress:
            return "Progress";
        case GameState::Overtime:
            return "Overtime";
        case GameState::SuddenDeath:
            return "SuddenDeath";
        case GameState::GameOver:
            return "GameOver";
    }
    // The switch has no default, so a compiler can warn about a state without a name; a value
    // outside the cases ends up here.
    return "Unknown";
}

}  // namespace

void RoomBounties::ScheduleBounties(SkyrendGameCore& game, const UserDataLookup& userData) {
    for (PlayerEntity* player : game.Players()) {
        if (player == nullptr || !player->IsHuman() || player->OwnerClient == nullptr) continue;
        const auto data = userData(*player);
        if (data == nullptr || !data->HasBounty) continue;
        ScheduleBounty(game, *player);
        game.Logger().Log("[SERVER] Scheduled bounty for {0}", data->Alias);
    }
}

// Only marks the player and the due time. The target is chosen when UpdateBounties finds that time
// reached, so the choice reflects who is in the match then. A second call before that draws a new
// time over the old one.
void RoomBounties::ScheduleBounty(SkyrendGameCore& game, PlayerEntity& player) {
    const IGameMode* mode = game.GameMode();
    if (IsCustom(game) || mode == nullptr || mode->IsPvE()) return;
    const double now = game.NetworkTime();
    // The draw counts from the start of the phase, so a late call can give a time already past; it
    // is then moved to BountyMinDelay after now. With the phase started at 100, now 130 and a draw
    // of 20, start is 120; 120 - 130 is below 10, so it becomes 140.
    double start = mode->TimePhaseStarted() + game.RandomRange(BountyMinTime, BountyMaxTime);
    if (start - now < BountyMinDelay) start = now + BountyMinDelay;
    player.WaitingToAssignBounty = true;
    player.BountyScheduledTime = start;
}

void RoomBounties::UpdateBounties(SkyrendGameCore& game, const UserDataLookup& userData,
                                  double lastTickTime) {
    const IGameMode* mode = game.GameMode();
    const double now = game.NetworkTime();
    for (PlayerEntity* player : game.Players()) {
        if (player == nullptr || !player->IsHuman() || player->OwnerClient == nullptr) continue;
        const auto data = userData(*player);
        if (player->BountyTarget() != nullptr) {
            // Expiry needs the user record and a BountyTime above 0: a bounty with duration 0 does
            // not run out here, and one whose record is absent stays in place.
            if (data != nullptr && now >= player->BountyTargetExpireTime && data->BountyTime > 0) {
                game.Logger().Log(
                    "Player bounty expired {0}. Was set to activate at: {1}, set to expire at: {2}, time "
                    "since "
                    "activation is: {3}",
                    player->PlayerName, player->BountyScheduledTime, player->BountyTargetExpireTime,
                    lastTickTime - player->BountyScheduledTime);
                CoreMessages::Send(game.Room(), player->OwnerClient, SkyrendNetworkMessages::MsgBountyLost,
                                   vireo::QoSChannel::Reliable, [](vireo::IDataWriter& writer) {
                                       CoreMessages::WriteBountyLost(writer, true);
                                   });
                player->SetBountyTarget(nullptr);
                KillScoring::RecordBountyLoss(*player, BountyLostStatus::BountyExpired);
            }
            // A player with a target skips assignment for this pass, even if the bounty has just
            // expired, so a new one can come on the next call at the earliest.
            continue;
        }
        // A bounty that falls due outside play is not lost: the flag stays set and the test passes
        // on the first call in which the mode is in progress.
        if (player->WaitingToAssignBounty && mode != nullptr &&
            GameStateExtensions::IsInProgress(mode->State()) && now >= player->BountyScheduledTime &&
            data != nullptr && player->BountyScheduledTime > 0.0) {
            AssignBountyTarget(game, *player, data->BountyRarity, data->BountyTime);
            // Cleared even when no target was found, so one schedule gives one attempt.
            player->WaitingToAssignBounty = false;
        }
    }
}

void RoomBounties::AssignBountyTarget(SkyrendGameCore& game, PlayerEntity& player, std::int32_t bountyRarity,
                                      std::int32_t expireTime) {
    // Human enemies nobody hunts yet are preferred and drawn from at random. The fallback is the
    // enemy with the fewest assassins, bots included, the first one winning a tie. With one human
    // enemy hunted once and a bot hunted by nobody, candidates is empty and the bot is chosen.
    std::vector<PlayerEntity*> candidates;
    PlayerEntity* leastHunted = nullptr;
    for (PlayerEntity* other : game.Players()) {
        if (other == nullptr || other == &player || player.CompareTeam(other)) continue;
        if (other->NumAssassins < 1 && other->IsHuman()) candidates.push_back(other);
        if (leastHunted == nullptr || other->NumAssassins < leastHunted->NumAssassins) leastHunted = other;
    }
    PlayerEntity* target = candidates.empty() ? leastHunted
                                              : candidates[static_cast<std::size_t>(game.RNG().Next(
                                                    static_cast<std::int32_t>(candidates.size())))];
    if (target == nullptr) {
        game.Logger().LogWarning("Attempted to schedule a bounty while there were no valid bounty targets");
        return;
    }
    game.Logger().Log("Assigning bounty to {0}: {1} - set to expire in {2} seconds", player.PlayerName,
                      target->PlayerName, expireTime);
    player.SetBountyTarget(target);
    player.BountyTargetExpireTime = game.NetworkTime() + expireTime;
    CoreMessages::Send(game.Room(), player.OwnerClient, SkyrendNetworkMessages::MsgBountyAvailable,
                       vireo::QoSChannel::Reliable, [&](vireo::IDataWriter& writer) {
                           WriteBountyAvailable(writer, target->PlayerID, bountyRarity,
                                                player.BountyTargetExpireTime, expireTime);
                       });
}

void RoomBounties::BroadcastScheduledPickupSpawns(SkyrendGameCore& game, GameState newState) {
    game.Logger().Log("Broadcasting pickups, state changed to: {0}", StateName(newState));
    // Stays empty when the new state is not in progress or the mode is not a GameModeLogic; the
    // message is still sent, with an empty list.
    std::vector<ModeSpawnRules::ItemSpawner> waiting;
    if (GameStateExtensions::IsInProgress(newState)) {
        if (const auto* mode = dynamic_cast<const GameModeLogic*>(game.GameMode())) {
            for (const ModeSpawnRules::ItemSpawner& spawner : mode->ItemSpawners()) {
                if (spawner.ItemRef.Get() == nullptr && spawner.SourceAnchor != nullptr)
                    waiting.push_back(spawner);
            }
        }
    }
    CoreMessages::Send(
        game.Room(), nullptr, SkyrendNetworkMessages::MsgPickupScheduleList, vireo::QoSChannel::Reliable,
        [&](vireo::IDataWriter& writer) { RoomMembership::WritePickupSchedule(writer, waiting); });
}

void RoomBounties::WriteBountyAvailable(vireo::IDataWriter& writer, std::uint16_t targetPlayerID,
                                        std::int32_t rarity, double expireTime, std::int32_t duration) {
    writer.WriteUInt16(targetPlayerID);
    writer.WriteVarInt32(rarity);
    writer.WriteDouble(expireTime);
    // The field is 16 bits wide, so the duration is clamped before the cast: 40000 goes out as
    // 32767 instead of wrapping to a negative number. The expiry time above is not shortened by
    // this.
    writer.WriteVarInt16(static_cast<std::int16_t>(std::clamp(duration, -32768, 32767)));
}

}  // namespace skyrend::game
