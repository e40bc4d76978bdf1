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

    static void Describe(zarvo::TypeBuilder<PublishingSettings>& t) {
        t.Name("PublishingSettings")
            .Field("AppName", &PublishingSettings::AppName)
            .Field("AppIcon", &PublishingSettings::AppIcon)
            .Field("AppIdentifier", &PublishingSettings::AppIdentifier)
            .Field("AndroidKeyStoreName", &PublishingSettings::AndroidKeyStoreName)
            .Field("AppleDeveloperTeamID", &PublishingSettings::AppleDeveloperTeamID)
            .Field("AndroidAppCenterID", &PublishingSettings::AndroidAppCenterID)
            .Field("iOSAppCenterID", &PublishingSettings::iOSAppCenterID)
            .Field("SteamBranch", &PublishingSettings::SteamBranch);
    }
};

}  // namespace skyrend::data
