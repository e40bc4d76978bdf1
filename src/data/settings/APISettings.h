#pragma once
// Where the backend is and how the transport writes JSON; a member of the build settings, whose JSON uses
// the member names as keys.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "data/settings/AuthenticationType.h"
#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

enum class NullValueHandling : std::int32_t { Include = 0, Ignore = 1 };

// With Ignore, removes every member whose value is null from the JSON objects of the value, nested ones
// included; array elements stay. Include leaves the value as it is.
void ApplyNullValueHandling(nlohmann::json& value, NullValueHandling handling);

struct APISettings {
    std::string StaticDataFileName;
    std::string APIURL;             // with or without a trailing "/"
    std::string OverrideCDNURL;     // replaces the static data's content-server address when not empty
    std::int32_t GameVersion = -1;  // inserted as "/v{0}" into versioned addresses
    data::AuthenticationType AuthenticationType = data::AuthenticationType::desktop;
    NullValueHandling JsonNullValueHandling = NullValueHandling::Ignore;
    bool IsEditor = false;  // transport log lines are wrapped in a grey colour tag
    // The HTTPS address invite links start with ("/friendcode/", "/clancode/" or "/squad/" and a code
    // follow).
    std::string ShareLinkBaseAddress = "https://share.skyrend.example";

    // The build settings' default: empty texts, game version -1, desktop.
    APISettings() = default;
    APISettings(std::string staticData, std::string apiURL, std::string overrideCDNURL,
                std::int32_t gameVersion, data::AuthenticationType authenticationType);

    static void Describe(zarvo::BuilderOf<APISettings> auto& t) {
        t.Name("APISettings")
            .Field("StaticDataFileName", &APISettings::StaticDataFileName)
            .Field("APIURL", &APISettings::APIURL)
            .Field("OverrideCDNURL", &APISettings::OverrideCDNURL)
            .Field("GameVersion", &APISettings::GameVersion)
            .Field("AuthenticationType", &APISettings::AuthenticationType)
            .Field("JsonNullValueHandling", &APISettings::JsonNullValueHandling)
            .Field("IsEditor", &APISettings::IsEditor)
            .Field("ShareLinkBaseAddress", &APISettings::ShareLinkBaseAddress);
    }
};

}  // namespace skyrend::data
