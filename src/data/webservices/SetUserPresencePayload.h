#pragma once
// The body of a presence update. Two reports are the same presence when everything but the time stamp is
// equal; the presence service sends a new one only when it differs from the last one sent.

#include <cstdint>
#include <string>

#include "data/webservices/UserPresenceData.h"

namespace skyrend::data {

struct SetUserPresencePayload {
    UserPresenceStatus Status = UserPresenceStatus::Offline;
    std::int32_t GameModeID = 0;
    std::string ServerID;
    std::int32_t PartyCount = 0;
    bool IsCustom = false;
    bool IsPrivate = false;
    std::int64_t Timestamp = 0;  // backend time of the report, Unix milliseconds

    // False for an absent other payload; the time stamp is not compared.
    bool Equals(const SetUserPresencePayload* other) const {
        return other != nullptr && Status == other->Status && GameModeID == other->GameModeID &&
               ServerID == other->ServerID && PartyCount == other->PartyCount &&
               IsCustom == other->IsCustom && IsPrivate == other->IsPrivate;
    }

    static void Describe(zarvo::BuilderOf<SetUserPresencePayload> auto& t) {
        using P = SetUserPresencePayload;
        t.Name("SetUserPresencePayload")
            .Field("status", &P::Status)
            .Field("game_mode_id", &P::GameModeID)
            .Field("server_id", &P::ServerID)
            .Field("party_count", &P::PartyCount)
            .Field("is_custom", &P::IsCustom)
            .Field("is_private", &P::IsPrivate)
            .Field("timestamp", &P::Timestamp);
    }
};

}  // namespace skyrend::data
