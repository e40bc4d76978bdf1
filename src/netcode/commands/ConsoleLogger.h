#pragma once
// The netcode engine's default logger: every entry becomes one line on standard output, whatever the log
// level, and is forwarded unchanged to an optional inner logger (which does its own filtering).

#include <memory>

#include "foundation/logging/IZarvoLog.h"

namespace vireo {

class ConsoleLogger final : public zarvo::IZarvoLog {
public:
    using zarvo::IZarvoLog::Log;
    using zarvo::IZarvoLog::LogError;
    using zarvo::IZarvoLog::LogException;
    using zarvo::IZarvoLog::LogWarning;

    ConsoleLogger() = default;
    explicit ConsoleLogger(std::shared_ptr<zarvo::IZarvoLog> internalLogger);

    void SetLogLevel(zarvo::LogLevel level) override;
    void SetUserID(std::int32_t userID) override;
    void Log(std::string_view format, const zarvo::LogArgs& args) override;
    void LogError(std::string_view format, const zarvo::LogArgs& args) override;
    void LogWarning(std::string_view format, const zarvo::LogArgs& args) override;
    // Writes "[ERROR] " and the exception's message (C++ exceptions carry no stack trace).
    void LogException(const std::exception& exception) override;
    void LogException(std::string_view format, const zarvo::LogArgs& args) override;

private:
    std::shared_ptr<zarvo::IZarvoLog> _internalLogger;
};

}  // namespace vireo
