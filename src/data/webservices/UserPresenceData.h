/*
 * Carries presence over the wire as two plain records, one with the state itself and one that
 * wraps it in a notification. Each static Describe pairs a wire key with its member on a zarvo
 * builder, so renaming a member leaves the wire format alone as long as its key stays.
 */
#pragma once
// What another user is doing, as the presence service reports it, and the notification that carries a
// change of it.

#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/BaseRTNData.h"

namespace skyrend::data {

enum class UserPresenceStatus : std::int32_t {
    Offline = 0,
    InMenus = 1,
    Matchmaking = 2,
    InGame = 3,
    EndRoundResults = 4
};

struct UserPresenceData {
    UserPresenceStatus Status = UserPresenceStatus::Offline;
    std::int32_t UserID = 0;
    std::int32_t GameModeID = 0;
    std::string ServerID;
    bool IsCustom = false;
    bool IsPrivate = false;
    std::int32_t PartyCount = 0;
    std::string DeviceId;

    // Tests for not Offline instead of listing the online states, so a number outside the
    // enumerators, such as 7, also counts as online.
    bool IsOnline() const { return Status != UserPresenceStatus::Offline; }

    static void Describe(zarvo::BuilderOf<UserPresenceData> auto& t) {
        using P = UserPresenceData;
        t.Name("UserPresenceData")
            .Field("status", &P::Status)
            .Field("user_id", &P::UserID)
            .Field("game_mode_id", &P::GameModeID)
            .Field("server_id", &P::ServerID)
            .Field("is_custom", &P::IsCustom)
            .Field("is_private", &P::IsPrivate)
            .Field("party_count", &P::PartyCount)
            .Field("device_id", &P::DeviceId);
    }
};

struct UserPresenceUpdate : BaseRTNData {
    // Null by default; check it before reading the state.
    std::shared_ptr<UserPresenceData> Presence;

    static void Describe(zarvo::BuilderOf<UserPresenceUpdate> auto& t) {
        t.Name("UserPresenceUpdate")
            .template Base<BaseRTNData>()
            .Field("presence", &UserPresenceUpdate::Presence);
    }
};

}  // namespace skyrend::data
