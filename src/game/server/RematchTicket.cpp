/*
 * Turns the Yes votes of one team into a matchmaking request and passes the resulting ticket id on
 * to the voters' clients. CreateAndBroadcastTicketID reads the room's criteria, lets
 * TryPopulateStatsAndUsersForOptInMatching add the averaged statistics and the users, and notes
 * which connected clients belong to those users. The request leaves through the context's Post;
 * the reply goes through Dispatch, where the clients are looked up again by id. Nothing is stored
 * between calls: what the reply needs travels in the lambda captures.
 */
#include "game/server/RematchTicket.h"

#include <algorithm>
#include <memory>

#include "game/core/IMatchRoom.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/server/RematchOptIn.h"
#include "game/server/SkyrendServer.h"

namespace skyrend::game {
namespace {

// A missing server, a missing criterion and a JSON null all come out as the number 0. Other values
// keep their JSON type, so a text version goes into the request as text.
nlohmann::json CriterionValue(const data::ServerInfo* server, std::string_view name) {
    const data::MatchmakingParameter* found = server != nullptr ? server->FindCriterion(name) : nullptr;
    return found != nullptr && !found->Value.is_null() ? found->Value : nlohmann::json(0);
}

// Accepts a number written as text: "7" gives 7. Text that stoi cannot read or that does not fit
// an int gives 0, as do null, booleans, arrays and objects.
std::int32_t AsInt(const nlohmann::json& value) {
    if (value.is_number()) return value.get<std::int32_t>();
    if (value.is_string()) {
        try {
            return std::stoi(value.get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// Finds the entry by name or appends it with 0. The reference points into the vector and holds
// only until the next push_back, so callers use it at once.
data::MatchmakingParameter& Statistic(std::vector<data::MatchmakingParameter>& statistics,
                                      const std::string& name) {
    const auto found = std::find_if(statistics.begin(), statistics.end(),
                                    [&](const data::MatchmakingParameter& p) { return p.Name == name; });
    if (found != statistics.end()) return *found;
    statistics.push_back({name, 0});
    return statistics.back();
}

void Add(data::MatchmakingParameter& statistic, std::int32_t amount) {
    statistic.Value = AsInt(statistic.Value) + amount;
}

}  // namespace

bool RematchTicket::TryPopulateStatsAndUsersForOptInMatching(
    SkyrendGameCore& core, const RematchOptIn& optIn, GameTeam team,
    std::vector<data::MatchmakingParameter>& statistics, std::vector<data::TicketUser>& users) {
    // Added before the voter check, so a false return leaves both entries at 0 in the caller's
    // list. Statistics already there are kept, unlike the users, which are cleared.
    statistics.push_back({"Level", 0});
    statistics.push_back({"Valor", 0});
    users.clear();
    // A Yes voter who left the match has no record left to average: such votes do not count.
    std::vector<std::pair<const PlayerEntity*, const OptInVoteData*>> voters;
    for (const auto& [playerID, vote] : optIn.Votes()) {
        if (vote.Vote != OptInVote::Yes || vote.Team != team) continue;
        if (const PlayerEntity* player = core.FindPlayerByID(playerID)) voters.emplace_back(player, &vote);
    }
    // The voters are gathered first because each share below is divided by their final number.
    const auto n = static_cast<std::int32_t>(voters.size());
    if (n == 0) {
        core.Logger().LogWarning(
            "SkyrendGameCore.TryPopulateStatsAndUsersForOptInMatching optInCount is zero! Cannot Populate "
            "stats and "
            "users if there are no opted in users.");
        return false;
    }
    for (const auto& [player, vote] : voters) {
        if (vote->RegionPings) {
            for (const auto& [region, ping] : *vote->RegionPings)
                Add(Statistic(statistics, "ping:" + region), ping / n);
        }
        // Each share is truncated before it is added: levels 9 and 12 with two voters give 4 + 6 =
        // 10.
        Add(Statistic(statistics, "Level"), player->LevelID / n);
        Add(Statistic(statistics, "Valor"), player->Valor / n);
        users.push_back({player->UserID, vote->PartyCode.value_or(std::string())});
    }
    return true;
}

void RematchTicket::CreateAndBroadcastTicketID(SkyrendGameCore& core, const RematchOptIn& optIn,
                                               PlayerEntity& ticketHost, const Context& context) {
    core.Logger().Log("{0}.{1} Host: {2} {3} Team: {4}", "SkyrendGameCore", "CreateAndBroadcastTicketID",
                      ticketHost.PlayerName, ticketHost.UserID, static_cast<int>(ticketHost.Team));
    const nlohmann::json version = CriterionValue(context.Server, "GameServerVersion");
    const std::int32_t playlist = AsInt(CriterionValue(context.Server, "Playlist"));
    const nlohmann::json playFilter = CriterionValue(context.Server, "PlayFilter");
    const std::int32_t mutator = AsInt(CriterionValue(context.Server, "Mutator"));

    data::CreateTicketRequest request;
    request.Statistics = {{"GameServerVersion", version}, {"Playlist", playlist}, {"PlayFilter", playFilter}};
    request.Criteria = {{"GameServerVersion", version},
                        {"Playlist", playlist},
                        {"PlayFilter", playFilter},
                        {"Mutator", mutator}};
    // This appends to the statistics assigned above; assigning them afterwards would drop the
    // averages. On false nothing is posted.
    if (!TryPopulateStatsAndUsersForOptInMatching(core, optIn, ticketHost.Team, request.Statistics,
                                                  request.Users)) {
        core.Logger().LogError("SkyrendGameCore.CreateAndBroadcastTicketID failed!");
        return;
    }
    request.TeamSize = context.Server != nullptr ? context.Server->TeamSize : 0;
    request.NumTeams = context.Server != nullptr ? context.Server->NumTeams : 0;
    request.HostUID = ticketHost.UserID;
    request.MaxSearchTime = playlist == SkyrendServer::SurvivalPlaylistID ? -1 : 0;

    // The recipients are kept by client id: a voter may leave before the reply, and his client with him.
    std::vector<std::uint32_t> recipients;
    IMatchRoom* room = core.Room();
    for (const PlayerEntity* player : core.Players()) {
        if (player == nullptr || player->OwnerClient == nullptr || room == nullptr) continue;
        const std::uint32_t clientID = room->ClientID(*player->OwnerClient);
        // Client ids are matched against user ids, so this relies on the room numbering a client
        // by its user id.
        if (std::any_of(request.Users.begin(), request.Users.end(), [&](const data::TicketUser& u) {
                return static_cast<std::uint32_t>(u.UserID) == clientID;
            })) {
            recipients.push_back(clientID);
        }
    }
    if (!context.Post) return;
    // The reply may come on another thread: sending goes through the room's dispatcher, so does the
    // failure's disconnect (the room's clients are the room thread's to touch).
    context.Post(request, [&core, recipients, dispatch = context.Dispatch,
                           disconnect = context.Disconnect](std::optional<std::string> ticket) {
        // The context's functions were captured as copies, because the context is only a reference
        // of the finished call; core itself is held by reference. Without a dispatcher the reply
        // is dropped.
        if (!dispatch) return;
        // The ticket is copied into the work too, which may run after this handler has returned.
        dispatch([&core, recipients, disconnect, ticket] {
            IMatchRoom* room = core.Room();
            if (room == nullptr) return;
            for (const std::uint32_t clientID : recipients) {
                // A voter who left meanwhile is no longer in the room and is skipped.
                const vireo::IServerClient* client = room->FindClient(clientID);
                if (client == nullptr) continue;
                if (!ticket) {
                    if (disconnect) disconnect(*client, FailureReason);
                    continue;
                }
                // Each recipient needs a writer of his own, because EndMessage takes it over by
                // move.
                auto writer = room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgMatchmakingTicketID));
                writer->WriteString(*ticket);
                room->EndMessage(*client, std::move(writer), vireo::QoSChannel::Reliable);
            }
        });
    });
}

}  // namespace skyrend::game
