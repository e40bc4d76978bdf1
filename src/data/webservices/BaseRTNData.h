#pragma once
// Base of the real-time notification payloads: the message id that the inbox read, notified and seen lists
// record.

#include <string>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct BaseRTNData {
    virtual ~BaseRTNData() = default;

    std::string ID;

    static void Describe(zarvo::BuilderOf<BaseRTNData> auto& t) {
        t.Name("BaseRTNData").Field("id", &BaseRTNData::ID);
    }
};

}  // namespace skyrend::data
