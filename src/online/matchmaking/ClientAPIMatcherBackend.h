#pragma once
// The matcher and portal calls through the backend client (JWT header, the client's retries and error
// handling); the records travel through their to_json and from_json.

#include <memory>

#include "data/webservices/ClientAPIService.h"
#include "online/matchmaking/MatcherInterfaces.h"

namespace skyrend::online {

class ClientAPIMatcherBackend : public IMatcherBackend {
public:
    explicit ClientAPIMatcherBackend(std::shared_ptr<data::ClientAPIService> api) : _api(std::move(api)) {}

    void CreateMatcherTicket(const CreateTicketRequest& request, MatcherReply<Ticket> callback) override;
    void GetMatcherTicket(const std::string& ticketID, MatcherReply<Ticket> callback) override;
    void GetMatcherUserTicket(MatcherReply<Ticket> callback) override;
    void DeleteSelfFromMatcherTicket(const std::string& ticketID,
                                     MatcherReply<data::NoData> callback) override;
    void RequestCustomServer(const CreateServerRequest& request, MatcherReply<ServerInfo> callback) override;
    void GetServer(const std::string& serverIdentifier, MatcherReply<ServerInfo> callback) override;

private:
    std::shared_ptr<data::ClientAPIService> _api;
};

}  // namespace skyrend::online
