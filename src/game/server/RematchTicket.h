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

#include "data/webservices/MatchmakingRecords.h"
#include "game/core/GameTeam.h"

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class PlayerEntity;
class RematchOptIn;
class SkyrendGameCore;

class RematchTicket {
public:
    static constexpr const char* TicketsPath = "/matcher/tickets";
    static constexpr const char* FailureReason = "Could not start matchmaking.";

    struct Context {
        const data::ServerInfo* Server = nullptr;
        // Posts the request; the handler gets the ticket's uid, or none on failure (on any thread).
        std::function<void(const data::CreateTicketRequest&, std::function<void(std::optional<std::string>)>)>
            Post;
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
                                                         std::vector<data::MatchmakingParameter>& statistics,
                                                         std::vector<data::TicketUser>& users);
};

}  // namespace skyrend::game
