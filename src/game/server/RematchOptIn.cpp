/*
 * Collects the players' answers to the rematch question after a match and settles them team by
 * team. SetOptInForPlayer is the common way in for client messages, leaving players and replaced
 * players: it stores the vote, spreads a No through the party, starts the team's countdown on the
 * first Yes and tries to complete the team. Completion turns party votes to No where a partner did
 * not say Yes, broadcasts the result, tells the team's clients and hands one Yes voter to the
 * ticket callback. The team states live in the core, and nothing here moves a team back out of
 * Complete.
 */
#include "game/server/RematchOptIn.h"

#include <algorithm>

#include "game/core/CoreMessages.h"
#include "game/core/IMatchRoom.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {
namespace {

// The same bounds serve for reading and writing, so a ping accepted from a client also fits the
// broadcast.
constexpr std::int32_t PingMin = -1, PingMax = 65535;

// An empty code becomes no party at all, which keeps solo players from being taken for partners of
// one another.
std::optional<std::string> PartyOf(const PlayerEntity& player) {
    return player.PartyCode.empty() ? std::nullopt : std::optional<std::string>(player.PartyCode);
}

std::string TeamText(GameTeam team) {
    return std::to_string(static_cast<int>(team));
}

}  // namespace

// Null means the player has not answered. The pointer leads into the vector, so it must not be
// used after Record adds an entry, which may move the storage.
const OptInVoteData* RematchOptIn::VoteOf(std::uint16_t playerID) const {
    const auto found = std::find_if(_optInVotes.begin(), _optInVotes.end(),
                                    [&](const auto& entry) { return entry.first == playerID; });
    return found != _optInVotes.end() ? &found->second : nullptr;
}

void RematchOptIn::Record(std::uint16_t playerID, OptInVoteData data) {
    const auto found = std::find_if(_optInVotes.begin(), _optInVotes.end(),
                                    [&](const auto& entry) { return entry.first == playerID; });
    if (found != _optInVotes.end()) {
        // A changed vote keeps its old place in the list. That order matters, because
        // CompleteTeamOptIn takes the first Yes as ticket host.
        found->second = std::move(data);
    } else {
        _optInVotes.emplace_back(playerID, std::move(data));
    }
}

// Stores the No and nothing more: no spreading to partners, no completion and no broadcast, so
// callers can run it in a loop over a party.
void RematchOptIn::RecordNo(PlayerEntity& player) {
    Record(player.PlayerID, OptInVoteData{OptInVote::No, std::nullopt, player.Team, PartyOf(player)});
}

void RematchOptIn::HandleMsgOptIn(SkyrendGameCore& core, const vireo::IServerClient& sender,
                                  vireo::DataReader& reader) {
    const IGameMode* mode = core.GameMode();
    // Votes count only on the game-over screen; at other times they are dropped without a log
    // entry.
    if (mode == nullptr || mode->State() != GameState::GameOver) return;
    IMatchRoom* room = core.Room();
    core.Logger().Log("{0} received from {1}", "MsgOptIn", room != nullptr ? room->ClientID(sender) : 0u);
    PlayerEntity* player = core.FindPlayerByClient(sender);
    if (player == nullptr) {
        core.Logger().LogWarning("MsgOptIn received from client with no player. Ignoring.");
        return;
    }
    if (player->Team == GameTeam::None) {
        core.Logger().LogWarning("MsgOptIn received from player with no team. Ignoring.");
        return;
    }
    // Once a team is complete its ticket decision has been made, so later votes must not change
    // the list.
    if (core.OptInStatus(player->Team).State == OptInCompletionState::Complete) {
        core.Logger().LogWarning(
            "MsgOptIn received from player whose team's opt-in time has run out. Ignoring.");
        return;
    }
    // Team and party come from the server's own player record; the message supplies only the vote
    // and the pings.
    OptInVoteData data{OptInVote::Waiting, std::nullopt, player->Team, PartyOf(*player)};
    try {
        data.Vote = static_cast<OptInVote>(reader.ReadByte());
        // Only a Yes is followed by pings, the same layout that WriteOptInsUpdated sends.
        if (data.Vote == OptInVote::Yes) {
            std::vector<std::pair<std::string, std::int32_t>> pings;
            const std::uint8_t count = reader.ReadByte();
            for (std::uint8_t i = 0; i < count; ++i) {
                std::string region = reader.ReadString();
                const std::int32_t ping = reader.ReadInt32(PingMin, PingMax);
                // The list stays free of duplicates: eu 40, us 90, eu 55 ends as eu 55, us 90,
                // with eu still in first place.
                const auto same = std::find_if(pings.begin(), pings.end(),
                                               [&](const auto& p) { return p.first == region; });
                if (same != pings.end()) {
                    same->second = ping;  // a repeated region keeps its last ping
                } else {
                    pings.emplace_back(std::move(region), ping);
                }
            }
            data.RegionPings = std::move(pings);
        }
    } catch (const std::exception& e) {
        // The message is read in full before anything is stored, so one that breaks off halfway
        // leaves no partial vote.
        core.Logger().LogWarning("Dropped a malformed MsgOptIn: {0}", e.what());
        return;
    }
    SetOptInForPlayer(core, player, std::move(data), true);
}

bool RematchOptIn::IsAnyoneInPartyOptedOut(SkyrendGameCore& core,
                                           const std::optional<std::string>& partyCode) const {
    if (!partyCode) return false;
    for (const PlayerEntity* player : core.Players()) {
        // The player's own No counts as well, and so does that of a partner on another team.
        if (player == nullptr || !player->IsHuman() || player->PartyCode != *partyCode) continue;
        const OptInVoteData* vote = VoteOf(player->PlayerID);
        if (vote != nullptr && vote->Vote == OptInVote::No) return true;
    }
    return false;
}

void RematchOptIn::SetOptInForPlayer(SkyrendGameCore& core, PlayerEntity* player, OptInVoteData optInData,
                                     bool autoBroadcast) {
    if (player == nullptr) {
        core.Logger().LogWarning("SkyrendGameCore.SetOptInForPlayer called with a null player! Ignoring.");
        return;
    }
    core.Logger().Log("{0}.{1} for player: {2} with ID: {3}. Vote: {4}", "SkyrendGameCore",
                      "SetOptInForPlayer", player->PlayerName, player->PlayerID,
                      static_cast<int>(optInData.Vote));
    // Makes a No final for a party: while a human who said No is still listed, no partner can
    // change a vote. A solo player passes this test and can still switch. The return skips the
    // broadcast and the completion attempt.
    if (IsAnyoneInPartyOptedOut(core, PartyOf(*player))) {
        core.Logger().Log("SkyrendGameCore.SetOptInForPlayer Player has opted out partymates. Ignoring.");
        return;
    }
    // Kept aside because the data is moved into the list on the next line.
    const OptInVote vote = optInData.Vote;
    Record(player->PlayerID, std::move(optInData));
    if (vote == OptInVote::No && player->IsInParty()) {
        for (PlayerEntity* mate : core.Players()) {
            if (mate == nullptr || mate == player || !mate->IsHuman() || mate->PartyCode != player->PartyCode)
                continue;
            // Replaces even a Yes the partner has already given. Partners are found by party code
            // alone, whatever their team.
            RecordNo(*mate);
            core.Logger().Log("{0}.{1} Also opting out partymate: {2} with ID: {3}", "SkyrendGameCore",
                              "SetOptInForPlayer", mate->PlayerName, mate->PlayerID);
        }
    } else if (vote == OptInVote::Yes) {
        TeamOptInStatus& status = core.OptInStatus(player->Team);
        // Only the first Yes starts the countdown; later ones find the team no longer Idle and do
        // not extend it.
        if (status.State == OptInCompletionState::Idle) {
            status.State = OptInCompletionState::CountingDown;
            status.CompletionTime = core.NetworkTime() + SkyrendGameCore::OptInCompletionDuration;
            IGameMode* mode = core.GameMode();
            // Lifts the timer to the minimum and never shortens it: a timer 4 s below gets 4 s
            // added, one above stays as it is.
            if (mode != nullptr && mode->GameTimer() < MinGameOverTime)
                mode->AddGameTime(MinGameOverTime - mode->GameTimer());
        }
    }
    // A team that completes here sends the votes itself, so the broadcast is left to the other
    // case. With autoBroadcast false, completion is not attempted either.
    if (autoBroadcast && !TryCompleteTeamOptIn(core, player->Team)) BroadcastOptInVotes(core);
}

// Looks for an answer, not for a Yes: two Yes and one No complete a team of three humans, while
// one missing answer does not. Bots are ignored, and a team without humans counts as complete.
bool RematchOptIn::TryCompleteTeamOptIn(SkyrendGameCore& core, GameTeam team) {
    core.Logger().Log("{0}.{1} Team: {2}", "SkyrendGameCore", "TryCompleteTeamOptIn", TeamText(team));
    bool all = true;
    for (const PlayerEntity* player : core.Players()) {
        if (player != nullptr && player->IsHuman() && player->Team == team &&
            VoteOf(player->PlayerID) == nullptr) {
            all = false;
        }
    }
    core.Logger().Log("{0}.{1} {2}: {3}", "SkyrendGameCore", "TryCompleteTeamOptIn",
                      "haveAllTeamMembersCompletedOptIn", all);
    if (!all) return false;
    CompleteTeamOptIn(core, team);
    return true;
}

void RematchOptIn::CompleteTeamOptIn(SkyrendGameCore& core, GameTeam team) {
    core.Logger().Log("{0}.{1} Team: {2}", "SkyrendGameCore", "CompleteTeamOptIn", TeamText(team));
    TeamOptInStatus& status = core.OptInStatus(team);
    // Keeps a team from being completed twice and so from getting a second ticket.
    if (status.State == OptInCompletionState::Complete) {
        core.Logger().LogWarning(
            "SkyrendGameCore.CompleteTeamOptIn called on team that was already completed. Ignoring.");
        return;
    }
    // Set before the votes are altered and sent, so a call that comes back here for the same team
    // stops at the test above.
    status.State = OptInCompletionState::Complete;

    // The loops run over a copy of the pointers and do not depend on the core's list staying
    // unchanged.
    const std::vector<PlayerEntity*> players(core.Players().begin(), core.Players().end());
    for (PlayerEntity* player : players) {
        if (player == nullptr || !player->IsHuman() || player->Team != team || !player->IsInParty()) continue;
        const OptInVoteData* vote = VoteOf(player->PlayerID);
        // Anything other than a recorded Yes holds the party back. If A has not answered and
        // partner B said Yes, B's vote becomes No, so B does not queue without A.
        if (vote != nullptr && vote->Vote == OptInVote::Yes) continue;
        core.Logger().LogWarning(
            "{0}.{1} Team member without Yes opt-in: {2} with ID: {3} is in a party ({4}). Opting out all "
            "partymates.",
            "SkyrendGameCore", "CompleteTeamOptIn", player->PlayerName, player->PlayerID, player->PartyCode);
        std::int32_t others = 0;
        for (PlayerEntity* mate : players) {
            if (mate == nullptr || mate == player || !mate->IsHuman() || mate->Team != team ||
                mate->PartyCode != player->PartyCode) {
                continue;
            }
            RecordNo(*mate);
            ++others;
        }
        core.Logger().Log("{0}.{1} Found {2} other party members.", "SkyrendGameCore", "CompleteTeamOptIn",
                          others);
    }
    // Comes after the forced No votes, so clients have the final list before they receive the
    // completion message.
    BroadcastOptInVotes(core);

    PlayerEntity* host = nullptr;
    for (const auto& [playerID, vote] : _optInVotes) {
        // The host must be chosen after the party pass, or a voter just turned to No could be
        // taken. A voter who is no longer in the match is not found and is skipped.
        PlayerEntity* voter = core.FindPlayerByID(playerID);
        if (voter != nullptr && voter->IsHuman() && vote.Vote == OptInVote::Yes && voter->Team == team) {
            host = voter;
            break;
        }
    }
    core.Logger().Log("SkyrendGameCore.CompleteTeamOptIn sending MsgOptInsCompleted message");
    for (const PlayerEntity* player : players) {
        if (player == nullptr || !player->IsHuman() || player->Team != team || player->OwnerClient == nullptr)
            continue;
        // The message has no body; its arrival is the news. Only humans of this team with a
        // connection get it.
        CoreMessages::Send(core.Room(), player->OwnerClient, SkyrendNetworkMessages::MsgOptInsCompleted,
                           vireo::QoSChannel::Reliable, [](vireo::IDataWriter&) {});
    }
    // A team without a Yes is still told that voting is over, but gets no ticket.
    if (host == nullptr) {
        core.Logger().Log(
            "SkyrendGameCore.CompleteTeamOptIn No ticket host found for team. Not creating a ticket.");
        return;
    }
    // The callback may be unset; the team then completes without a ticket.
    if (_createTicket) _createTicket(core, *host);
}

void RematchOptIn::BroadcastOptInVotes(SkyrendGameCore& core) {
    core.Logger().Log("SkyrendGameCore.BroadcastOptInVotes Vote Count: {0}", _optInVotes.size());
    // Sends the whole list each time, not just the change, so a client needs no earlier broadcast
    // to read it.
    CoreMessages::Send(core.Room(), nullptr, SkyrendNetworkMessages::MsgOptInsUpdated,
                       vireo::QoSChannel::Reliable,
                       [this](vireo::IDataWriter& writer) { WriteOptInsUpdated(writer, _optInVotes); });
}

void RematchOptIn::OptOutAlreadyDisconnectedPlayers(SkyrendGameCore& core) {
    core.Logger().Log("SkyrendGameCore.OptOutAlreadyDisconnectedPlayers");
    bool any = false;
    const std::vector<PlayerEntity*> players(core.Players().begin(), core.Players().end());
    for (PlayerEntity* player : players) {
        const auto* bot = dynamic_cast<const IBotPlayer*>(player);
        // Only bots standing in for a human who left are of interest. The cast gives null for
        // humans and for null entries, so both are skipped here.
        if (bot == nullptr || !bot->IsReplacementForDisconnectedHuman()) continue;
        core.Logger().Log("{0}.{1} Player {2} {3} was disconnected.", "SkyrendGameCore",
                          "OptOutAlreadyDisconnectedPlayers", player->PlayerName, player->PlayerID);
        // Takes the same way as a client's vote, so the No also reaches human partners of the
        // player who left.
        SetOptInForPlayer(core, player,
                          OptInVoteData{OptInVote::No, std::nullopt, player->Team, PartyOf(*player)}, true);
        any = true;
    }
    if (!any) return;
    // SetOptInForPlayer tried only the replaced player's team, but the No may also have supplied
    // the last missing answer on a partner's team.
    for (GameTeam team : {GameTeam::Team1, GameTeam::Team2, GameTeam::Team3, GameTeam::Team4}) {
        // Complete teams are skipped, since completing one again would only log a warning.
        if (core.OptInStatus(team).State != OptInCompletionState::Complete) TryCompleteTeamOptIn(core, team);
    }
}

void RematchOptIn::OptOutLeavingPlayer(SkyrendGameCore& core, PlayerEntity& player) {
    // Team and party are read from the player now, so this has to be called while both are still
    // set.
    SetOptInForPlayer(core, &player, OptInVoteData{OptInVote::No, std::nullopt, player.Team, PartyOf(player)},
                      true);
}

void RematchOptIn::WriteOptInsUpdated(vireo::IDataWriter& writer,
                                      const std::vector<std::pair<std::uint16_t, OptInVoteData>>& votes) {
    writer.WriteByte(static_cast<std::uint8_t>(votes.size() & 0xFF));
    for (const auto& [playerID, vote] : votes) {
        writer.WriteUInt16(playerID);
        writer.WriteByte(static_cast<std::uint8_t>(vote.Team));
        writer.WriteString(vote.PartyCode.value_or(std::string()));
        writer.WriteByte(static_cast<std::uint8_t>(vote.Vote));
        // An entry without a Yes ends after the vote byte, so a reader has to branch on the vote
        // in the same way.
        if (vote.Vote != OptInVote::Yes) continue;
        // A Yes without pings still writes a count of zero, which keeps the layout the same for
        // each Yes.
        const std::size_t regions = vote.RegionPings ? vote.RegionPings->size() : 0;
        writer.WriteByte(static_cast<std::uint8_t>(regions & 0xFF));
        for (std::size_t i = 0; i < regions; ++i) {
            writer.WriteString((*vote.RegionPings)[i].first);
            writer.WriteInt32((*vote.RegionPings)[i].second, PingMin, PingMax);
        }
    }
}

}  // namespace skyrend::game
