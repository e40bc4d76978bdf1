#pragma once
// Crash-reporting-shaped sink that appends entries to "Log.txt" in a given folder. Message
// entries carry the LogLevel name and, when a user id is set, "<id> " before the message; the
// format is composite-formatted ({i:format} included). The IZarvoLog calls are filtered by the
// level mask, None at first. Thread-safe; Dispose (or destruction) closes the file, after which
// entries are ignored.

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Console.h"
#include "foundation/di/IDisposable.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/logging/LevelFilteredLogger.h"
#include "foundation/logging/LogFile.h"

namespace zarvo {

// "Log", "Warning", "Exception", "Error"; "None", "All", or the set names joined by ", ".
std::string LogLevelName(LogLevel level);

class FileLogger final : public LevelFilteredLogger<ICoreLogger>, public IDisposable {
public:
    static constexpr std::string_view LogFileName = LogFile::LogFileName;
    static constexpr std::string_view UserFormat = "{0} {1}";

    // Writes to `logFolder`/Log.txt, creating both when missing. Throws when the file cannot be opened.
    explicit FileLogger(const std::filesystem::path& logFolder);
    ~FileLogger() override;
    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    const std::filesystem::path& LogFilePath() const noexcept { return _logFile.Path(); }

    using LevelFilteredLogger::LogException;

    void SetUserID(std::int32_t userID) override;

    // Unfiltered message entry at `logType`.
    void LogFormat(LogLevel logType, const engine::Object* context, std::string_view format,
                   const LogArgs& args);
    // Exception entry, written when the Exception level is enabled.
    void LogException(const std::exception& exception, const engine::Object* context);

    void Dispose() override;

private:
    void WriteEnabled(LogLevel level, std::string message) override;

    LogFile _logFile;
    std::atomic<std::int32_t> _userID{0};
};

}  // namespace zarvo
