#pragma once
// The squad channel's event ids and their socket event names.

#include <cstdint>
#include <optional>
#include <string_view>

namespace skyrend::online {

enum class PartyEventType : std::int32_t {
    Invalid = 0,
    Chat = 1,
    Kick = 2,
    State = 3,
    StateUser = 4,
    Leave = 5,
    InviteUser = 6,
    CancelInvite = 7,
    OnRequestJoinParty = 8,
    DisconnectReason = 9,
    TicketId = 10,
    ChatTyping = 11,
    ChatHistory = 12,
    ServerId = 13,
    SelectPlayMode = 14,
};

// The socket event name of an id; none for Invalid and unknown values.
std::optional<std::string_view> ToWebSocketString(PartyEventType type);
std::string_view ToString(PartyEventType type);

}  // namespace skyrend::online
