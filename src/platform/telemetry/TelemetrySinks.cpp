/*
 * Formats each event as one line of text and appends it to the log or to a size-limited file.
 * LineTelemetrySinks builds the line with the current user id, and the subclass's Write decides
 * where it goes. Set the user id before sending, since earlier lines carry an empty one.
 */
#include "platform/telemetry/TelemetrySinks.h"

#include <system_error>

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::platform {

void LineTelemetrySinks::SetUserID(const std::string& userID) {
    _userID = userID;
}

void LineTelemetrySinks::Engine(const std::string& name, const nlohmann::ordered_json& table) {
    Write("engine " + name + " user " + _userID + " " + table.dump());
}

void LineTelemetrySinks::Design(const std::string& name, std::optional<float> value) {
    std::string line = "design " + name + " user " + _userID;
    if (value) line += " (" + nlohmann::json(*value).dump() + ")";
    Write(line);
}

void LineTelemetrySinks::Attribution(const std::string& name, const StringTable& table) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A repeated key keeps its first position but takes the last value.
    for (const auto& [key, value] : table) values[key] = value;
    Write("attribution " + name + " user " + _userID + " " + values.dump());
}

void LogTelemetrySinks::Write(const std::string& line) {
    if (_logger) _logger->Log("Telemetry {0}", line);
}

FileTelemetrySinks::FileTelemetrySinks(std::filesystem::path path, std::uintmax_t maxBytes, int keptFiles)
    : _path(std::move(path)), _maxBytes(maxBytes), _keptFiles(keptFiles) {
    std::error_code error;
    std::filesystem::create_directories(_path.parent_path(), error);
    _size = std::filesystem::exists(_path, error) ? std::filesystem::file_size(_path, error) : 0;
    _out.open(_path, std::ios::app);
}

void FileTelemetrySinks::Rotate() {
    _out.close();
    std::error_code error;
    const auto numbered = [this](int n) {
        return std::filesystem::path(_path.string() + "." + std::to_string(n));
    };
    std::filesystem::remove(numbered(_keptFiles), error);
    // Works from the highest number down so that no file overwrites one still to be moved: with
    // three kept, .2 becomes .3, then .1 becomes .2.
    for (int n = _keptFiles - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), error);
    if (_keptFiles >= 1) std::filesystem::rename(_path, numbered(1), error);
    _out.open(_path, std::ios::trunc);
    _size = 0;
}

void FileTelemetrySinks::Write(const std::string& line) {
    // The extra 1 is the newline: with a limit of 100 and 90 bytes written, a 9-character line
    // fits and a 10-character one rotates. An empty file accepts a line of any length, as rotating
    // would gain nothing.
    if (_size > 0 && _size + line.size() + 1 > _maxBytes) Rotate();
    _out << line << '\n';
    _out.flush();
    _size += line.size() + 1;
}

}  // namespace skyrend::platform
