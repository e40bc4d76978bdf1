#pragma once
// The room's match-flow rules on its core: the map vote, the rematch opt-in and its ticket, the medal rules,
// the round challenges and the bots the modes ask for. One per server core, set with SetRules.

#include "game/core/IMatchRules.h"
#include "game/server/MedalManager.h"
#include "game/server/RematchOptIn.h"
#include "game/server/RematchTicket.h"

namespace skyrend::game {

class RoomBots;

class SkyrendMatchRules : public IMatchRules {
public:
    explicit SkyrendMatchRules(SkyrendGameCore& core);

    MedalManager& Medals() noexcept { return _medals; }
    RematchOptIn& OptIn() noexcept { return _optIn; }
    // What the rematch ticket needs of the room; without it a completed team gets no ticket.
    void SetTicketContext(RematchTicket::Context context) { _ticketContext = std::move(context); }
    // The room's bots, which must outlive these rules; without them the modes get no bots.
    void SetBots(RoomBots* bots) noexcept { _bots = bots; }

    void CompleteTeamOptIn(SkyrendGameCore& core, GameTeam team) override;
    void OptOutAlreadyDisconnectedPlayers(SkyrendGameCore& core) override;
    void OptOutLeavingPlayer(SkyrendGameCore& core, PlayerEntity& player) override;
    void HandleOptIn(SkyrendGameCore& core, const vireo::IServerClient& sender,
                     vireo::DataReader& reader) override;

    void MapVoteTimerCheck(SkyrendGameCore& core) override;
    void BroadcastUpdatedVotes(SkyrendGameCore& core) override;
    std::unique_ptr<IMapVote> CreateMapVote(SkyrendGameCore& core) override;
    void HandleRequestMapVoteCandidates(SkyrendGameCore& core, const vireo::IServerClient& sender,
                                        vireo::DataReader& reader) override;
    void HandleMapVote(SkyrendGameCore& core, const vireo::IServerClient& sender,
                       vireo::DataReader& reader) override;

    bool CheckAndAwardConsecutiveKills(PlayerEntity& player, std::int32_t killCount,
                                       double lastKillTime) override;
    void ResetMedals() override;
    void OnPlayerDied(SkyrendGameCore& core, const PlayerDeathInfo& info) override;

    void ProcessKill(SkyrendGameCore& core, const PlayerDeathInfo& info) override;
    void ProcessAssist(SkyrendGameCore& core, PlayerEntity& assistant, const WeaponRef& weapon,
                       PlayerEntity& victim) override;
    void ProcessMedal(SkyrendGameCore& core, PlayerEntity& player, std::int32_t medal) override;
    void ProcessBountyCaptured(SkyrendGameCore& core, const PlayerDeathInfo& info) override;
    void ProcessDamageDealt(SkyrendGameCore& core, const DamageMessage& damage,
                            PlayerEntity& victim) override;
    void ProcessShieldBreak(SkyrendGameCore& core, const DamageMessage& damage,
                            PlayerEntity& victim) override;
    void ProcessPickUp(SkyrendGameCore& core, PlayerEntity& player, std::int32_t pickupType) override;
    void ProcessGoalScored(SkyrendGameCore& core, PlayerEntity& scorer, float goalDistSqr,
                           bool isBombBounced) override;
    void ProcessGoalAssist(SkyrendGameCore& core, PlayerEntity& assistant) override;
    void ProcessRobotDestroyed(SkyrendGameCore& core, PlayerEntity& destroyer, bool isDrone,
                               const WeaponRef& weapon) override;
    void ProcessAirstrikeEnd(SkyrendGameCore& core, IAirstrike& airstrike) override;

    PlayerEntity* CreateBot(SkyrendGameCore& core, const PlayerSpawnAnchor* spawnPoint,
                            const BotConfig& config) override;
    PlayerEntity* CreateSuicideRobotPlayer(SkyrendGameCore& core, const BotConfig& config) override;

private:
    MedalManager _medals;
    RematchOptIn _optIn;
    RematchTicket::Context _ticketContext;
    RoomBots* _bots = nullptr;
};

}  // namespace skyrend::game
