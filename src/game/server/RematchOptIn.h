#pragma once
// The rematch opt-in of GameOver: per team, the first Yes starts a 10 s countdown and holds GameOver at least
// 21 s; the team completes when every human voted or at the deadline; a No (or missing Yes) of a party member
// opts the party out; leavers and bots that replaced a disconnected human are voted No after the freeze time.
// A completed team with a Yes voter gets a matchmaking ticket through the handler. Room work thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameTeam.h"

namespace vireo {
class DataReader;
class IDataWriter;
class IServerClient;
}  // namespace vireo

namespace skyrend::game {

class PlayerEntity;
class SkyrendGameCore;

enum class OptInVote : std::uint8_t { Waiting = 0, Yes = 1, No = 2 };

struct OptInVoteData {
    OptInVote Vote = OptInVote::Waiting;
    // Region name to ping, for a Yes from a client; in the order the client sent them.
    std::optional<std::vector<std::pair<std::string, std::int32_t>>> RegionPings;
    GameTeam Team = GameTeam::None;
    std::optional<std::string> PartyCode;
};

class RematchOptIn {
public:
    static constexpr double MinGameOverTime = 21.0;
    using TicketMaker = std::function<void(SkyrendGameCore&, PlayerEntity& ticketHost)>;

    explicit RematchOptIn(TicketMaker createAndBroadcastTicketID = {})
        : _createTicket(std::move(createAndBroadcastTicketID)) {}

    void HandleMsgOptIn(SkyrendGameCore& core, const vireo::IServerClient& sender, vireo::DataReader& reader);
    void SetOptInForPlayer(SkyrendGameCore& core, PlayerEntity* player, OptInVoteData optInData,
                           bool autoBroadcast);
    bool IsAnyoneInPartyOptedOut(SkyrendGameCore& core, const std::optional<std::string>& partyCode) const;
    bool TryCompleteTeamOptIn(SkyrendGameCore& core, GameTeam team);
    void CompleteTeamOptIn(SkyrendGameCore& core, GameTeam team);
    void BroadcastOptInVotes(SkyrendGameCore& core);
    void OptOutAlreadyDisconnectedPlayers(SkyrendGameCore& core);
    // The core calls it for a human with a team that leaves after the freeze time: voted No.
    void OptOutLeavingPlayer(SkyrendGameCore& core, PlayerEntity& player);

    // Votes in the order players first got one.
    const std::vector<std::pair<std::uint16_t, OptInVoteData>>& Votes() const noexcept { return _optInVotes; }
    const OptInVoteData* VoteOf(std::uint16_t playerID) const;

    static void WriteOptInsUpdated(vireo::IDataWriter& writer,
                                   const std::vector<std::pair<std::uint16_t, OptInVoteData>>& votes);

private:
    void Record(std::uint16_t playerID, OptInVoteData data);
    void RecordNo(PlayerEntity& player);

    TicketMaker _createTicket;
    std::vector<std::pair<std::uint16_t, OptInVoteData>> _optInVotes;
};

}  // namespace skyrend::game
