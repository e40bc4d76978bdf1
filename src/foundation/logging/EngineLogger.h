#pragma once
// The application's logger. Every call goes first, unchanged, to the crash-reporting sink (when
// there is one, whatever the level mask), then to the engine console when its level is enabled:
// the user id (when not 0) and a blank, then the format with its {i} placeholders replaced in a
// single pass. The logger makes itself the global logger while it lives.
//
// Thread-safe: called from the main thread and from server-room threads. The console handler in
// force at construction is kept, so it must outlive this logger.

#include <atomic>
#include <cstdint>

#include "engine/Console.h"
#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class EngineLogger final : public IZarvoLog {
public:
    // Both are optional and non-owning; without settings the console mask starts at None.
    EngineLogger(const ILogSettings* logSettings, ICoreLogger* logger);
    // No crash-reporting sink.
    explicit EngineLogger(LogLevel logLevel);
    ~EngineLogger() override;
    EngineLogger(const EngineLogger&) = delete;
    EngineLogger& operator=(const EngineLogger&) = delete;

    using IZarvoLog::Log;
    using IZarvoLog::LogError;
    using IZarvoLog::LogException;
    using IZarvoLog::LogWarning;

    void SetLogLevel(LogLevel level) override;
    void SetUserID(std::int32_t userID) override;
    void Log(std::string_view format, const LogArgs& args) override;
    void LogError(std::string_view format, const LogArgs& args) override;
    void LogWarning(std::string_view format, const LogArgs& args) override;
    void LogException(const std::exception& exception) override;
    void LogException(std::string_view format, const LogArgs& args) override;

private:
    using MessageOperation = void (IZarvoLog::*)(std::string_view, const LogArgs&);
    void Write(MessageOperation sinkOperation, LogLevel level, std::string_view format, const LogArgs& args);

    ICoreLogger* const _logger;
    engine::ILogHandler* const _engineLogHandler;
    std::atomic<LogLevel> _enabledLogLevels;
    std::atomic<std::int32_t> _userID{0};
};

}  // namespace zarvo
