/*
 * Keeps one constant table that tells, for a message id, its name, its direction and which side
 * writes its body. The table is indexed by position rather than searched: Find checks the id
 * against the catalogue's bounds, subtracts FirstId and copies out the row it lands on, while All
 * exposes the same table for iteration. Nothing here is built or changed at run time, so there is
 * no setup call and concurrent readers need no lock.
 */
#include "game/core/SkyrendNetworkMessages.h"

namespace skyrend::game {

namespace {

using M = SkyrendNetworkMessages;
using D = MessageDirection;
using W = MessageWriter;

// Row order must follow the enum values without gaps, because Find never compares a row's Type
// with the id it was asked for. The size is 56 - 8 + 1 = 49. An extra row fails to compile, but a
// missing one does not: the rows after it shift down and the last slot is zero-filled. That is why
// MsgTeleportExit keeps a row although no side sends it: id 54 holds index 46, so 55 and 56 stay
// at 47 and 48. A new message at the end needs its enum value, LastId and its row changed
// together.
constexpr std::array<MessageInfo, SkyrendMessageCatalogue::LastId - SkyrendMessageCatalogue::FirstId + 1>
    Catalogue{{
        {M::MsgPlayerInput, "MsgPlayerInput", D::ClientToServer, W::Client},
        {M::MsgSpectatorList, "MsgSpectatorList", D::ServerToClient, W::Room},
        {M::MsgPlayerChat, "MsgPlayerChat", D::Both, W::ClientAndRoom},
        {M::MsgRequestJoin, "MsgRequestJoin", D::ClientToServer, W::Client},
        {M::MsgRequestSpectate, "MsgRequestSpectate", D::ClientToServer, W::Client},
        {M::MsgJoinResponse, "MsgJoinResponse", D::ServerToClient, W::Room},
        {M::MsgSpectateResponse, "MsgSpectateResponse", D::ServerToClient, W::Room},
        {M::MsgRequestTeamChange, "MsgRequestTeamChange", D::ClientToServer, W::Client},
        {M::MsgSetActiveLoadout, "MsgSetActiveLoadout", D::ClientToServer, W::Client},
        {M::MsgGetAward, "MsgGetAward", D::ServerToClient, W::Core},
        {M::MsgSpreeBegin, "MsgSpreeBegin", D::ServerToClient, W::Room},
        {M::MsgSpreeEnd, "MsgSpreeEnd", D::ServerToClient, W::Room},
        {M::MsgPlayerKill, "MsgPlayerKill", D::ServerToClient, W::Core},
        {M::MsgPlayerDamage, "MsgPlayerDamage", D::ServerToClient, W::Entities},
        {M::MsgPickup, "MsgPickup", D::ServerToClient, W::Entities},
        {M::MsgChatWindow, "MsgChatWindow", D::ClientToServer, W::Client},
        {M::MsgJumperHit, "MsgJumperHit", D::ServerToClient, W::Entities},
        {M::MsgAirstrikeBegin, "MsgAirstrikeBegin", D::ServerToClient, W::Core},
        {M::MsgRequestMapVoteCandidates, "MsgRequestMapVoteCandidates", D::ClientToServer, W::Client},
        {M::MsgMapVoteCandidateResponse, "MsgMapVoteCandidateResponse", D::ServerToClient, W::Room},
        {M::MsgRoundStats, "MsgRoundStats", D::ServerToClient, W::Room},
        {M::MsgMapVote, "MsgMapVote", D::ClientToServer, W::Client},
        {M::MsgMapVotesUpdated, "MsgMapVotesUpdated", D::ServerToClient, W::Room},
        {M::MsgBountyCompleted, "MsgBountyCompleted", D::ServerToClient, W::Core},
        {M::MsgBountyLost, "MsgBountyLost", D::ServerToClient, W::Core},
        {M::MsgBountyAvailable, "MsgBountyAvailable", D::ServerToClient, W::Room},
        {M::MsgPerkActivated, "MsgPerkActivated", D::ServerToClient, W::Entities},
        {M::MsgPickupScheduleList, "MsgPickupScheduleList", D::ServerToClient, W::Room},
        {M::MsgPlayerIsReadySet, "MsgPlayerIsReadySet", D::ClientToServer, W::Client},
        {M::MsgBombPickedUp, "MsgBombPickedUp", D::ServerToClient, W::Modes},
        {M::MsgBombDropped, "MsgBombDropped", D::ServerToClient, W::Modes},
        {M::MsgBombReset, "MsgBombReset", D::ServerToClient, W::Modes},
        {M::MsgBombExploded, "MsgBombExploded", D::ServerToClient, W::Modes},
        {M::MsgBombScored, "MsgBombScored", D::ServerToClient, W::Modes},
        {M::MsgDestroyProjectile, "MsgDestroyProjectile", D::ServerToClient, W::Entities},
        {M::MsgLoadoutUsed, "MsgLoadoutUsed", D::ServerToClient, W::Core},
        {M::MsgTimeScaleChanged, "MsgTimeScaleChanged", D::ServerToClient, W::Core},
        {M::MsgPickupDespawned, "MsgPickupDespawned", D::ServerToClient, W::Entities},
        {M::MsgScheduleFuelCellSpawn, "MsgScheduleFuelCellSpawn", D::ServerToClient, W::Modes},
        {M::MsgOptIn, "MsgOptIn", D::ClientToServer, W::Client},
        {M::MsgOptInsUpdated, "MsgOptInsUpdated", D::ServerToClient, W::Room},
        {M::MsgOptInsCompleted, "MsgOptInsCompleted", D::ServerToClient, W::Room},
        {M::MsgMatchmakingTicketID, "MsgMatchmakingTicketID", D::ServerToClient, W::Room},
        {M::MsgEmote, "MsgEmote", D::Both, W::ClientAndRoom},
        {M::MsgChallengeProgress, "MsgChallengeProgress", D::ServerToClient, W::Core},
        {M::MsgPortalHit, "MsgPortalHit", D::ServerToClient, W::Entities},
        {M::MsgTeleportExit, "MsgTeleportExit", D::None, W::Nobody},
        {M::MsgClientPause, "MsgClientPause", D::ClientToServer, W::Room},
        {M::MsgClientResume, "MsgClientResume", D::ClientToServer, W::Room},
    }};

}  // namespace

// Returns a reference to the table itself, which lives as long as the program, so callers may keep
// it. Rows come in ascending id order, starting at FirstId.
const std::array<MessageInfo, SkyrendMessageCatalogue::LastId - SkyrendMessageCatalogue::FirstId + 1>&
SkyrendMessageCatalogue::All() noexcept {
    return Catalogue;
}

std::optional<MessageInfo> SkyrendMessageCatalogue::Find(std::uint16_t id) noexcept {
    // This has to come before the subtraction: id 7 would give -1, which becomes a huge index, and
    // the array's operator[] is not required to check bounds.
    if (id < FirstId || id > LastId) return std::nullopt;
    // For example, id 20 gives index 12, the MsgPlayerKill row. The returned copy's Name still
    // points at a string literal, so it stays valid.
    return Catalogue[id - FirstId];
}

}  // namespace skyrend::game
