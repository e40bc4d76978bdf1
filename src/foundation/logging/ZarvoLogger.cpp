#include "foundation/logging/ZarvoLogger.h"

#include "foundation/logging/ConsoleLogType.h"
#include "foundation/logging/FilePaths.h"

namespace zarvo {

ZarvoLogger::ZarvoLogger(const std::filesystem::path& overridePath)
    : _logFile(FilePaths::GetLogFolder(overridePath)), _defaultLogHandler(&engine::Console::GetLogHandler()) {
    engine::Console::SetLogHandler(this);
}

ZarvoLogger::~ZarvoLogger() {
    Dispose();
}

void ZarvoLogger::Dispose() {
    if (_disposed.exchange(true)) {
        return;
    }
    _logFile.Close();
    // A handler chained after this one stays in force; it still forwards here, then on.
    if (&engine::Console::GetLogHandler() == this) {
        engine::Console::SetLogHandler(_defaultLogHandler);
    }
}

void ZarvoLogger::SetUserID(std::int32_t) {}

void ZarvoLogger::WriteEnabled(LogLevel level, std::string message) {
    LogFormat(ConsoleLogTypeFor(level), nullptr, message);
}

void ZarvoLogger::LogFormat(engine::LogType logType, const engine::Object* context,
                            std::string_view message) {
    _logFile.WriteMessageEntry(engine::ToString(logType), message);
    _defaultLogHandler->LogFormat(logType, context, message);
}

void ZarvoLogger::LogException(const std::exception& exception, const engine::Object* context) {
    _logFile.WriteExceptionEntry(exception);
    _defaultLogHandler->LogException(exception, context);
}

}  // namespace zarvo
