/*
 * Relays chat lines and emotes that clients send to a match room. Both handlers read the whole
 * message first, then fetch the sender's server record, check the claimed player, take a rate slot
 * and only then write the relay, so a message dropped on the way uses up no slot. The times of the
 * last relays are kept in the server's ServerUser, not here. SendTargetedChatMessage skips these
 * steps and writes a chat message for one client directly.
 */
#include "game/server/RoomChat.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/server/SkyrendRoom.h"
#include "game/server/SkyrendServer.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game {
namespace {

using M = SkyrendNetworkMessages;

// The sender's backend record, copied under the server's lock; none without one.
std::shared_ptr<const data::ServerUserData> SenderData(SkyrendRoom& room,
                                                       const vireo::IServerClient& sender) {
    // Without a server the result is null and both handlers return, which is why the code after
    // their data check uses GameServer() without testing it again.
    if (room.GameServer() == nullptr) return nullptr;
    const std::optional<ServerUser> user = room.GameServer()->GetUserData(sender);
    return user ? user->Data : nullptr;
}

// Claims the sender's rate-limit slot: false while its last relay is within `interval` of `now`. The record
// belongs to the server, so the test and the update happen in one visit under its lock.
bool TakeRateSlot(SkyrendRoom& room, const vireo::IServerClient& sender, double ServerUser::*last, double now,
                  double interval) {
    // Stays false if the update does not run, so a sender without a record to update is refused.
    bool passed = false;
    room.GameServer()->UpdateUser(sender, [&](ServerUser& user) {
        // The comparison is strict and a refused attempt leaves the time alone, so retrying does
        // not lengthen the wait. With a last relay at 10.0 and an interval of 0.5, a line at 10.5
        // is refused and one at 10.6 passes.
        if (user.*last < now - interval) {
            user.*last = now;
            passed = true;
        }
    });
    return passed;
}

}  // namespace

void RoomChat::HandleMsgPlayerChat(SkyrendRoom& room, vireo::IServerClient& sender,
                                   vireo::DataReader& reader) {
    SkyrendGameCore* core = room.GameInstance();
    if (core == nullptr) return;
    zarvo::IZarvoLog& log = room.DebugLogger();
    bool fromPlayer = false;
    std::uint16_t playerID = 0;
    std::string text;
    try {
        fromPlayer = reader.ReadBool();
        playerID = reader.ReadUInt16();
        text = reader.ReadString();
        if (!fromPlayer) reader.ReadInt32();  // the user id a spectator claims; the relay uses its record's
    } catch (const vireo::NetcodeError& e) {
        log.LogWarning("[SERVER] Dropped a malformed chat message from {0}: {1}", sender.ClientID(),
                       e.what());
        return;
    }
    const auto data = SenderData(room, sender);
    if (!data) return;

    if (room.IsCommand(text)) {
        // Refusal returns before both the queue and the relay, so the command text does not show
        // up in chat.
        if (!room.GameServer()->GlobalCheatsEnable() && data->IsAdmin == 0) {
            log.LogWarning("Client attempted to run command without auth: {0}", data->Alias);
            return;
        }
        room.EnqueueCommand(text);
    }
    // Comes after the command is queued, because cutting first could change a long command.
    text = zarvo::PlayerText::Cap(text, MaxMessageSize);

    // A null player covers both a line not sent as a player and an id that matches nobody; either
    // way the sender must then be among the spectators.
    const PlayerEntity* player = fromPlayer ? core->FindPlayerByID(playerID) : nullptr;
    if (player != nullptr) {
        if (player->OwnerClient != &sender) {
            log.LogWarning("Dropping chat message: player {0} owner mismatches sender", playerID);
            return;
        }
    } else {
        const auto spectators = room.Spectators();
        if (std::find(spectators.begin(), spectators.end(), &sender) == spectators.end()) {
            log.LogWarning("Dropping chat message: player is not spectator");
            return;
        }
    }

    // Taken last, so lines dropped by the checks above do not delay the sender's next valid one.
    if (!TakeRateSlot(room, sender, &ServerUser::LastChatMsg, core->NetworkTime(), ChatMsgSendMinInterval))
        return;

    vireo::Pooled<vireo::DataWriter> writer = room.BeginMessage(MessageId(M::MsgPlayerChat));
    writer->WriteBool(fromPlayer);
    writer->WriteUInt16(playerID);
    writer->WriteString(data->Alias);
    writer->WriteString(text);
    // The user id is filled in only for a line without a player; a player's line carries 0 and is
    // identified by playerID.
    writer->WriteInt32(player != nullptr ? 0 : data->UserID);
    room.EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    log.Log("{0}: {1}", data->Alias, text);
}

void RoomChat::HandleMessageEmoji(SkyrendRoom& room, vireo::IServerClient& sender,
                                  vireo::DataReader& reader) {
    SkyrendGameCore* core = room.GameInstance();
    if (core == nullptr) return;
    zarvo::IZarvoLog& log = room.DebugLogger();
    bool fromPlayer = false;
    std::uint16_t playerID = 0;
    std::uint16_t emoteID = 0;
    try {
        fromPlayer = reader.ReadBool();
        playerID = reader.ReadUInt16();
        emoteID = reader.ReadUInt16();
        // Read although unused, so that a message cut short before this field throws and is
        // dropped as malformed.
        reader.ReadInt32();  // the claimed user id; the relay uses the sender's record
    } catch (const vireo::NetcodeError& e) {
        log.LogWarning("[SERVER] Dropped a malformed emote from {0}: {1}", sender.ClientID(), e.what());
        return;
    }
    const auto data = SenderData(room, sender);
    if (!data) {
        log.LogError("User Data was null when attempting to use an emoji.");
        return;
    }
    if (fromPlayer) {
        const PlayerEntity* player = core->FindPlayerByID(playerID);
        if (player != nullptr && player->OwnerClient != &sender) return;
    }
    // Emotes have their own timestamp, so a chat line at 20.0 does not hold back an emote at 20.1.
    if (!TakeRateSlot(room, sender, &ServerUser::LastEmojiMsg, core->NetworkTime(), EmojiMsgSendMinInterval))
        return;

    vireo::Pooled<vireo::DataWriter> writer = room.BeginMessage(MessageId(M::MsgEmote));
    writer->WriteBool(fromPlayer);
    writer->WriteUInt16(playerID);
    writer->WriteUInt16(emoteID);
    writer->WriteString(data->Alias);
    // Unlike the chat relay, the sender's user id is written even when the emote comes from a
    // player.
    writer->WriteInt32(data->UserID);
    room.EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    log.Log("{0}: Using Emoji ID {1}", data->Alias, emoteID);
}

// Uses the message id and field order of the relay in HandleMsgPlayerChat, so a change to that
// layout has to be made in both places. The text goes out as given, without a cut to
// MaxMessageSize.
void RoomChat::SendTargetedChatMessage(SkyrendRoom& room, const vireo::IServerClient& target,
                                       const std::string& senderName, const std::string& message) {
    vireo::Pooled<vireo::DataWriter> writer = room.BeginMessage(MessageId(M::MsgPlayerChat));
    writer->WriteBool(false);
    writer->WriteUInt16(0);
    writer->WriteString(senderName);
    writer->WriteString(message);
    writer->WriteInt32(0);
    room.EndMessage(target, std::move(writer), vireo::QoSChannel::Reliable);
}

}  // namespace skyrend::game
