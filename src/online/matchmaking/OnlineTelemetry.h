/*
 * Callers report a search's start, its cancellation and a sent squad invite through an abstract
 * interface, so they do not depend on where the events go. The one implementation here holds a
 * shared logger and one private writing method that takes an event as a name with a JSON object of
 * fields.
 */
#pragma once
// The analytics events of searches and squad invites. No analytics backend exists yet: LoggingTelemetry
// writes each event's name and fields to the log, credentials masked.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::online {

// A new event needs a pure virtual method here and an override in every implementation, or that
// class can no longer be created.
class IOnlineTelemetry {
public:
    virtual ~IOnlineTelemetry() = default;
    virtual void StartMatchmaking(bool inParty, std::int32_t partySize, std::int32_t playShards,
                                  bool optInRematch) = 0;
    virtual void CancelMatchmaking(bool inParty, std::int32_t partySize) = 0;
    virtual void PartyInviteSent(std::int32_t senderUserID, std::int32_t senderLevel,
                                 std::int32_t invitedUserID, std::int32_t invitedUserLevel,
                                 std::int32_t partySize, const std::string& partyID) = 0;
};

class LoggingTelemetry : public IOnlineTelemetry {
public:
    static constexpr const char* EventFormat = "Telemetry event {0} {1}";

    explicit LoggingTelemetry(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {}

    void StartMatchmaking(bool inParty, std::int32_t partySize, std::int32_t playShards,
                          bool optInRematch) override;
    void CancelMatchmaking(bool inParty, std::int32_t partySize) override;
    void PartyInviteSent(std::int32_t senderUserID, std::int32_t senderLevel, std::int32_t invitedUserID,
                         std::int32_t invitedUserLevel, std::int32_t partySize,
                         const std::string& partyID) override;

private:
    // ordered_json keeps the keys in the order they were added, where plain nlohmann::json would
    // sort them by name.
    void Write(std::string_view name, const nlohmann::ordered_json& fields) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
};

}  // namespace skyrend::online
