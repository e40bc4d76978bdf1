/*
 * Forwards each matchmaking request to the shared backend client together with the caller's
 * callback. No ticket or server state is kept here, and replies reach the caller without passing
 * back through this class.
 */
#include "online/matchmaking/ClientAPIMatcherBackend.h"

namespace skyrend::online {

void ClientAPIMatcherBackend::CreateMatcherTicket(const data::CreateTicketRequest& request,
                                                  MatcherReply<data::Ticket> callback) {
    // The template argument names the record the reply carries and matches the one in the
    // callback's type.
    _api->CreateMatcherTicket<data::Ticket>(request, std::move(callback));
}

void ClientAPIMatcherBackend::GetMatcherTicket(const std::string& ticketID,
                                               MatcherReply<data::Ticket> callback) {
    _api->GetMatcherTicket<data::Ticket>(ticketID, std::move(callback));
}

void ClientAPIMatcherBackend::GetMatcherUserTicket(MatcherReply<data::Ticket> callback) {
    // No id is passed, so the user is told apart by the client's JWT header.
    _api->GetMatcherUserTicket<data::Ticket>(std::move(callback));
}

void ClientAPIMatcherBackend::DeleteSelfFromMatcherTicket(const std::string& ticketID,
                                                          MatcherReply<data::NoData> callback) {
    // Unlike its neighbours, this call names no record type; its callback takes NoData.
    _api->DeleteSelfFromMatcherTicket(ticketID, std::move(callback));
}

void ClientAPIMatcherBackend::RequestCustomServer(const data::CreateServerRequest& request,
                                                  MatcherReply<data::ServerInfo> callback) {
    _api->RequestCustomServer<data::ServerInfo>(request, std::move(callback));
}

void ClientAPIMatcherBackend::GetServer(const std::string& serverIdentifier,
                                        MatcherReply<data::ServerInfo> callback) {
    _api->GetServer<data::ServerInfo>(serverIdentifier, std::move(callback));
}

}  // namespace skyrend::online
