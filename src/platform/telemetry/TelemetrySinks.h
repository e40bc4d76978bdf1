#pragma once
// Where the telemetry events go. Nothing leaves the machine: every event of the three kinds (engine events
// with a key/value table, design events with a ":" name and an optional value, attribution events with a
// string table) becomes one line, written to the engine's log in development builds and to a local file
// otherwise, which rotates once it reaches its size (the previous files kept as name.1 ... name.N).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::platform {

using StringTable = std::vector<std::pair<std::string, std::string>>;

class ITelemetrySinks {
public:
    virtual ~ITelemetrySinks() = default;
    virtual void SetUserID(const std::string& userID) = 0;
    virtual void Engine(const std::string& name, const nlohmann::ordered_json& table) = 0;
    virtual void Design(const std::string& name, std::optional<float> value) = 0;
    virtual void Attribution(const std::string& name, const StringTable& table) = 0;
};

// Every event as one text line.
class LineTelemetrySinks : public ITelemetrySinks {
public:
    void SetUserID(const std::string& userID) override;
    void Engine(const std::string& name, const nlohmann::ordered_json& table) override;
    void Design(const std::string& name, std::optional<float> value) override;
    void Attribution(const std::string& name, const StringTable& table) override;

protected:
    virtual void Write(const std::string& line) = 0;

private:
    std::string _userID;
};

class LogTelemetrySinks final : public LineTelemetrySinks {
public:
    explicit LogTelemetrySinks(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {}

protected:
    void Write(const std::string& line) override;

private:
    std::shared_ptr<zarvo::IZarvoLog> _logger;
};

class FileTelemetrySinks final : public LineTelemetrySinks {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 1024 * 1024;
    static constexpr int DefaultKeptFiles = 3;

    FileTelemetrySinks(std::filesystem::path path, std::uintmax_t maxBytes = DefaultMaxBytes,
                       int keptFiles = DefaultKeptFiles);

protected:
    void Write(const std::string& line) override;

private:
    void Rotate();

    std::filesystem::path _path;
    std::uintmax_t _maxBytes;
    int _keptFiles;
    std::ofstream _out;
    std::uintmax_t _size = 0;
};

}  // namespace skyrend::platform
