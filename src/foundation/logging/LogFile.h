#pragma once
// The "Log.txt" file behind the file loggers. An entry is an empty line, the local date and time,
// then either the level name and the message, or the exception's message and its stack trace,
// then the call stack text. Each entry is written whole under a lock and flushed at once, so
// entries from different threads never interleave and the file is complete up to the last one.

#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>

namespace zarvo {

class LogFile {
public:
    static constexpr std::string_view LogFileName = "Log.txt";
    // Written where the call stack goes: no portable stack capture is available.
    static constexpr std::string_view UnknownStack = "at <unknown>";

    // Creates `folder` when missing and appends to `folder`/Log.txt (created when missing).
    // Throws std::runtime_error when the file cannot be opened.
    explicit LogFile(const std::filesystem::path& folder);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& Path() const noexcept { return _path; }
    bool IsOpen() const;

    // Both are ignored once the file is closed.
    void WriteMessageEntry(std::string_view levelName, std::string_view message);
    void WriteExceptionEntry(const std::exception& exception);
    void Close();

private:
    void WriteEntry(std::string_view third, std::string_view fourth);

    std::filesystem::path _path;
    mutable std::mutex _mutex;
    std::ofstream _stream;
};

}  // namespace zarvo
