#pragma once
// Texts for packaging the build, carried in the build settings (member names are the JSON keys).

#include <string>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct PublishingSettings {
    std::string AppName;
    std::string AppIcon;
    std::string AppIdentifier;
    std::string AndroidKeyStoreName;
    std::string AppleDeveloperTeamID;
    std::string AndroidAppCenterID;
    std::string iOSAppCenterID;
    std::string SteamBranch;
    // Store ids of the update box's links and the install-attribution app id (production and development).
    std::string AppleAPPID;
    std::string AndroidAPPID;
    std::string DevAndroidAPPID;
    std::string AndroidDeveloperID;
    // The install-attribution SDK's developer key: a credential of the build, never written to a log.
    std::string AttributionDevKey;

    static void Describe(zarvo::BuilderOf<PublishingSettings> auto& t) {
        t.Name("PublishingSettings")
            .Field("AppName", &PublishingSettings::AppName)
            .Field("AppIcon", &PublishingSettings::AppIcon)
            .Field("AppIdentifier", &PublishingSettings::AppIdentifier)
            .Field("AndroidKeyStoreName", &PublishingSettings::AndroidKeyStoreName)
            .Field("AppleDeveloperTeamID", &PublishingSettings::AppleDeveloperTeamID)
            .Field("AndroidAppCenterID", &PublishingSettings::AndroidAppCenterID)
            .Field("iOSAppCenterID", &PublishingSettings::iOSAppCenterID)
            .Field("SteamBranch", &PublishingSettings::SteamBranch)
            .Field("AppleAPPID", &PublishingSettings::AppleAPPID)
            .Field("AndroidAPPID", &PublishingSettings::AndroidAPPID)
            .Field("DevAndroidAPPID", &PublishingSettings::DevAndroidAPPID)
            .Field("AndroidDeveloperID", &PublishingSettings::AndroidDeveloperID)
            .Field("AttributionDevKey", &PublishingSettings::AttributionDevKey);
    }
};

}  // namespace skyrend::data
