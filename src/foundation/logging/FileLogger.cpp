/*
 * Turns log calls into entries of the log file. Filtered calls arrive from the level-filtering
 * base through WriteEnabled, which adds the user id and passes the level's name and the text to
 * LogFile. LogFormat enters at the same point but skips the level mask, while the two-argument
 * LogException checks the mask and writes an exception entry directly.
 */
#include "foundation/logging/FileLogger.h"

#include <array>
#include <utility>

#include "foundation/logging/LogFormatter.h"

namespace zarvo {

std::string LogLevelName(LogLevel level) {
    static constexpr std::array<std::pair<LogLevel, std::string_view>, 4> names{{
        {LogLevel::Log, "Log"},
        {LogLevel::Warning, "Warning"},
        {LogLevel::Exception, "Exception"},
        {LogLevel::Error, "Error"},
    }};
    if (level == LogLevel::None) {
        return "None";
    }
    if (level == LogLevel::All) {
        return "All";
    }
    std::string text;
    // Collects the bits that have found a name. Value 3 gives "Log, Warning"; value 17 names only
    // bit 1, so the mismatch makes the whole result "17".
    LogLevel named = LogLevel::None;
    for (const auto& [flag, name] : names) {
        if (HasLevel(level, flag)) {
            text += text.empty() ? "" : ", ";
            text += name;
            named = named | flag;
        }
    }
    // Bits without a name: show the number, as a flags enum does.
    if (named != level) {
        return std::to_string(static_cast<std::int32_t>(level));
    }
    return text;
}

FileLogger::FileLogger(const std::filesystem::path& logFolder) : _logFile(logFolder) {}

FileLogger::~FileLogger() {
    Dispose();
}

void FileLogger::Dispose() {
    _logFile.Close();
}

void FileLogger::SetUserID(std::int32_t userID) {
    _userID = userID;
}

void FileLogger::LogException(const std::exception& exception, const engine::Object*) {
    if (IsEnabled(LogLevel::Exception)) {
        // This route bypasses WriteEnabled, so the entry has no user id prefix and no level name.
        _logFile.WriteExceptionEntry(exception);
    }
}

void FileLogger::LogFormat(LogLevel logType, const engine::Object*, std::string_view format,
                           const LogArgs& args) {
    WriteEnabled(logType, FormatComposite(format, args));
}

void FileLogger::WriteEnabled(LogLevel level, std::string message) {
    // Zero means no user id. The atomic is read once, so the test and the printed id agree even if
    // SetUserID runs meanwhile.
    if (const std::int32_t userID = _userID.load(); userID != 0) {
        // The message is an argument here, so braces in it are not formatted again.
        message = FormatComposite(UserFormat, LogArgs{std::to_string(userID), std::move(message)});
    }
    _logFile.WriteMessageEntry(LogLevelName(level), message);
}

}  // namespace zarvo
