/*
 * Tests the build settings record: its defaults, its JSON form, and its loading from the content
 * folder into a container. The resource tests publish a settings text first, then load or install
 * it, and judge the result by the returned record, the container's bindings and the captured log.
 * Failures to find or read the settings show up as a null result with an error line, while an
 * unknown enumeration name in the JSON throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/settings/BuildSettings.h"
#include "engine/Engine.h"
#include "foundation/di/Container.h"
#include "support/EngineTestSupport.h"

namespace skyrend::data {
namespace {

using engine::LogType;
using engine::test::LogCapture;
using engine::test::ScopedEnv;
using engine::test::TempDir;

// A content folder of its own for each test, holding the given build-settings text (or none).
class BuildSettingsResourceTest : public testing::Test {
protected:
    // Has to run before the settings are loaded. A test that leaves it out has a content folder
    // without the file, which is the missing-resource case.
    void Publish(const std::string& text) { content.Write("Settings/BuildSettings.json", text); }

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse. The folder must exist before its path goes into the variable, the variable must be
    // set before the engine starts, and the folder has to outlive them all.
    TempDir content;
    ScopedEnv contentDir{"SKYREND_CONTENT_DIR", content.Path().string()};
    engine::Engine engine;  // the container needs one running
    LogCapture console;
};

TEST(EnvironmentTargetTest, ProductionAndTournamentTargets) {
    struct Case {
        EnvironmentTarget target;
        bool prod;
        bool skillz;
    };
    // The two answers are independent of each other: prod is production only, skillzdev is
    // tournament only, and skillzprod is both.
    for (const Case& c :
         {Case{EnvironmentTarget::sandbox, false, false}, Case{EnvironmentTarget::stg, false, false},
          Case{EnvironmentTarget::prod, true, false}, Case{EnvironmentTarget::skillzdev, false, true},
          Case{EnvironmentTarget::skillzprod, true, true}}) {
        SCOPED_TRACE(std::string(EnumName(c.target)));
        EXPECT_EQ(EnvironmentTargetExtensions::IsProd(c.target), c.prod);
        EXPECT_EQ(EnvironmentTargetExtensions::IsSkillz(c.target), c.skillz);
    }
}

TEST(BuildSettingsTest, ConstructorsGiveTheirDefaults) {
    // The default constructor creates the API record but leaves the log and feature records null,
    // so a user of such a record has to check those pointers before following them.
    const BuildSettings defaults;
    ASSERT_NE(defaults.APISettings, nullptr);
    EXPECT_EQ(defaults.APISettings->GameVersion, -1);
    EXPECT_EQ(defaults.APISettings->AuthenticationType, AuthenticationType::desktop);
    EXPECT_EQ(defaults.LogSettings, nullptr);
    EXPECT_EQ(defaults.FeatureSettings, nullptr);
    EXPECT_FALSE(defaults.Invalid());

    // Passing true marks the record invalid, and this constructor also fills in log and crash
    // report records with their defaults. FeatureSettings stays null even here.
    const BuildSettings invalid(true, std::make_shared<APISettings>());
    EXPECT_TRUE(invalid.Invalid());
    ASSERT_NE(invalid.LogSettings, nullptr);
    EXPECT_EQ(invalid.LogSettings->LogLevel, zarvo::LogLevel::All);
    EXPECT_TRUE(invalid.LogSettings->PrintStackTrace);
    ASSERT_NE(invalid.CrashReportSettings, nullptr);
    EXPECT_EQ(invalid.CrashReportSettings->LogType, LogType::Log);
    EXPECT_EQ(invalid.CrashReportSettings->MaximumBreadcrumbs, 10);
    EXPECT_EQ(invalid.CrashReportSettings->UniqueLogsPerSecond, 5);
    EXPECT_EQ(invalid.FeatureSettings, nullptr);
}

TEST(BuildSettingsTest, ReadsEnumerationsByNumberOrName) {
    // The target is spliced into the text as it stands, giving 3 in the first pass and the quoted
    // name in the second; both must read as prod. The map by name and the game mode by number show
    // that one record may mix the two forms.
    for (const char* target : {R"(3)", R"("prod")"}) {
        SCOPED_TRACE(target);
        const auto settings = BuildSettings::FromJson(
            nlohmann::json::parse(std::string(R"({"EnvironmentTarget": )") + target +
                                  R"(, "LoopbackMap": "Moon", "LoopbackGameMode": 7})"));
        EXPECT_EQ(settings->EnvironmentTarget, EnvironmentTarget::prod);
        EXPECT_EQ(settings->LoopbackMap, LoopbackMap::Moon);
        EXPECT_EQ(settings->LoopbackGameMode, LoopbackGameMode::Survival);
    }
    const auto named = BuildSettings::FromJson(nlohmann::json::parse(
        R"({"LogSettings": {"LogLevel": "Warning, Error"}, "APISettings": {"AuthenticationType": "android", "JsonNullValueHandling": "Include"}})"));
    // A comma-separated list of names is read as flags joined with a bitwise or.
    EXPECT_EQ(named->LogSettings->LogLevel, zarvo::LogLevel::Warning | zarvo::LogLevel::Error);
    EXPECT_EQ(named->APISettings->AuthenticationType, AuthenticationType::android);
    EXPECT_EQ(named->APISettings->JsonNullValueHandling, NullValueHandling::Include);
    // An unknown name is an error for the whole record; it does not fall back to a default target.
    EXPECT_THROW(BuildSettings::FromJson(nlohmann::json::parse(R"({"EnvironmentTarget": "nowhere"})")),
                 RecordFormatError);
}

TEST(BuildSettingsTest, MissingMembersStayAbsentAndTheRecordRoundTrips) {
    // Reading does not start from the constructor's defaults: APISettings is null here, although a
    // default-constructed record has one. The key the record does not know is passed over without
    // an error.
    const auto sparse =
        BuildSettings::FromJson(nlohmann::json::parse(R"({"PushAPIKey": "k", "Unknown": 1})"));
    EXPECT_EQ(sparse->FeatureSettings, nullptr);
    EXPECT_EQ(sparse->APISettings, nullptr);
    EXPECT_EQ(sparse->PushAPIKey, "k");
    EXPECT_FALSE(sparse->DynamicSessionParameters.has_value());

    const auto full = BuildSettings::FromJson(nlohmann::json::parse(R"({
        "FeatureSettings": {"DemoMode": true},
        "DynamicSessionParameters": {"SetTimeLimit": true, "TimeLimit": 90},
        "AnalyticsSettings": {"AnalyticsPlatforms": [{"PlatformName": "a"}, {"PlatformName": "b", "GameKey": "g"}]}})"));
    ASSERT_NE(full->FeatureSettings, nullptr);
    EXPECT_TRUE(full->FeatureSettings->DemoMode);
    EXPECT_TRUE(full->FeatureSettings->Loopback);  // the record's own default
    EXPECT_EQ((*full->DynamicSessionParameters)["TimeLimit"], 90);
    // Comparing the two JSON forms catches a member that is written but not read back. It cannot
    // catch one that is never written, hence the separate look at GameKey in the second array
    // element.
    const auto again = BuildSettings::FromJson(full->ToJson());
    EXPECT_EQ(again->ToJson(), full->ToJson());
    EXPECT_EQ((*again->AnalyticsSettings->AnalyticsPlatforms)[1].GameKey, "g");
}

TEST_F(BuildSettingsResourceTest, AMissingResourceIsReportedAndNothingIsBound) {
    zarvo::Container container;
    EXPECT_EQ(InstallBuildSettings(container), nullptr);
    EXPECT_TRUE(
        console.Contains(LogType::Error, "Build settings could not be found.  Publish build settings."));
    // Get answers null for a type that was never bound, so it can be used to prove the absence.
    EXPECT_EQ(container.Get<BuildSettings>(), nullptr);
}

TEST_F(BuildSettingsResourceTest, MissingSubRecordsAreReportedAndTheRestIsBound) {
    // Only the target is given, so both sub-records are null. Each gets its own error line, and
    // neither stops the parent record from being bound.
    Publish(R"({"EnvironmentTarget": 1})");
    zarvo::Container container;
    const auto settings = InstallBuildSettings(container);
    ASSERT_NE(settings, nullptr);
    // The comparison is by pointer: the container hands out the very instance that was returned.
    EXPECT_EQ(container.Build<BuildSettings>(), settings);
    EXPECT_TRUE(
        console.Contains(LogType::Error, "API settings could not be found.  Publish build settings."));
    EXPECT_TRUE(
        console.Contains(LogType::Error, "Log settings could not be found.  Publish build settings."));
}

TEST_F(BuildSettingsResourceTest, APISettingsTakeThePlatformAndLogSettingsAreTheLevelSource) {
    // AuthenticationType and IsEditor are in the text to be overruled: the first is replaced by
    // the platform's own type and the second ends up false. GameVersion is kept as written.
    Publish(
        R"({"APISettings": {"APIURL": "https://api/", "GameVersion": 7, "AuthenticationType": 2, "IsEditor": true},
                "LogSettings": {"LogLevel": 9}})");
    zarvo::Container container;
    ASSERT_NE(InstallBuildSettings(container), nullptr);
    const auto api = container.Build<APISettings>();
    EXPECT_EQ(api->GameVersion, 7);
    EXPECT_EQ(api->AuthenticationType, PlatformAuthenticationType());
    EXPECT_FALSE(api->IsEditor);
    // The 9 in the file is 8 + 1, the two bits of Log and Error together. Asking through the
    // interface shows that the log settings are bound under it too.
    EXPECT_EQ(container.Build<zarvo::ILogSettings>()->GetLogLevel(),
              zarvo::LogLevel::Log | zarvo::LogLevel::Error);
    // With both sub-records present, neither of the "could not be found" lines may appear.
    EXPECT_EQ(console.Count(LogType::Error), 0u);
}

TEST_F(BuildSettingsResourceTest, AnUnreadableResourceIsReportedWithoutBinding) {
    // The text breaks off after the colon, so the file exists but does not parse. That gives a
    // different message from the one for a missing file.
    Publish(R"({"EnvironmentTarget": )");
    EXPECT_EQ(LoadBuildSettings(), nullptr);
    EXPECT_TRUE(console.Contains(LogType::Error, "Build settings could not be read"));
}

TEST(ShippedBuildSettingsTest, TheOfflineDesktopBuildIsCompleteAndOffline) {
    // No fixture is used here, so the content folder is not redirected to a temporary one and the
    // settings come from wherever the process finds them by itself.
    const auto settings = LoadBuildSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->FeatureSettings, nullptr);
    EXPECT_TRUE(settings->FeatureSettings->DemoMode);
    EXPECT_TRUE(settings->FeatureSettings->Loopback);
    ASSERT_NE(settings->APISettings, nullptr);
    EXPECT_FALSE(settings->APISettings->StaticDataFileName.empty());
    ASSERT_NE(settings->LogSettings, nullptr);
    EXPECT_EQ(settings->LogSettings->LogLevel, zarvo::LogLevel::All);
    EXPECT_NE(settings->CrashReportSettings, nullptr);
    EXPECT_NE(settings->PublishingSettings, nullptr);
}

}  // namespace
}  // namespace skyrend::data
