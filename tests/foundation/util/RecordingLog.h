/*
 * Lets a test compare log output in call order: the formatting overloads go through Add, which
 * fills the placeholders and appends to one public list.
 */
#pragma once
// An IZarvoLog that keeps every call as "Level: text" with the placeholders filled in.

#include <string>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/InMemoryLocalization.h"

namespace zarvo::test {

// The using lines bring back base overloads that the overrides of the same name would otherwise
// hide from callers.
class RecordingLog : public ICoreLogger {
public:
    using IZarvoLog::Log;
    using IZarvoLog::LogError;
    using IZarvoLog::LogException;
    using IZarvoLog::LogWarning;

    // The level is ignored, so no call is filtered out.
    void SetLogLevel(LogLevel) override {}
    void SetUserID(std::int32_t) override {}
    void Log(std::string_view format, const LogArgs& args) override { Add("Log", format, args); }
    void LogError(std::string_view format, const LogArgs& args) override { Add("Error", format, args); }
    void LogWarning(std::string_view format, const LogArgs& args) override { Add("Warning", format, args); }
    // The exception text is appended as it is, so braces inside it are not taken for placeholders.
    void LogException(const std::exception& e) override {
        entries.push_back(std::string("Exception: ") + e.what());
    }
    void LogException(std::string_view format, const LogArgs& args) override {
        Add("Exception", format, args);
    }

    std::vector<std::string> entries;

private:
    void Add(const char* level, std::string_view format, const LogArgs& args) {
        entries.push_back(std::string(level) + ": " + InMemoryLocalization::FillPlaceholders(format, args));
    }
};

}  // namespace zarvo::test
