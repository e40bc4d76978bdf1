/*
 * Maps event ids to their socket names and to readable names through one table indexed by the id's
 * number. Both lookups check the range first, since an id can be cast from a number that names no
 * event.
 */
#include "online/party/PartyEventType.h"

#include <array>

namespace skyrend::online {

namespace {

struct Names {
    std::string_view Enum;
    std::string_view Socket;
};

// The position is the id: entry 11 must stay ChatTyping because PartyEventType::ChatTyping is 11.
// A new id needs its row at the same index and a larger array size.
constexpr std::array<Names, 15> Table{{{"Invalid", ""},
                                       {"Chat", "chat"},
                                       {"Kick", "kick"},
                                       {"State", "state"},
                                       {"StateUser", "stateUser"},
                                       {"Leave", "leave"},
                                       {"InviteUser", "inviteUser"},
                                       {"CancelInvite", "cancelInvite"},
                                       {"OnRequestJoinParty", "onRequestJoinParty"},
                                       {"DisconnectReason", "disconnectReason"},
                                       {"TicketId", "ticketId"},
                                       {"ChatTyping", "chatTyping"},
                                       {"ChatHistory", "chatHistory"},
                                       {"ServerId", "serverId"},
                                       {"SelectPlayMode", "selectPlayMode"}}};

}  // namespace

std::optional<std::string_view> ToWebSocketString(PartyEventType type) {
    const auto index = static_cast<std::int32_t>(type);
    // Zero is refused along with out-of-range values, so Invalid never yields a name to emit or
    // subscribe to; 15 is the first number past the table.
    if (index <= 0 || index >= static_cast<std::int32_t>(Table.size())) return std::nullopt;
    return Table[static_cast<std::size_t>(index)].Socket;
}

std::string_view ToString(PartyEventType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= static_cast<std::int32_t>(Table.size())) return "Invalid";
    return Table[static_cast<std::size_t>(index)].Enum;
}

}  // namespace skyrend::online
