#pragma once
// Request payloads of the legacy backend calls: the signed-in user's credentials, and the body of the
// user-initialisation call that carries nothing else. The token is a credential: never log it.

#include <cstdint>
#include <optional>
#include <string>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

// Empty base of request payloads.
struct Payload {};

struct AuthPayload : Payload {
    std::int32_t UserID = 0;
    std::optional<std::string> UserToken;

    static void Describe(zarvo::BuilderOf<AuthPayload> auto& t) {
        t.Name("AuthPayload")
            .Field("user_id", &AuthPayload::UserID)
            .Field("user_token", &AuthPayload::UserToken);
    }
};

struct UserDataPayload : Payload {
    data::AuthPayload AuthPayload;

    static void Describe(zarvo::BuilderOf<UserDataPayload> auto& t) {
        t.Name("UserDataPayload").Field("auth", &UserDataPayload::AuthPayload);
    }
};

}  // namespace skyrend::data
