#pragma once

#include <memory>

#include "data/webservices/ServerUserData.h"

namespace skyrend::game {

// The server's record of one approved client.
struct ServerUser {
    // The backend's record, or the one the client sent in its join request; none until one is known.
    std::shared_ptr<const data::ServerUserData> Data;
    double LastChatMsg = 0.0;   // network time of the last relayed chat line
    double LastEmojiMsg = 0.0;  // network time of the last relayed emote
};

}  // namespace skyrend::game
