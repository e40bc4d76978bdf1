#pragma once
// The request body of the calls that carry nothing but the signed-in user's identity: {"auth": ...}.

#include "data/settings/AuthPayload.h"

namespace skyrend::data {

struct GenericAuthPayload : Payload {
    AuthPayload Auth;

    static void Describe(zarvo::BuilderOf<GenericAuthPayload> auto& t) {
        t.Name("GenericAuthPayload").Field("auth", &GenericAuthPayload::Auth);
    }
};

}  // namespace skyrend::data
