#pragma once
// Where a socket.io manager connects: the URL's scheme chooses plain or TLS WebSocket, its path is the
// Engine.IO endpoint (the server's "path" option; "/socket.io/" when the URL has none), and the request
// target carries the protocol parameters and the caller's query. The target may hold credentials, so it
// is never logged.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skyrend::online {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

struct SocketIOUrl {
    bool Secure = false;
    std::string Host;
    std::string Port;
    std::string Path;
};

// http, https, ws and wss URLs; none for anything else. An IPv6 host is written in brackets.
std::optional<SocketIOUrl> ParseSocketIOUrl(std::string_view url);

// Path "?EIO=4&transport=websocket" and then each query parameter, percent-encoded, in order.
std::string BuildRequestTarget(const SocketIOUrl& url, const QueryParameters& query);

std::string PercentEncode(std::string_view text);

}  // namespace skyrend::online
