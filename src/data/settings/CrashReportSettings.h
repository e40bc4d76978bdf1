#pragma once
// Configuration of the crash-reporting service (member names are the JSON keys). The game reads none of
// these values; the defaults are those of a build whose settings give none.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "data/settings/EnumNames.h"
#include "engine/Console.h"

namespace skyrend::data {

template <>
struct EnumNames<engine::LogType> {
    static constexpr std::array<std::pair<engine::LogType, std::string_view>, 5> Table{{
        {engine::LogType::Error, "Error"},
        {engine::LogType::Assert, "Assert"},
        {engine::LogType::Warning, "Warning"},
        {engine::LogType::Log, "Log"},
        {engine::LogType::Exception, "Exception"},
    }};
};

struct CrashReportSettings {
    ByName<engine::LogType> LogType = engine::LogType::Log;
    bool AutoCaptureSessions = true;
    bool AutoNotify = true;
    std::int32_t MaximumBreadcrumbs = 10;
    std::int32_t UniqueLogsPerSecond = 5;
    bool ProductionLogging = false;

    static void Describe(zarvo::BuilderOf<CrashReportSettings> auto& t) {
        t.Name("CrashReportSettings")
            .Field("LogType", &CrashReportSettings::LogType)
            .Field("AutoCaptureSessions", &CrashReportSettings::AutoCaptureSessions)
            .Field("AutoNotify", &CrashReportSettings::AutoNotify)
            .Field("MaximumBreadcrumbs", &CrashReportSettings::MaximumBreadcrumbs)
            .Field("UniqueLogsPerSecond", &CrashReportSettings::UniqueLogsPerSecond)
            .Field("ProductionLogging", &CrashReportSettings::ProductionLogging);
    }
};

}  // namespace skyrend::data
