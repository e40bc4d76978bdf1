/*
 * Lets code that expects a core logger run without one, by accepting the calls and discarding
 * them.
 */
#pragma once
// Crash-reporting sink that reports nothing: every operation returns at once.

#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class NullCoreLogger final : public ICoreLogger {
public:
    using ICoreLogger::Log;
    using ICoreLogger::LogError;
    using ICoreLogger::LogException;
    using ICoreLogger::LogWarning;

    void SetLogLevel(LogLevel) override {}
    void SetUserID(std::int32_t) override {}
    // The variadic overloads kept visible by the using lines still render their arguments before
    // arriving here, so a discarded message is not entirely free.
    void Log(std::string_view, const LogArgs&) override {}
    void LogError(std::string_view, const LogArgs&) override {}
    void LogWarning(std::string_view, const LogArgs&) override {}
    void LogException(const std::exception&) override {}
    void LogException(std::string_view, const LogArgs&) override {}
};

}  // namespace zarvo
