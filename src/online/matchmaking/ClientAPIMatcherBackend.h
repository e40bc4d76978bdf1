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

    void CreateMatcherTicket(const data::CreateTicketRequest& request,
                             MatcherReply<data::Ticket> callback) override;
    void GetMatcherTicket(const std::string& ticketID, MatcherReply<data::Ticket> callback) override;
    void GetMatcherUserTicket(MatcherReply<data::Ticket> callback) override;
    void DeleteSelfFromMatcherTicket(const std::string& ticketID,
                                     MatcherReply<data::NoData> callback) override;
    void RequestCustomServer(const data::CreateServerRequest& request,
                             MatcherReply<data::ServerInfo> callback) override;
    void GetServer(const std::string& serverIdentifier, MatcherReply<data::ServerInfo> callback) override;

private:
    std::shared_ptr<data::ClientAPIService> _api;
};

}  // namespace skyrend::online
