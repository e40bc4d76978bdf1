#pragma once
// The one JSON encoder of every socket.io argument sent or received. Arguments are JSON values; the
// records' writers put every member out, a member that is none as `null` (never left out), which the
// backend's readers rely on. `WriteOptional` is the helper those writers use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::online {

class SocketIOJsonEncoder {
public:
    // The argument list as one JSON array text.
    std::string Encode(const std::vector<nlohmann::json>& arguments) const;
    // A JSON array text back into its values; throws nlohmann::json::exception for anything else.
    std::vector<nlohmann::json> Decode(std::string_view text) const;

    // The data of an event packet: [name, arguments...].
    std::string EncodeEvent(std::string_view eventName, const std::vector<nlohmann::json>& arguments) const;
};

template <class T>
nlohmann::json WriteOptional(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

template <class T>
std::optional<T> ReadOptional(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) return std::nullopt;
    return found->get<T>();
}

}  // namespace skyrend::online
