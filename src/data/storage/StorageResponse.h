#pragma once
// The outcome of a storage operation: a result code, a message (a failure's own text) and the path it
// concerned. Storage operations report through it and never throw.

#include <cstdint>
#include <string>

namespace skyrend::data {

enum class StatusCode : std::int32_t {
    Success = 0,
    Error = 1,
    FileNotFound = 2,
    NotSerializable = 3,
    OutOfMemory = 4
};

std::string ToString(StatusCode code);

// Where a file lives: AppData, PlayerData and StreamingAssets under the persistent data folder, Assets in
// the application's data folder.
enum class LocationDirectory : std::int32_t { AppData = 0, PlayerData = 1, Assets = 2, StreamingAssets = 3 };

std::string ToString(LocationDirectory directory);

class StorageResponse {
public:
    explicit StorageResponse(StatusCode code) : _code(code) {}
    StorageResponse(StatusCode code, std::string message) : _code(code), _message(std::move(message)) {}
    StorageResponse(StatusCode code, std::string message, std::string path)
        : _code(code), _message(std::move(message)), _path(std::move(path)) {}

    StatusCode Code() const { return _code; }
    const std::string& Message() const { return _message; }
    const std::string& Path() const { return _path; }
    bool IsSuccess() const { return _code == StatusCode::Success; }

    // "Code: <code name> Message: <message> Path: <path>"
    std::string ToString() const;

private:
    StatusCode _code;
    std::string _message;
    std::string _path;
};

}  // namespace skyrend::data
