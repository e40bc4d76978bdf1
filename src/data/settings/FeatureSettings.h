#pragma once
// The build's feature switches (member names are the JSON keys).

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct FeatureSettings {
    bool DemoMode = false;      // offline API service, demo data files, offline user settings
    bool SurvivalOnly = false;  // the game offers survival only
    bool Loopback = true;       // the home screen offers the developer loopback game
    bool CheckPlatform = true;  // build-pipeline data, not read at run time
    bool VerboseAnalytics = false;

    static void Describe(zarvo::BuilderOf<FeatureSettings> auto& t) {
        t.Name("FeatureSettings")
            .Field("DemoMode", &FeatureSettings::DemoMode)
            .Field("SurvivalOnly", &FeatureSettings::SurvivalOnly)
            .Field("Loopback", &FeatureSettings::Loopback)
            .Field("CheckPlatform", &FeatureSettings::CheckPlatform)
            .Field("VerboseAnalytics", &FeatureSettings::VerboseAnalytics);
    }
};

}  // namespace skyrend::data
