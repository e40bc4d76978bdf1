#pragma once
// Rewards waiting to be shown (a season's end, for example), with the inventory changes they made. Each
// reward carries its details as JSON text of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/Response.h"
#include "data/webservices/StoreResponses.h"

namespace skyrend::data {

struct PendingRewardPayload {
    std::string Type;
    std::int32_t SeasonID = 0;
    std::string SeasonName;
    std::int32_t Valor = 0;
    std::string Ranking;
    std::optional<std::vector<Reward>> Rewards;

    static void Describe(zarvo::BuilderOf<PendingRewardPayload> auto& t) {
        t.Name("PendingRewardPayload")
            .Field("type", &PendingRewardPayload::Type)
            .Field("season_id", &PendingRewardPayload::SeasonID)
            .Field("season_name", &PendingRewardPayload::SeasonName)
            .Field("valor", &PendingRewardPayload::Valor)
            .Field("valor_ranked", &PendingRewardPayload::Ranking)
            .Field("rewards", &PendingRewardPayload::Rewards);
    }
};

struct PendingRewardData {
    std::int32_t ID = 0;
    std::string Payload;  // a JSON object holding one PendingRewardPayload

    // Throws nlohmann::json::parse_error or RecordFormatError when the text is not such an object: the
    // caller must check.
    std::shared_ptr<PendingRewardPayload> ParsePayload() const {
        return ParseRecord<PendingRewardPayload>(Payload);
    }

    static void Describe(zarvo::BuilderOf<PendingRewardData> auto& t) {
        t.Name("PendingRewardData")
            .Field("id", &PendingRewardData::ID)
            .Field("payload", &PendingRewardData::Payload);
    }
};

struct PendingRewardCollection {
    std::optional<std::vector<std::shared_ptr<PendingRewardData>>> Items;
    std::optional<std::vector<InventoryUpdate>> InventoryUpdates;

    static void Describe(zarvo::BuilderOf<PendingRewardCollection> auto& t) {
        t.Name("PendingRewardCollection")
            .Field("rewards", &PendingRewardCollection::Items)
            .Field("inventory", &PendingRewardCollection::InventoryUpdates);
    }
};

class PendingRewardsResponse : public Response {
public:
    std::shared_ptr<PendingRewardCollection> Data;

    static void Describe(zarvo::BuilderOf<PendingRewardsResponse> auto& t) {
        t.Name("PendingRewardsResponse")
            .template Base<Response>()
            .Field("data", &PendingRewardsResponse::Data);
    }
};

}  // namespace skyrend::data
