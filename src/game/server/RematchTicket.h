#pragma once
// The matchmaking ticket of a completed rematch opt-in: the room's criteria, the team's Yes voters as users
// and their averaged level, valor and region pings, posted to "/matcher/tickets"; the ticket id goes to the
// voters' clients (message 50) on the room thread, a failure disconnects them. Room work thread only, except
// the reply, which the context hands back.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/GameTeam.h"
#include "game/server/ServerInfo.h"

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class PlayerEntity;
class RematchOptIn;
class SkyrendGameCore;

struct TicketUser {
    std::int32_t UserID = 0;
    std::string PartyCode;
};

struct CreateTicketRequest {
    std::int32_t TeamSize = 0;
    std::int32_t NumTeams = 0;
    std::vector<TicketUser> Users;
    std::int32_t HostUID = 0;
    std::vector<MatchmakingParameter> Criteria;
    std::vector<MatchmakingParameter> Statistics;
    std::int32_t MaxSearchTime = 0;
    std::int32_t FastForwardTime = 0;
};

void to_json(nlohmann::json& j, const TicketUser& user);
void to_json(nlohmann::json& j, const CreateTicketRequest& request);

class RematchTicket {
public:
    static constexpr const char* TicketsPath = "/matcher/tickets";
    static constexpr const char* FailureReason = "Could not start matchmaking.";

    struct Context {
        const ServerInfo* Server = nullptr;
        // Posts the request; the handler gets the ticket's uid, or none on failure (on any thread).
        std::function<void(const CreateTicketRequest&, std::function<void(std::optional<std::string>)>)> Post;
        // Runs work on the room thread during its tick.
        std::function<void(std::function<void()>)> Dispatch;
        std::function<void(const vireo::IServerClient&, const std::string& reason)> Disconnect;
    };

    static void CreateAndBroadcastTicketID(SkyrendGameCore& core, const RematchOptIn& optIn,
                                           PlayerEntity& ticketHost, const Context& context);
    // Appends "Level", "Valor" and "ping:<region>" (per-voter truncated quotients) and builds the users of
    // the team's Yes votes; false without any.
    static bool TryPopulateStatsAndUsersForOptInMatching(SkyrendGameCore& core, const RematchOptIn& optIn,
                                                         GameTeam team,
                                                         std::vector<MatchmakingParameter>& statistics,
                                                         std::vector<TicketUser>& users);
};

}  // namespace skyrend::game
