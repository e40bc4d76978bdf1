#pragma once
// Configuration of the analytics services carried by the build settings (member names are the JSON keys).
// The keys are each build's own and arrive with its resource.

#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

// The game-analytics service's keys for one platform.
struct AnalyticsPlatform {
    std::string PlatformName;
    std::string GameKey;
    std::string SecretKey;

    static void Describe(zarvo::BuilderOf<AnalyticsPlatform> auto& t) {
        t.Name("AnalyticsPlatform")
            .Field("PlatformName", &AnalyticsPlatform::PlatformName)
            .Field("GameKey", &AnalyticsPlatform::GameKey)
            .Field("SecretKey", &AnalyticsPlatform::SecretKey);
    }
};

struct AnalyticsSettings {
    std::optional<std::vector<AnalyticsPlatform>> AnalyticsPlatforms;
    std::string EngineCloudID;
    std::string EngineCloudName;
    std::string EngineCloudCompanyName;

    static void Describe(zarvo::BuilderOf<AnalyticsSettings> auto& t) {
        t.Name("AnalyticsSettings")
            .Field("AnalyticsPlatforms", &AnalyticsSettings::AnalyticsPlatforms)
            .Field("EngineCloudID", &AnalyticsSettings::EngineCloudID)
            .Field("EngineCloudName", &AnalyticsSettings::EngineCloudName)
            .Field("EngineCloudCompanyName", &AnalyticsSettings::EngineCloudCompanyName);
    }
};

}  // namespace skyrend::data
