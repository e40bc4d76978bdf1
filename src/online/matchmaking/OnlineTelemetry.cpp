/*
 * Turns matchmaking and party events into log lines: each event method builds a JSON object of
 * named fields and hands it to Write, which redacts the text and logs it under the event's name.
 */
#include "online/matchmaking/OnlineTelemetry.h"

#include "data/webservices/LogRedaction.h"

namespace skyrend::online {

// Without a logger the event is dropped before any text is built. The dump throws on strings that
// are not valid UTF-8.
void LoggingTelemetry::Write(std::string_view name, const nlohmann::ordered_json& fields) const {
    // Fields may one day carry tokens or device ids: the line goes through the shared redaction.
    if (_logger) _logger->Log(EventFormat, name, data::LogRedaction::Redact(fields.dump()));
}

void LoggingTelemetry::StartMatchmaking(bool inParty, std::int32_t partySize, std::int32_t playShards,
                                        bool optInRematch) {
    // The pairs become one object in the order written, for example
    // {"in_party":true,"party_size":2,"play_shards":30,"opt_in_rematch":false}.
    Write("StartMatchmaking", {{"in_party", inParty},
                               {"party_size", partySize},
                               {"play_shards", playShards},
                               {"opt_in_rematch", optInRematch}});
}

void LoggingTelemetry::CancelMatchmaking(bool inParty, std::int32_t partySize) {
    Write("CancelMatchmaking", {{"in_party", inParty}, {"party_size", partySize}});
}

void LoggingTelemetry::PartyInviteSent(std::int32_t senderUserID, std::int32_t senderLevel,
                                       std::int32_t invitedUserID, std::int32_t invitedUserLevel,
                                       std::int32_t partySize, const std::string& partyID) {
    // The party id is the one text field here, and the dump escapes it.
    Write("PartyInviteSent", {{"sender_user_id", senderUserID},
                              {"sender_level", senderLevel},
                              {"invited_user_id", invitedUserID},
                              {"invited_user_level", invitedUserLevel},
                              {"party_size", partySize},
                              {"party_id", partyID}});
}

}  // namespace skyrend::online
