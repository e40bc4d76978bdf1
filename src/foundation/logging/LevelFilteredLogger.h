#pragma once
// Base of the file loggers: keeps the level mask (None at first, so nothing passes until
// SetLogLevel) and hands each IZarvoLog message whose level is enabled, composite-formatted, to
// WriteEnabled. An exception object passes as its full text at the Exception level.

#include <atomic>
#include <string>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/logging/LogFormatter.h"

namespace zarvo {

template <class Interface>
class LevelFilteredLogger : public Interface {
public:
    using Interface::Log;
    using Interface::LogError;
    using Interface::LogException;
    using Interface::LogWarning;

    void SetLogLevel(LogLevel level) override { _logLevel = level; }
    void Log(std::string_view format, const LogArgs& args) override { Filter(LogLevel::Log, format, args); }
    void LogError(std::string_view format, const LogArgs& args) override {
        Filter(LogLevel::Error, format, args);
    }
    void LogWarning(std::string_view format, const LogArgs& args) override {
        Filter(LogLevel::Warning, format, args);
    }
    void LogException(std::string_view format, const LogArgs& args) override {
        Filter(LogLevel::Exception, format, args);
    }
    void LogException(const std::exception& exception) override {
        if (IsEnabled(LogLevel::Exception)) {
            WriteEnabled(LogLevel::Exception, ExceptionFullText(exception));
        }
    }

protected:
    bool IsEnabled(LogLevel level) const noexcept { return HasLevel(_logLevel.load(), level); }
    virtual void WriteEnabled(LogLevel level, std::string message) = 0;

private:
    void Filter(LogLevel level, std::string_view format, const LogArgs& args) {
        if (IsEnabled(level)) {
            WriteEnabled(level, FormatComposite(format, args));
        }
    }

    std::atomic<LogLevel> _logLevel{LogLevel::None};
};

}  // namespace zarvo
