/*
 * Sends the formatted log calls through Write, which passes them to the sink and then, if the
 * level mask allows, builds one console line. Exception objects take a separate path with the same
 * order and mask test. Level and user id are atomics, so they can change while other threads log.
 */
#include "foundation/logging/EngineLogger.h"

#include <string>

#include "foundation/logging/ConsoleLogType.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/logging/LogFormatter.h"

namespace zarvo {

EngineLogger::EngineLogger(const ILogSettings* logSettings, ICoreLogger* logger)
    : _logger(logger),
      _engineLogHandler(&engine::Console::GetLogHandler()),
      _enabledLogLevels(logSettings != nullptr ? logSettings->GetLogLevel() : LogLevel::None) {
    GlobalLogger::Set(this);
}

// Delegation leaves the mask at None, since there are no settings; the body then puts the
// requested level in place.
EngineLogger::EngineLogger(LogLevel logLevel) : EngineLogger(nullptr, nullptr) {
    _enabledLogLevels = logLevel;
}

EngineLogger::~EngineLogger() {
    GlobalLogger::ClearIfCurrent(this);
}

void EngineLogger::SetLogLevel(LogLevel level) {
    _enabledLogLevels = level;
    if (_logger != nullptr) {
        _logger->SetLogLevel(level);
    }
}

void EngineLogger::SetUserID(std::int32_t userID) {
    _userID = userID;
    if (_logger != nullptr) {
        _logger->SetUserID(userID);
    }
}

void EngineLogger::Log(std::string_view format, const LogArgs& args) {
    Write(&IZarvoLog::Log, LogLevel::Log, format, args);
}

void EngineLogger::LogError(std::string_view format, const LogArgs& args) {
    Write(&IZarvoLog::LogError, LogLevel::Error, format, args);
}

void EngineLogger::LogWarning(std::string_view format, const LogArgs& args) {
    Write(&IZarvoLog::LogWarning, LogLevel::Warning, format, args);
}

void EngineLogger::LogException(std::string_view format, const LogArgs& args) {
    Write(&IZarvoLog::LogException, LogLevel::Exception, format, args);
}

// The handler receives the exception object itself, so this console entry carries no user id
// prefix.
void EngineLogger::LogException(const std::exception& exception) {
    if (_logger != nullptr) {
        _logger->LogException(exception);
    }
    if (HasLevel(_enabledLogLevels.load(), LogLevel::Exception)) {
        _engineLogHandler->LogException(exception, nullptr);
    }
}

void EngineLogger::Write(MessageOperation sinkOperation, LogLevel level, std::string_view format,
                         const LogArgs& args) {
    // The member pointer names an IZarvoLog virtual, so the call dispatches to the sink's own
    // override. It precedes the mask test because that mask governs only the console.
    if (_logger != nullptr) {
        (_logger->*sinkOperation)(format, args);
    }
    if (!HasLevel(_enabledLogLevels.load(), level)) {
        return;
    }
    // A buffer per call: room threads log concurrently.
    std::string text;
    // A single load keeps the tested and printed ids identical even if SetUserID runs meanwhile.
    // With id 42, format "Joined {0}" and argument "Ann", the text becomes "42 Joined Ann".
    if (const std::int32_t userID = _userID.load(); userID != 0) {
        text = std::to_string(userID);
        text += ' ';
    }
    text += SubstitutePlaceholders(format, args);
    _engineLogHandler->LogFormat(ConsoleLogTypeFor(level), nullptr, text);
}

}  // namespace zarvo
