/*
 * Converts argument lists to and from the JSON array text that packets carry, holding no state, so
 * one shared instance can serve every caller.
 */
#include "online/socketio/SocketIOJsonEncoder.h"

namespace skyrend::online {

std::string SocketIOJsonEncoder::Encode(const std::vector<nlohmann::json>& arguments) const {
    return nlohmann::json(arguments).dump();
}

std::vector<nlohmann::json> SocketIOJsonEncoder::Decode(std::string_view text) const {
    // Malformed or empty text throws here; valid JSON of another kind, such as {}, is refused by
    // the next test.
    nlohmann::json parsed = nlohmann::json::parse(text);
    if (!parsed.is_array()) {
        throw nlohmann::json::type_error::create(302, "socket.io arguments are not a JSON array", &parsed);
    }
    return parsed.get<std::vector<nlohmann::json>>();
}

std::string SocketIOJsonEncoder::EncodeEvent(std::string_view eventName,
                                             const std::vector<nlohmann::json>& arguments) const {
    nlohmann::json data = nlohmann::json::array();
    // The name must come first, because SocketIOClient::Arguments strips the first value of an
    // event: "chat" with 1 and null gives ["chat",1,null].
    data.push_back(std::string(eventName));
    for (const nlohmann::json& argument : arguments) data.push_back(argument);
    return data.dump();
}

}  // namespace skyrend::online
