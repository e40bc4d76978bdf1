/*
 * Answers the game core's match-flow calls by handing each one to the part that owns the rule: the
 * medal manager, the rematch opt-in, the challenge manager or the room's bots. Only the map vote
 * has logic of its own here: the core asks for a vote object, clients request its candidates and
 * send votes, and a timer check may hold the vote open for a winning mutator. The ticket context
 * and the bots are set after construction, so the code that uses them checks for their absence.
 */
#include "game/server/SkyrendMatchRules.h"

#include <limits>

#include "game/ai/BotPlayerEntity.h"
#include "game/core/CoreMessages.h"
#include "game/core/IMatchRoom.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "game/server/ChallengeManager.h"
#include "game/server/MapVotingController.h"
#include "game/server/RoomBots.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game {
namespace {

// Added to the mode's timer delay once, when the winning choice carries a mutator.
constexpr double MutatorVoteExtension = 2.5;
// A player id in -1..65535 has 65537 possible values, one more than 16 bits can hold, so it takes
// 17 bits; the candidate index takes 8. A vote is therefore 25 bits, and this sum must follow any
// change to the reads in HandleMapVote.
constexpr std::int32_t VoteBits = 17 + 8;

// Gives the vote only while the mode is in its MapVote state, so requests that arrive early or
// late find null and are ignored. The cast also gives null when the core holds another kind of
// IMapVote.
MapVotingController* Vote(SkyrendGameCore& core) {
    const IGameMode* mode = core.GameMode();
    if (mode == nullptr || mode->State() != GameState::MapVote) return nullptr;
    return dynamic_cast<MapVotingController*>(core.VotingController());
}

}  // namespace

// The opt-in callback keeps this object's address, so the rules must stay where they were built.
// It reads _ticketContext when a team completes, not now, which is why the context may be set
// later and why its place after _optIn in the member order does no harm.
SkyrendMatchRules::SkyrendMatchRules(SkyrendGameCore& core)
    : _medals(core), _optIn([this](SkyrendGameCore& match, PlayerEntity& host) {
          // An unset Post means no ticket context was given, and the completed team then gets no
          // ticket.
          if (_ticketContext.Post)
              RematchTicket::CreateAndBroadcastTicketID(match, _optIn, host, _ticketContext);
      }) {}

void SkyrendMatchRules::CompleteTeamOptIn(SkyrendGameCore& core, GameTeam team) {
    _optIn.CompleteTeamOptIn(core, team);
}
void SkyrendMatchRules::OptOutAlreadyDisconnectedPlayers(SkyrendGameCore& core) {
    _optIn.OptOutAlreadyDisconnectedPlayers(core);
}
void SkyrendMatchRules::OptOutLeavingPlayer(SkyrendGameCore& core, PlayerEntity& player) {
    _optIn.OptOutLeavingPlayer(core, player);
}
void SkyrendMatchRules::HandleOptIn(SkyrendGameCore& core, const vireo::IServerClient& sender,
                                    vireo::DataReader& reader) {
    _optIn.HandleMsgOptIn(core, sender, reader);
}

std::unique_ptr<IMapVote> SkyrendMatchRules::CreateMapVote(SkyrendGameCore& core) {
    const auto filter = core.PlayFilter();
    // The filter is copied into a vector of the vote's own, so the vote does not lean on the
    // core's range.
    return std::make_unique<MapVotingController>(core, core.Playlist(),
                                                 std::vector<std::int32_t>(filter.begin(), filter.end()));
}

void SkyrendMatchRules::MapVoteTimerCheck(SkyrendGameCore& core) {
    IGameMode* mode = core.GameMode();
    SessionEntity* session = core.Session;
    IMapVote* vote = core.VotingController();
    if (mode == nullptr || session == nullptr || vote == nullptr) return;
    // The mode ends the vote in this same step once its timer runs out, after this check: so the check looks
    // at the vote time left at the end of the step, or the winner's mutator would never hold the vote open.
    const double step = static_cast<double>(core.Timestep()) * static_cast<double>(core.TimeScale);
    // True once the time left after this step is zero or less. With 0.02 left, no delay and a step
    // of 0.05 the result is -0.03 and the check goes on; with 0.10 left it is 0.05 and the check
    // waits for a later step.
    if (!(mode->GameTimer() - mode->TimerDelay() - step < std::numeric_limits<float>::denorm_min())) return;
    // The type set below closes this gate, so the delay is not added again on the following steps.
    if (session->MutatorType != MutatorType::None) return;
    const IMapVote::Choice winner = vote->SelectWinningVote();
    // Ids below 1 stand for a choice without a mutator; the vote then ends on time.
    if (winner.MutatorID >= 1) {
        mode->AddTimerDelay(MutatorVoteExtension);
        session->MutatorType = static_cast<MutatorType>(winner.MutatorID);
    }
}

void SkyrendMatchRules::BroadcastUpdatedVotes(SkyrendGameCore& core) {
    // Does not go through Vote(), so the tally can be sent in whatever state the mode is, as long
    // as a MapVotingController exists.
    auto* vote = dynamic_cast<MapVotingController*>(core.VotingController());
    if (vote == nullptr) return;
    CoreMessages::Send(
        core.Room(), nullptr, SkyrendNetworkMessages::MsgMapVotesUpdated, vireo::QoSChannel::Reliable,
        [vote](vireo::IDataWriter& writer) { MapVotingController::WriteVotes(writer, vote->GetVotes()); });
}

void SkyrendMatchRules::HandleRequestMapVoteCandidates(SkyrendGameCore& core,
                                                       const vireo::IServerClient& sender,
                                                       vireo::DataReader&) {
    MapVotingController* vote = Vote(core);
    if (vote == nullptr) return;
    // Goes to the asking client alone, while the tally in BroadcastUpdatedVotes names no
    // recipient.
    CoreMessages::Send(core.Room(), &sender, SkyrendNetworkMessages::MsgMapVoteCandidateResponse,
                       vireo::QoSChannel::Reliable, [vote](vireo::IDataWriter& writer) {
                           MapVotingController::WriteCandidates(writer, vote->VoteChoices());
                       });
}

void SkyrendMatchRules::HandleMapVote(SkyrendGameCore& core, const vireo::IServerClient& sender,
                                      vireo::DataReader& reader) {
    MapVotingController* vote = Vote(core);
    if (vote == nullptr) return;
    // Checked before the first read, so that a short message is logged and dropped whole instead
    // of being half read.
    if (reader.BitsRemaining() < VoteBits) {
        core.Logger().LogWarning("[SERVER] Dropped a malformed map vote of {0} bits", reader.BitsRemaining());
        return;
    }
    // The order and the range must match what the client writes: first the player id, then the
    // index.
    const std::int32_t playerID = reader.ReadInt32(-1, 65535);
    const std::uint8_t index = reader.ReadByte();
    const PlayerEntity* player = core.FindPlayerByClient(sender);
    // The id in the message must be that of the sender's own player. If the sender plays as 4 and
    // the message says 7, the vote is dropped without a reply.
    if (player == nullptr || player->PlayerID != playerID) return;
    // Stored before the broadcast, so the tally sent out already counts this vote.
    vote->SetVote(playerID, index);
    BroadcastUpdatedVotes(core);
}

bool SkyrendMatchRules::CheckAndAwardConsecutiveKills(PlayerEntity& player, std::int32_t killCount,
                                                      double lastKillTime) {
    return _medals.CheckAndAwardConsecutiveKills(player, killCount, lastKillTime);
}
void SkyrendMatchRules::ResetMedals() {
    _medals.Reset();
}
void SkyrendMatchRules::OnPlayerDied(SkyrendGameCore&, const PlayerDeathInfo& info) {
    _medals.OnPlayerDied(info);
}

void SkyrendMatchRules::ProcessKill(SkyrendGameCore& core, const PlayerDeathInfo& info) {
    // The challenge calls from here on go to static functions that get the core as an argument;
    // these rules keep no challenge state.
    ChallengeManager::ProcessKill(core, info);
}
void SkyrendMatchRules::ProcessAssist(SkyrendGameCore& core, PlayerEntity& assistant, const WeaponRef& weapon,
                                      PlayerEntity& victim) {
    ChallengeManager::ProcessAssist(core, assistant, weapon, victim);
}
void SkyrendMatchRules::ProcessMedal(SkyrendGameCore& core, PlayerEntity& player, std::int32_t medal) {
    ChallengeManager::ProcessMedal(core, player, medal);
}
void SkyrendMatchRules::ProcessBountyCaptured(SkyrendGameCore& core, const PlayerDeathInfo& info) {
    ChallengeManager::ProcessBountyCaptured(core, info);
}
void SkyrendMatchRules::ProcessDamageDealt(SkyrendGameCore& core, const DamageMessage& damage,
                                           PlayerEntity& victim) {
    ChallengeManager::ProcessDamageDealt(core, damage, victim);
}
void SkyrendMatchRules::ProcessShieldBreak(SkyrendGameCore& core, const DamageMessage& damage,
                                           PlayerEntity& victim) {
    ChallengeManager::ProcessShieldBreak(core, damage, victim);
}
void SkyrendMatchRules::ProcessPickUp(SkyrendGameCore& core, PlayerEntity& player, std::int32_t pickupType) {
    ChallengeManager::ProcessPickUp(core, player, pickupType);
}
void SkyrendMatchRules::ProcessGoalScored(SkyrendGameCore& core, PlayerEntity& scorer, float goalDistSqr,
                                          bool isBombBounced) {
    ChallengeManager::ProcessGoalScored(core, scorer, goalDistSqr, isBombBounced);
}
void SkyrendMatchRules::ProcessGoalAssist(SkyrendGameCore& core, PlayerEntity& assistant) {
    ChallengeManager::ProcessGoalAssist(core, assistant);
}
void SkyrendMatchRules::ProcessRobotDestroyed(SkyrendGameCore& core, PlayerEntity& destroyer, bool isDrone,
                                              const WeaponRef& weapon) {
    ChallengeManager::ProcessRobotDestroyed(core, destroyer, isDrone, weapon);
}
void SkyrendMatchRules::ProcessAirstrikeEnd(SkyrendGameCore& core, IAirstrike& airstrike) {
    ChallengeManager::ProcessAirstrikeEnd(core, airstrike);
}

PlayerEntity* SkyrendMatchRules::CreateBot(SkyrendGameCore&, const PlayerSpawnAnchor* spawnPoint,
                                           const BotConfig& config) {
    // Without bots the result is null, which the calling mode must be ready for.
    return _bots != nullptr ? _bots->CreateBot(spawnPoint, config) : nullptr;
}

PlayerEntity* SkyrendMatchRules::CreateSuicideRobotPlayer(SkyrendGameCore&, const BotConfig& config) {
    return _bots != nullptr ? _bots->CreateSuicideRobotPlayer(config) : nullptr;
}

}  // namespace skyrend::game
