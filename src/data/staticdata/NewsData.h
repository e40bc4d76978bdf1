#pragma once
// Records of the news endpoint's reply: news entries and versus events, stored into the data service as
// they come. The first news entry's CreatedAt serves as the news id; an event runs while
// StartDate <= server time < EndDate.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct NewsData {
    std::string Text;
    std::string Media;
    std::string URL;
    std::int32_t CreatedAt = 0;

    static void Describe(zarvo::BuilderOf<NewsData> auto& t) {
        t.Name("NewsData")
            .Field("text", &NewsData::Text)
            .Field("media", &NewsData::Media)
            .Field("url", &NewsData::URL)
            .Field("created_at", &NewsData::CreatedAt);
    }
};

struct VersusEventData {
    std::int32_t PlaylistID = 0;
    std::int32_t StartDate = 0;
    std::int32_t EndDate = 0;
    std::int32_t MutatorID = 0;

    static void Describe(zarvo::BuilderOf<VersusEventData> auto& t) {
        t.Name("VersusEventData")
            .Field("playlist_id", &VersusEventData::PlaylistID)
            .Field("start_date", &VersusEventData::StartDate)
            .Field("end_date", &VersusEventData::EndDate)
            .Field("mutator_id", &VersusEventData::MutatorID);
    }
};

// The "data" member of the news reply.
struct NewsResponseData {
    std::optional<std::vector<NewsData>> News;
    std::optional<std::vector<VersusEventData>> Events;

    static void Describe(zarvo::BuilderOf<NewsResponseData> auto& t) {
        t.Name("NewsResponseData")
            .Field("news", &NewsResponseData::News)
            .Field("events", &NewsResponseData::Events);
    }
};

}  // namespace skyrend::data
