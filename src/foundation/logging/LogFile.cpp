/*
 * Appends timestamped text entries to a file that stays open from construction until Close. Both
 * public write methods go through WriteEntry, which builds the whole entry first and takes the
 * mutex only to write it. The same mutex guards Close and IsOpen, so the stream cannot close
 * halfway through an entry.
 */
#include "foundation/logging/LogFile.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

namespace zarvo {

namespace {

std::string LocalDateTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the caller's own struct, unlike localtime, whose shared result another thread could
    // overwrite.
    localtime_r(&now, &local);
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, length);
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& folder) : _path(folder / LogFileName) {
    // Must come before the open, because opening a stream creates a missing file but not a missing
    // folder.
    std::filesystem::create_directories(folder);
    _stream.open(_path, std::ios::out | std::ios::app | std::ios::binary);
    if (!_stream.is_open()) {
        throw std::runtime_error("Could not open the log file " + _path.string());
    }
}

bool LogFile::IsOpen() const {
    const std::lock_guard lock(_mutex);
    return _stream.is_open();
}

void LogFile::WriteMessageEntry(std::string_view levelName, std::string_view message) {
    WriteEntry(levelName, message);
}

// C++ exceptions carry no stack trace of their own.
void LogFile::WriteExceptionEntry(const std::exception& exception) {
    // The placeholder stack fills the fourth field here and is also the closing line, so it
    // appears twice in an exception entry.
    WriteEntry(exception.what(), UnknownStack);
}

void LogFile::WriteEntry(std::string_view third, std::string_view fourth) {
    std::string entry;
    // The extra 40 covers the 19 characters of the timestamp and the five line breaks, which
    // avoids regrowing the string.
    entry.reserve(third.size() + fourth.size() + UnknownStack.size() + 40);
    entry += '\n';
    entry += LocalDateTimeText();
    entry += '\n';
    entry += third;
    entry += '\n';
    entry += fourth;
    entry += '\n';
    entry += UnknownStack;
    entry += '\n';

    const std::lock_guard lock(_mutex);
    if (!_stream.is_open()) {
        return;
    }
    _stream.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    _stream.flush();
}

void LogFile::Close() {
    const std::lock_guard lock(_mutex);
    // Makes a second Close harmless, for instance an explicit one followed by the owner's
    // destructor.
    if (_stream.is_open()) {
        _stream.flush();
        _stream.close();
    }
}

}  // namespace zarvo
