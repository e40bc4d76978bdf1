#pragma once
// Chat lines (message 10) and emotes (message 51) of a match room. Each is checked against its sender (a
// line naming a player must come from that player's client, any other line from a spectator), rate-limited
// per user and relayed to every client of the room with the alias from the sender's server record, never
// one the client wrote. A chat line that is a command ("/..." or blank) is queued for the room tick only
// for an administrator or under the server's global cheats; anyone else's line is dropped: neither run
// nor relayed. A relayed line is cut to MaxMessageSize code points (a command reaches the room whole).
// Room work thread only.

#include <cstddef>
#include <string>

#include "foundation/util/PlayerText.h"
#include "netcode/io/DataReader.h"

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class SkyrendRoom;

class RoomChat {
public:
    static constexpr double ChatMsgSendMinInterval = 0.5;
    static constexpr double EmojiMsgSendMinInterval = 1.0;
    // The longest chat line in code points; clients cut theirs to it as well.
    static constexpr std::size_t MaxMessageSize = zarvo::PlayerText::ChatMaxChars;

    static void HandleMsgPlayerChat(SkyrendRoom& room, vireo::IServerClient& sender,
                                    vireo::DataReader& reader);
    static void HandleMessageEmoji(SkyrendRoom& room, vireo::IServerClient& sender,
                                   vireo::DataReader& reader);
    // One client gets a line from a named sender (no player, user id 0).
    static void SendTargetedChatMessage(SkyrendRoom& room, const vireo::IServerClient& target,
                                        const std::string& senderName, const std::string& message);
};

}  // namespace skyrend::game
