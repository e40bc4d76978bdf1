/*
 * Defines the calls a logger answers and the bit mask that selects among them. The variadic
 * overloads render their arguments with ToLogText and pass the resulting vector to the virtual
 * overload of the same name, so implementations receive only text. A class that overrides one of
 * these names hides its inherited overloads and needs using declarations to bring the variadic
 * ones back.
 */
#pragma once
// The logging interface every part of the system writes through: a composite format text with
// positional placeholders {0}, {1}, ... and an argument array already rendered as text.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/logging/LogText.h"

namespace zarvo {

// Each named level is one bit, so levels combine with |. All is 1 + 2 + 4 + 8 = 15 and has to grow
// with any new bit.
enum class LogLevel : std::int32_t { None = 0, Log = 1, Warning = 2, Exception = 4, Error = 8, All = 15 };

constexpr LogLevel operator|(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr LogLevel operator&(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// True when the two share at least one bit, not necessarily all of them. Testing against None is
// therefore false for every mask.
constexpr bool HasLevel(LogLevel mask, LogLevel level) {
    return (mask & level) != LogLevel::None;
}

using LogArgs = std::vector<std::string>;

class IZarvoLog {
public:
    virtual ~IZarvoLog() = default;

    virtual void SetLogLevel(LogLevel level) = 0;
    virtual void SetUserID(std::int32_t userID) = 0;
    virtual void Log(std::string_view format, const LogArgs& args) = 0;
    virtual void LogError(std::string_view format, const LogArgs& args) = 0;
    virtual void LogWarning(std::string_view format, const LogArgs& args) = 0;
    virtual void LogException(const std::exception& exception) = 0;
    virtual void LogException(std::string_view format, const LogArgs& args) = 0;

    // Typed front-ends: each argument is rendered with ToLogText.
    template <class... A>
    void Log(std::string_view format, const A&... args) {
        // The vector matches the virtual overload and this template equally well, and C++ then
        // prefers the non-template, so the call does not recurse. With no arguments the vector is
        // empty.
        Log(format, LogArgs{ToLogText(args)...});
    }
    template <class... A>
    void LogError(std::string_view format, const A&... args) {
        LogError(format, LogArgs{ToLogText(args)...});
    }
    template <class... A>
    void LogWarning(std::string_view format, const A&... args) {
        LogWarning(format, LogArgs{ToLogText(args)...});
    }
    template <class... A>
    void LogException(std::string_view format, const A&... args) {
        LogException(format, LogArgs{ToLogText(args)...});
    }
};

// Marks the crash-reporting sink; same operations.
class ICoreLogger : public IZarvoLog {
public:
    using IZarvoLog::Log;
    using IZarvoLog::LogError;
    using IZarvoLog::LogException;
    using IZarvoLog::LogWarning;
};

class ILogSettings {
public:
    virtual ~ILogSettings() = default;
    virtual LogLevel GetLogLevel() const = 0;
};

}  // namespace zarvo
