/*
 * Turns the build settings resource into a BuildSettings record and binds it in the container.
 * InstallBuildSettings calls LoadBuildSettings, which loads the text, parses it through FromJson
 * and then overrides two API values for the running build. FromJson first turns enumeration names
 * in the API section into numbers, and the serializers at the end convert the log settings, level
 * names included. Without a readable resource nothing is bound; a missing API or log section costs
 * only its own bindings.
 */
#include "data/settings/BuildSettings.h"

#include <array>
#include <exception>
#include <utility>

#include "data/settings/AuthenticationTypeNames.h"
#include "engine/Console.h"
#include "engine/Resources.h"
#include "foundation/di/IContainer.h"

namespace skyrend::data {

// Supplies the names that NumberEnumMember needs for this enumeration, so it has to stand before
// the first use in FromJson.
template <>
struct EnumNames<NullValueHandling> {
    static constexpr std::array<std::pair<NullValueHandling, std::string_view>, 2> Table{{
        {NullValueHandling::Include, "Include"},
        {NullValueHandling::Ignore, "Ignore"},
    }};
};

namespace {

// The API settings' own record reads its enumerations by number; the resource may name them.
template <NamedEnum E>
void NumberEnumMember(nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // Absent keys and values that are already numbers stay untouched; "JsonNullValueHandling":
    // "Ignore" becomes 1.
    if (it != object.end() && it->is_string()) {
        *it = static_cast<std::underlying_type_t<E>>(ReadEnumNumberOrName<E>(*it));
    }
}

}  // namespace

// Creates only the API section. FromJson avoids this constructor for that reason.
BuildSettings::BuildSettings() : APISettings(std::make_shared<data::APISettings>()) {}

BuildSettings::BuildSettings(std::shared_ptr<zarvo::LogSettings> logSettings,
                             std::shared_ptr<data::CrashReportSettings> crashReportSettings,
                             std::shared_ptr<data::APISettings> apiSettings,
                             std::shared_ptr<data::FeatureSettings> featureSettings,
                             std::shared_ptr<data::AnalyticsSettings> analyticsSettings,
                             std::optional<std::string> pushAPIKey,
                             std::shared_ptr<data::PublishingSettings> publishingSettings,
                             data::LoopbackGameMode loopbackGameMode, data::LoopbackMap loopbackMap)
    : LogSettings(std::move(logSettings)),
      CrashReportSettings(std::move(crashReportSettings)),
      APISettings(std::move(apiSettings)),
      FeatureSettings(std::move(featureSettings)),
      AnalyticsSettings(std::move(analyticsSettings)),
      PushAPIKey(std::move(pushAPIKey)),
      PublishingSettings(std::move(publishingSettings)),
      LoopbackGameMode(loopbackGameMode),
      LoopbackMap(loopbackMap) {}

// Gives the instance its own log and crash report sections, with every log level and stack traces
// on. The API section is the caller's object, shared and not copied.
BuildSettings::BuildSettings(bool invalid, std::shared_ptr<data::APISettings> apiSettings)
    : LogSettings(std::make_shared<zarvo::LogSettings>()),
      CrashReportSettings(std::make_shared<data::CrashReportSettings>()),
      APISettings(std::move(apiSettings)),
      _invalid(invalid) {
    LogSettings->LogLevel = zarvo::LogLevel::All;
    LogSettings->PrintStackTrace = true;
}

void BuildSettings::Describe(zarvo::TypeBuilder<BuildSettings>& t) {
    using B = BuildSettings;
    // These strings are the keys of the JSON resource, so renaming one breaks reading existing
    // files. The _invalid flag is not listed and therefore is no part of the record.
    t.Name("BuildSettings")
        .Field("EnvironmentTarget", &B::EnvironmentTarget)
        .Field("LogSettings", &B::LogSettings)
        .Field("CrashReportSettings", &B::CrashReportSettings)
        .Field("APISettings", &B::APISettings)
        .Field("FeatureSettings", &B::FeatureSettings)
        .Field("AnalyticsSettings", &B::AnalyticsSettings)
        .Field("PushAPIKey", &B::PushAPIKey)
        .Field("PublishingSettings", &B::PublishingSettings)
        .Field("LoopbackGameMode", &B::LoopbackGameMode)
        .Field("LoopbackMap", &B::LoopbackMap)
        .Field("DynamicSessionParameters", &B::DynamicSessionParameters);
}

std::shared_ptr<BuildSettings> BuildSettings::FromJson(const nlohmann::json& document) {
    // Every section starts as null, so one the document lacks can still be recognised. With the
    // default constructor the API section would already exist and InstallBuildSettings could not
    // report it as missing.
    auto settings =
        std::make_shared<BuildSettings>(nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt, nullptr,
                                        data::LoopbackGameMode{}, data::LoopbackMap::Random);
    if (document.is_object()) {
        auto api = document.find("APISettings");
        if (api != document.end() && api->is_object()) {
            // The document is const, so the names are replaced in a copy, made only when there is
            // an API object to normalise.
            nlohmann::json normalised = document;
            nlohmann::json& apiObject = normalised["APISettings"];
            NumberEnumMember<AuthenticationType>(apiObject, "AuthenticationType");
            NumberEnumMember<NullValueHandling>(apiObject, "JsonNullValueHandling");
            ReadRecord(normalised, *settings);
            return settings;
        }
    }
    // Reached when the API section is absent, null or not an object; there are no names to
    // convert, and ReadRecord gets the document as it came.
    ReadRecord(document, *settings);
    return settings;
}

nlohmann::json BuildSettings::ToJson() const {
    return WriteRecord(*this);
}

// Decided at compile time, so one binary gives one answer. An Apple build counts as ios only where
// TARGET_OS_IPHONE is defined and not zero; a Mac therefore gets desktop.
AuthenticationType PlatformAuthenticationType() {
#if defined(__ANDROID__)
    return AuthenticationType::android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return AuthenticationType::ios;
#else
    return AuthenticationType::desktop;
#endif
}

std::shared_ptr<BuildSettings> LoadBuildSettings() {
    const std::optional<std::string> text = engine::Resources::LoadText(BuildSettings::ResourcePath);
    if (!text) {
        engine::Console::LogError(BuildSettings::MissingSettingsMessage);
        return nullptr;
    }
    std::shared_ptr<BuildSettings> settings;
    // Catches malformed JSON as well as records that do not fit, such as an unknown log level.
    // Both end in one logged error and a null result instead of an exception at start-up.
    try {
        settings = BuildSettings::FromJson(nlohmann::json::parse(*text));
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("Build settings could not be read: ") + e.what());
        return nullptr;
    }
    if (settings->APISettings) {
        // Set after reading, so whatever the resource says about the platform or the editor flag
        // is replaced.
        settings->APISettings->AuthenticationType = PlatformAuthenticationType();
        settings->APISettings->IsEditor = false;
    }
    return settings;
}

std::shared_ptr<BuildSettings> InstallBuildSettings(zarvo::IContainer& container) {
    std::shared_ptr<BuildSettings> settings = LoadBuildSettings();
    // LoadBuildSettings has already logged the reason, so no second message is needed here.
    if (!settings) return nullptr;
    container.Bind<BuildSettings>().AsSingle(settings);
    if (settings->APISettings) {
        // Binds the very object inside the settings, so a change made through either is seen
        // through both.
        container.Bind<data::APISettings>().AsSingle(settings->APISettings);
    } else {
        // Only logged: the settings are still returned, and callers must expect a null API
        // section.
        engine::Console::LogError(BuildSettings::MissingAPISettingsMessage);
    }
    if (settings->LogSettings) {
        container.Bind<zarvo::LogSettings>().AsSingle(settings->LogSettings);
        // Registers the same object under its interface too, so code asking for either type reads
        // one set of log settings.
        container.Bind<zarvo::ILogSettings>().AsSingle(
            std::shared_ptr<zarvo::ILogSettings>(settings->LogSettings));
    } else {
        engine::Console::LogError(BuildSettings::MissingLogSettingsMessage);
    }
    return settings;
}

}  // namespace skyrend::data

namespace nlohmann {

namespace {

using zarvo::LogLevel;

constexpr std::array<std::pair<LogLevel, std::string_view>, 6> LogLevelNames{{
    {LogLevel::None, "None"},
    {LogLevel::Log, "Log"},
    {LogLevel::Warning, "Warning"},
    {LogLevel::Exception, "Exception"},
    {LogLevel::Error, "Error"},
    {LogLevel::All, "All"},
}};

// Accepts a number, taken as it stands, or names joined by commas. "Warning, Error" is split into
// "Warning" and " Error", the spaces are trimmed and both values are combined with a bitwise or.
// Names must match exactly, including case.
LogLevel ReadLogLevel(const json& j) {
    if (j.is_number_integer()) return static_cast<LogLevel>(j.get<std::int32_t>());
    if (!j.is_string())
        throw skyrend::data::RecordFormatError(
            std::string("LogLevel: expected a number or level names, found ") + j.type_name());
    const std::string& text = j.get_ref<const std::string&>();
    LogLevel level = LogLevel::None;
    std::size_t start = 0;
    // The comparison includes the end of the text so that an empty last part is still checked: in
    // "Error," the second round starts at 6, the text's length, finds an empty name and throws. An
    // empty text throws the same way.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string_view name = std::string_view(text).substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        bool known = false;
        for (const auto& [value, valueName] : LogLevelNames) {
            if (valueName == name) {
                level = level | value;
                known = true;
            }
        }
        if (!known)
            throw skyrend::data::RecordFormatError("LogLevel: unknown level \"" + std::string(name) + "\"");
        // After the last part this is one past the text's length, which ends the loop.
        start = end + 1;
    }
    return level;
}

}  // namespace

// The level is written as a number even if it was read from names; ReadLogLevel accepts both, so
// the result can be read back. A null pointer becomes JSON null, which from_json turns into a null
// pointer again.
void adl_serializer<std::shared_ptr<zarvo::LogSettings>>::to_json(
    json& j, const std::shared_ptr<zarvo::LogSettings>& settings) {
    if (!settings) {
        j = nullptr;
        return;
    }
    j = json{{"ApiKey", settings->ApiKey},
             {"LogLevel", static_cast<std::int32_t>(settings->LogLevel)},
             {"PrintStackTrace", settings->PrintStackTrace}};
}

void adl_serializer<std::shared_ptr<zarvo::LogSettings>>::from_json(
    const json& j, std::shared_ptr<zarvo::LogSettings>& settings) {
    if (j.is_null()) {
        settings.reset();
        return;
    }
    if (!j.is_object())
        throw skyrend::data::RecordFormatError(std::string("LogSettings: expected a JSON object, found ") +
                                               j.type_name());
    // Filled separately and assigned at the end, so an exception on a bad field leaves the
    // caller's settings as they were. Fields that are absent or null keep the defaults of
    // LogSettings.
    auto read = std::make_shared<zarvo::LogSettings>();
    if (auto it = j.find("ApiKey"); it != j.end() && !it->is_null()) read->ApiKey = it->get<std::string>();
    if (auto it = j.find("LogLevel"); it != j.end() && !it->is_null()) read->LogLevel = ReadLogLevel(*it);
    if (auto it = j.find("PrintStackTrace"); it != j.end() && !it->is_null())
        read->PrintStackTrace = it->get<bool>();
    settings = std::move(read);
}

}  // namespace nlohmann
