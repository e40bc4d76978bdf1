#pragma once
// The static data request body {"data": {"hash", "raw_compressed"}} and its legacy reply, whose "data" is
// the document (or, when the hash sent is current, a document whose "cached" is true).

#include <memory>
#include <optional>
#include <string>

#include "data/settings/AuthPayload.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/Response.h"

namespace skyrend::data {

struct StaticDataHash {
    std::optional<std::string> Hash;  // none without a stored document
    bool RawCompressed = false;       // asks for a gzip reply

    static void Describe(zarvo::BuilderOf<StaticDataHash> auto& t) {
        t.Name("StaticDataHash")
            .Field("hash", &StaticDataHash::Hash)
            .Field("raw_compressed", &StaticDataHash::RawCompressed);
    }
};

// Carries no "auth" member.
struct StaticDataPayload : Payload {
    StaticDataHash Data;

    static void Describe(zarvo::BuilderOf<StaticDataPayload> auto& t) {
        t.Name("StaticDataPayload").Field("data", &StaticDataPayload::Data);
    }
};

class StaticDataResponse : public Response {
public:
    std::shared_ptr<data::StaticData> StaticData;

    static void Describe(zarvo::BuilderOf<StaticDataResponse> auto& t) {
        t.Name("StaticDataResponse").template Base<Response>().Field("data", &StaticDataResponse::StaticData);
    }
};

}  // namespace skyrend::data
