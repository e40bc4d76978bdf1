#pragma once
// The game's message types (8..56; 0..7 are the netcode engine's own), with the direction each travels and
// the side that writes its body.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace skyrend::game {

enum class SkyrendNetworkMessages : std::uint16_t {
    MsgPlayerInput = 8,
    MsgSpectatorList = 9,
    MsgPlayerChat = 10,
    MsgRequestJoin = 11,
    MsgRequestSpectate = 12,
    MsgJoinResponse = 13,
    MsgSpectateResponse = 14,
    MsgRequestTeamChange = 15,
    MsgSetActiveLoadout = 16,
    MsgGetAward = 17,
    MsgSpreeBegin = 18,
    MsgSpreeEnd = 19,
    MsgPlayerKill = 20,
    MsgPlayerDamage = 21,
    MsgPickup = 22,
    MsgChatWindow = 23,
    MsgJumperHit = 24,
    MsgAirstrikeBegin = 25,
    MsgRequestMapVoteCandidates = 26,
    MsgMapVoteCandidateResponse = 27,
    MsgRoundStats = 28,
    MsgMapVote = 29,
    MsgMapVotesUpdated = 30,
    MsgBountyCompleted = 31,
    MsgBountyLost = 32,
    MsgBountyAvailable = 33,
    MsgPerkActivated = 34,
    MsgPickupScheduleList = 35,
    MsgPlayerIsReadySet = 36,
    MsgBombPickedUp = 37,
    MsgBombDropped = 38,
    MsgBombReset = 39,
    MsgBombExploded = 40,
    MsgBombScored = 41,
    MsgDestroyProjectile = 42,
    MsgLoadoutUsed = 43,
    MsgTimeScaleChanged = 44,
    MsgPickupDespawned = 45,
    MsgScheduleFuelCellSpawn = 46,
    MsgOptIn = 47,
    MsgOptInsUpdated = 48,
    MsgOptInsCompleted = 49,
    MsgMatchmakingTicketID = 50,
    MsgEmote = 51,
    MsgChallengeProgress = 52,
    MsgPortalHit = 53,
    MsgTeleportExit = 54,
    MsgClientPause = 55,
    MsgClientResume = 56,
};

constexpr std::uint16_t MessageId(SkyrendNetworkMessages type) noexcept {
    return static_cast<std::uint16_t>(type);
}

enum class MessageDirection : std::uint8_t { ClientToServer, ServerToClient, Both, None };

// Who writes a message body.
enum class MessageWriter : std::uint8_t {
    Client,         // the client's match service
    Room,           // the server room and its match flow
    ClientAndRoom,  // the client, relayed by the room
    Core,           // the simulation core
    Entities,       // pawns, projectiles, pickups, bombs, robots, the survival base
    Modes,          // battle ball and fuel frenzy
    Nobody,         // reserved
};

struct MessageInfo {
    SkyrendNetworkMessages Type;
    std::string_view Name;
    MessageDirection Direction;
    MessageWriter Writer;
};

struct SkyrendMessageCatalogue {
    static constexpr std::uint16_t FirstId = 8;
    static constexpr std::uint16_t LastId = 56;

    static const std::array<MessageInfo, LastId - FirstId + 1>& All() noexcept;
    // None for an id outside 8..56.
    static std::optional<MessageInfo> Find(std::uint16_t id) noexcept;
};

}  // namespace skyrend::game
