#include "online/matchmaking/ClientAPIMatcherBackend.h"

namespace skyrend::online {

void ClientAPIMatcherBackend::CreateMatcherTicket(const CreateTicketRequest& request,
                                                  MatcherReply<Ticket> callback) {
    _api->CreateMatcherTicket<Ticket>(request, std::move(callback));
}

void ClientAPIMatcherBackend::GetMatcherTicket(const std::string& ticketID, MatcherReply<Ticket> callback) {
    _api->GetMatcherTicket<Ticket>(ticketID, std::move(callback));
}

void ClientAPIMatcherBackend::GetMatcherUserTicket(MatcherReply<Ticket> callback) {
    _api->GetMatcherUserTicket<Ticket>(std::move(callback));
}

void ClientAPIMatcherBackend::DeleteSelfFromMatcherTicket(const std::string& ticketID,
                                                          MatcherReply<data::NoData> callback) {
    _api->DeleteSelfFromMatcherTicket(ticketID, std::move(callback));
}

void ClientAPIMatcherBackend::RequestCustomServer(const CreateServerRequest& request,
                                                  MatcherReply<ServerInfo> callback) {
    _api->RequestCustomServer<ServerInfo>(request, std::move(callback));
}

void ClientAPIMatcherBackend::GetServer(const std::string& serverIdentifier,
                                        MatcherReply<ServerInfo> callback) {
    _api->GetServer<ServerInfo>(serverIdentifier, std::move(callback));
}

}  // namespace skyrend::online
