#pragma once
// File logger that also sits in the engine console's handler chain: while alive it is the
// console handler, writes every console message and exception to "Log.txt" in the log folder,
// then hands it to the handler that was in force before it (its default handler).
//
// As an IZarvoLog its calls are filtered by the level mask (None at first, so nothing is written
// until SetLogLevel) and take the console path with the matching log type; the user id is not
// used. Dispose (or destruction) closes the file and gives the console back its previous
// handler. Chained handlers must be torn down in reverse order of construction.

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

class ZarvoLogger final : public LevelFilteredLogger<IZarvoLog>,
                          public engine::ILogHandler,
                          public IDisposable {
public:
    static constexpr std::string_view LogFileName = LogFile::LogFileName;

    // Writes to FilePaths::GetLogFolder(overridePath). Throws when the file cannot be opened.
    explicit ZarvoLogger(const std::filesystem::path& overridePath = {});
    ~ZarvoLogger() override;
    ZarvoLogger(const ZarvoLogger&) = delete;
    ZarvoLogger& operator=(const ZarvoLogger&) = delete;

    const std::filesystem::path& LogFilePath() const noexcept { return _logFile.Path(); }

    using LevelFilteredLogger::LogException;

    void SetUserID(std::int32_t userID) override;

    // Console handler: not filtered by the level mask.
    void LogFormat(engine::LogType logType, const engine::Object* context, std::string_view message) override;
    void LogException(const std::exception& exception, const engine::Object* context) override;

    void Dispose() override;

private:
    void WriteEnabled(LogLevel level, std::string message) override;

    LogFile _logFile;
    engine::ILogHandler* const _defaultLogHandler;
    std::atomic<bool> _disposed{false};
};

}  // namespace zarvo
