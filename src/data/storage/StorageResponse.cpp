#include "data/storage/StorageResponse.h"

namespace skyrend::data {

std::string ToString(StatusCode code) {
    switch (code) {
        case StatusCode::Success:
            return "Success";
        case StatusCode::Error:
            return "Error";
        case StatusCode::FileNotFound:
            return "FileNotFound";
        case StatusCode::NotSerializable:
            return "NotSerializable";
        case StatusCode::OutOfMemory:
            return "OutOfMemory";
    }
    return std::to_string(static_cast<std::int32_t>(code));
}

std::string ToString(LocationDirectory directory) {
    switch (directory) {
        case LocationDirectory::AppData:
            return "AppData";
        case LocationDirectory::PlayerData:
            return "PlayerData";
        case LocationDirectory::Assets:
            return "Assets";
        case LocationDirectory::StreamingAssets:
            return "StreamingAssets";
    }
    return std::to_string(static_cast<std::int32_t>(directory));
}

std::string StorageResponse::ToString() const {
    return "Code: " + data::ToString(_code) + " Message: " + _message + " Path: " + _path;
}

}  // namespace skyrend::data
