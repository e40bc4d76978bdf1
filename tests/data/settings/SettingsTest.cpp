/*
 * Tests the smaller settings types: region names and codes, the JSON shape of the credentials
 * payload, and the API and publishing settings. Records are turned into JSON by WriteRecord and
 * filled by ReadRecord, while null members are dealt with in a separate step,
 * ApplyNullValueHandling, which has to run on the JSON after writing. The region tests capture the
 * console, since an invalid region is reported there and not by an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settings/APISettings.h"
#include "data/settings/AuthPayload.h"
#include "data/settings/PublishingSettings.h"
#include "data/settings/RegionType.h"
#include "engine/Console.h"

namespace skyrend::data {
namespace {

// Collects console output for as long as it lives. The destructor sets the handler to null and not
// back to an earlier one, so two captures must not overlap.
class ConsoleCapture : public engine::ILogHandler {
public:
    ConsoleCapture() { engine::Console::SetLogHandler(this); }
    ~ConsoleCapture() override { engine::Console::SetLogHandler(nullptr); }
    void LogFormat(engine::LogType type, const engine::Object*, std::string_view message) override {
        // The type goes in front of the message, as in "Error: text", so that a test can check the
        // severity from the line alone. Exceptions are stored without such a prefix.
        lines.push_back(std::string(engine::ToString(type)) + ": " + std::string(message));
    }
    void LogException(const std::exception& e, const engine::Object*) override { lines.push_back(e.what()); }
    std::vector<std::string> lines;
};

TEST(RegionExtensionsTest, NamesAndCodesOfTheRealRegions) {
    const std::vector<std::tuple<RegionType, std::string, std::string>> cases = {
        {RegionType::NA, "region.northamerica", "NA"},
        {RegionType::SA, "region.southamerica", "SA"},
        {RegionType::EU, "region.europe", "EU"},
        {RegionType::AP, "region.asiapacific", "AP"},
    };
    ConsoleCapture console;
    for (const auto& [region, name, code] : cases) {
        EXPECT_EQ(RegionExtensions::GetName(region), name);
        EXPECT_EQ(RegionExtensions::GetCode(region), code);
    }
    EXPECT_TRUE(console.lines.empty());
}

TEST(RegionExtensionsTest, AnyOtherValueGivesTheEmptyTextAndAnError) {
    for (RegionType region : {RegionType::Invalid, RegionType::Count, static_cast<RegionType>(17)}) {
        // A new capture for each region starts with no lines, so the count of 2 means exactly one
        // line from GetName followed by one from GetCode.
        ConsoleCapture console;
        EXPECT_EQ(RegionExtensions::GetName(region), "");
        EXPECT_EQ(RegionExtensions::GetCode(region), "");
        ASSERT_EQ(console.lines.size(), 2u);
        EXPECT_NE(console.lines[0].find("RegionExtensions.GetName called with invalid region"),
                  std::string::npos);
        EXPECT_NE(console.lines[1].find("RegionExtensions.GetCode called with invalid region"),
                  std::string::npos);
        // rfind with a start position of 0 can match only at the very beginning, which makes this
        // a test for a prefix.
        EXPECT_EQ(console.lines[1].rfind(engine::ToString(engine::LogType::Error), 0), 0u);
    }
}

TEST(AuthPayloadTest, UserDataPayloadCarriesOnlyTheCredentials) {
    UserDataPayload payload;
    payload.AuthPayload.UserID = 7;
    payload.AuthPayload.UserToken = "tok";
    // The JSON keys are auth, user_id and user_token, not the member names, so renaming a member
    // must leave them alone.
    nlohmann::json body = WriteRecord(payload);
    ApplyNullValueHandling(body, NullValueHandling::Ignore);
    EXPECT_EQ(body, nlohmann::json::parse(R"({"auth": {"user_id": 7, "user_token": "tok"}})"));

    // An unset token is first written as null, and the handling then decides its fate: Ignore
    // removes the key, Include leaves it as null. The step changes its argument in place, so each
    // mode needs its own copy.
    payload.AuthPayload.UserToken.reset();
    nlohmann::json withoutToken = WriteRecord(payload);
    nlohmann::json included = withoutToken;
    ApplyNullValueHandling(withoutToken, APISettings().JsonNullValueHandling);
    EXPECT_EQ(withoutToken, nlohmann::json::parse(R"({"auth": {"user_id": 7}})"));
    ApplyNullValueHandling(included, NullValueHandling::Include);
    EXPECT_EQ(included, nlohmann::json::parse(R"({"auth": {"user_id": 7, "user_token": null}})"));

    AuthPayload read;
    // A null token in the input reads as no token at all, not as an empty text and not as an
    // error.
    ReadRecord(nlohmann::json::parse(R"({"user_id": 9, "user_token": null})"), read);
    EXPECT_EQ(read.UserID, 9);
    EXPECT_FALSE(read.UserToken);
}

TEST(APISettingsTest, ConstructionAndDefaults) {
    APISettings defaults;
    EXPECT_EQ(defaults.StaticDataFileName, "");
    EXPECT_EQ(defaults.APIURL, "");
    EXPECT_EQ(defaults.GameVersion, -1);
    EXPECT_EQ(defaults.AuthenticationType, AuthenticationType::desktop);
    EXPECT_EQ(defaults.JsonNullValueHandling, NullValueHandling::Ignore);
    EXPECT_FALSE(defaults.IsEditor);

    // This constructor takes no null handling, so the member keeps its default, Ignore.
    APISettings settings("StaticData.json", "https://api.example/", "https://cdn.example/", 42,
                         AuthenticationType::android);
    EXPECT_EQ(settings.StaticDataFileName, "StaticData.json");
    EXPECT_EQ(settings.APIURL, "https://api.example/");
    EXPECT_EQ(settings.OverrideCDNURL, "https://cdn.example/");
    EXPECT_EQ(settings.GameVersion, 42);
    EXPECT_EQ(settings.AuthenticationType, AuthenticationType::android);
    EXPECT_EQ(settings.JsonNullValueHandling, NullValueHandling::Ignore);
}

TEST(APISettingsTest, BuildSettingsJsonUsesTheMemberNames) {
    APISettings settings;
    // Here the keys are the member names, and enumerations may be plain numbers: 1 is ios and 0 is
    // Include. Renumbering the enumerators would change what existing files mean. As Include is
    // not the default, the check also proves that the value was read.
    ReadRecord(nlohmann::json::parse(R"({"StaticDataFileName": "sd.json", "APIURL": "https://api.example",
        "GameVersion": 7, "AuthenticationType": 1, "JsonNullValueHandling": 0, "IsEditor": true})"),
               settings);
    EXPECT_EQ(settings.StaticDataFileName, "sd.json");
    EXPECT_EQ(settings.GameVersion, 7);
    EXPECT_EQ(settings.AuthenticationType, AuthenticationType::ios);
    EXPECT_EQ(settings.JsonNullValueHandling, NullValueHandling::Include);
    EXPECT_TRUE(settings.IsEditor);

    PublishingSettings publishing;
    ReadRecord(
        nlohmann::json::parse(R"({"AppName": "Skyrend", "iOSAppCenterID": "ios-1", "SteamBranch": null})"),
        publishing);
    EXPECT_EQ(publishing.AppName, "Skyrend");
    EXPECT_EQ(publishing.iOSAppCenterID, "ios-1");
    // A null given for a plain text member reads as the empty text instead of throwing.
    EXPECT_EQ(publishing.SteamBranch, "");
}

TEST(NullValueHandlingTest, IgnoreDropsNullMembersAtEveryDepthButKeepsArrayElements) {
    // The members a, b.c and f go, at whatever depth they sit, even inside an object held by an
    // array. The null in e stays, because removing it would move the object after it from index 1
    // to index 0.
    nlohmann::json value = nlohmann::json::parse(
        R"({"a": null, "b": {"c": null, "d": 1}, "e": [null, {"f": null, "g": 2}], "h": "x"})");
    ApplyNullValueHandling(value, NullValueHandling::Ignore);
    EXPECT_EQ(value, nlohmann::json::parse(R"({"b": {"d": 1}, "e": [null, {"g": 2}], "h": "x"})"));
}

}  // namespace
}  // namespace skyrend::data
