#pragma once
// The build's settings, read once at start-up from the resource "Settings/BuildSettings": one JSON object
// whose members are the field names below and of the sub-records (enumerations by number or member name).
// A member that is missing stays absent; unknown members are ignored.
//
// LoadBuildSettings/InstallBuildSettings report a missing resource or sub-record on the engine console and
// carry on: the boot sequence refuses to start without what it needs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/settings/APISettings.h"
#include "data/settings/AnalyticsSettings.h"
#include "data/settings/CrashReportSettings.h"
#include "data/settings/EnvironmentTarget.h"
#include "data/settings/FeatureSettings.h"
#include "data/settings/LoopbackGame.h"
#include "data/settings/PublishingSettings.h"
#include "foundation/logging/LogSettings.h"

namespace zarvo {
class IContainer;
}

namespace skyrend::data {

class BuildSettings {
public:
    static constexpr std::string_view ResourcePath = "Settings/BuildSettings";
    static constexpr std::string_view MissingSettingsMessage =
        "Build settings could not be found.  Publish build settings.";
    static constexpr std::string_view MissingAPISettingsMessage =
        "API settings could not be found.  Publish build settings.";
    static constexpr std::string_view MissingLogSettingsMessage =
        "Log settings could not be found.  Publish build settings.";

    // Every sub-record and text absent, loopback mode and map 0, and API settings with empty texts, game
    // version -1 and the desktop authentication type.
    BuildSettings();
    // Environment target 0 and no session overrides.
    BuildSettings(std::shared_ptr<zarvo::LogSettings> logSettings,
                  std::shared_ptr<data::CrashReportSettings> crashReportSettings,
                  std::shared_ptr<data::APISettings> apiSettings,
                  std::shared_ptr<data::FeatureSettings> featureSettings,
                  std::shared_ptr<data::AnalyticsSettings> analyticsSettings,
                  std::optional<std::string> pushAPIKey,
                  std::shared_ptr<data::PublishingSettings> publishingSettings,
                  data::LoopbackGameMode loopbackGameMode, data::LoopbackMap loopbackMap);
    // A placeholder the boot sequence refuses: every level logged with stack traces, default crash-report
    // settings, nothing else.
    BuildSettings(bool invalid, std::shared_ptr<data::APISettings> apiSettings);

    bool Invalid() const { return _invalid; }

    data::EnvironmentTarget EnvironmentTarget = data::EnvironmentTarget::sandbox;
    std::shared_ptr<zarvo::LogSettings> LogSettings;
    std::shared_ptr<data::CrashReportSettings> CrashReportSettings;
    std::shared_ptr<data::APISettings> APISettings;
    std::shared_ptr<data::FeatureSettings> FeatureSettings;
    std::shared_ptr<data::AnalyticsSettings> AnalyticsSettings;
    std::optional<std::string> PushAPIKey;  // push is not set up without it
    std::shared_ptr<data::PublishingSettings> PublishingSettings;
    data::LoopbackGameMode LoopbackGameMode{};
    data::LoopbackMap LoopbackMap = data::LoopbackMap::Random;
    // The session overrides of the loopback game, kept as the resource gives them: their record belongs to
    // the simulation, which reads them when it starts a loopback game.
    std::optional<nlohmann::json> DynamicSessionParameters;

    // Reads a resource document, starting from a record with every member absent. Throws RecordFormatError
    // (or a JSON error) for a member of the wrong shape.
    static std::shared_ptr<BuildSettings> FromJson(const nlohmann::json& document);
    nlohmann::json ToJson() const;

    static void Describe(zarvo::TypeBuilder<BuildSettings>& t);

private:
    bool _invalid = false;
};

// The authentication type of the platform this build runs on.
data::AuthenticationType PlatformAuthenticationType();

// Reads the resource; logs and gives null when it is missing or unreadable. The API settings, when
// present, take the platform's authentication type and the editor flag (always false here: no editor).
std::shared_ptr<BuildSettings> LoadBuildSettings();

// LoadBuildSettings, then binds the record, its API settings and its log settings (also as the log-level
// source) as single instances, logging each sub-record that is missing. Binds nothing without a resource.
std::shared_ptr<BuildSettings> InstallBuildSettings(zarvo::IContainer& container);

}  // namespace skyrend::data

namespace nlohmann {

// The log settings belong to the logging layer; their JSON form lives with the build settings. "LogLevel"
// is a number or level names joined by ", " ("Log, Error").
template <>
struct adl_serializer<std::shared_ptr<zarvo::LogSettings>> {
    static void to_json(json& j, const std::shared_ptr<zarvo::LogSettings>& settings);
    static void from_json(const json& j, std::shared_ptr<zarvo::LogSettings>& settings);
};

}  // namespace nlohmann
