// The player's requests to the game server. A request whose preconditions fail is logged and dropped;
// nothing is queued or retried.

#include <algorithm>
#include <string_view>

#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::online {

namespace {

using M = game::SkyrendNetworkMessages;
constexpr const char* NotInitialized = "Game not initialized";
constexpr const char* NoLocalPlayer = "No local player assigned";
constexpr const char* NoVireoService = "VireoService is null";
// Bounds for the ranged integer writes below. They admit every unsigned 16-bit value plus -1,
// which is 65537 values.
constexpr std::int32_t RangedMin = -1;
constexpr std::int32_t RangedMax = 65535;
constexpr std::size_t MaxOptInRegions = 255;

// The offline user record the in-process server reads from a join request, in its field order.
void WriteOfflineUserRecord(vireo::DataWriter& writer, const data::ServerUserData& user) {
    // The record has no field tags, so order and width are the whole format. Adding, dropping or
    // moving a write here shifts everything after it for the reader, which has to change in step.
    writer.WriteInt32(user.IsAdmin);
    writer.WriteInt32(user.UserID);
    writer.WriteString(user.Alias);
    for (std::int32_t field :
         {user.LevelID, user.XP, user.LeagueID, user.Valor, user.BadgeID, user.AvatarID,
          user.AvatarTypeUpgradeLevelID, user.JetID, user.Perk1ID, user.Perk2ID, user.Perk3ID,
          user.BountyRarity, user.BountyTime, user.TotalGames, user.PlayShards})
        writer.WriteInt32(field);
    // A user without a loadout list is written as a list of length 0, so the count is present in
    // either case. The empty vector is a named local because the reference below may stay bound to
    // it until the function returns.
    const std::vector<data::UserLoadoutData> none;
    const std::vector<data::UserLoadoutData>& loadouts = user.Loadout ? *user.Loadout : none;
    writer.WriteInt32(std::int32_t(loadouts.size()));
    for (const data::UserLoadoutData& loadout : loadouts) {
        writer.WriteInt32(loadout.ID);
        writer.WriteInt32(loadout.PrimaryID);
        writer.WriteInt32(loadout.PrimaryUpgradeLevelID);
        writer.WriteInt32(loadout.SecondaryID);
        writer.WriteInt32(loadout.SecondaryUpgradeLevelID);
    }
}

// "/cl_name ...": a command of the client's own. Other command lines are the server's to run and authorise.
bool IsClientCommand(std::string_view line) {
    const std::size_t slash = line.find('/');
    // Needed before the addition below: npos + 1 wraps to 0, so a line with no slash would be
    // tested from its first character and plain "cl_name" would count as a command.
    if (slash == std::string_view::npos) return false;
    // The prefix must follow the first slash directly: "/cl_name" matches, "/ cl_name" does not.
    return line.substr(slash + 1).starts_with(SkyrendClientService::ClientCommandPrefix);
}

}  // namespace

// Common path for the requests in this file: takes a pooled writer for the message id, lets the
// caller fill it, and hands it back to be sent on the reliable channel. The body runs before Send
// returns, which is why callers can capture their locals by reference. When the service is null
// the body is not run at all.
template <class WriteBody>
void SkyrendClientService::Send(std::uint16_t messageID, WriteBody writeBody) {
    if (!VireoService) {
        Log().LogError(NoVireoService);
        return;
    }
    vireo::Pooled<vireo::DataWriter> writer = VireoService->BeginMessage(messageID);
    writeBody(*writer);
    VireoService->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
}

void SkyrendClientService::OnSendChatMessage(const std::string& message) {
    if (!_core) {
        Log().LogError(NotInitialized);
        return;
    }
    // Only the client's own "cl_" commands run here (an unknown one is logged by the engine); the server
    // authorises every other command line itself.
    if (_core->Engine().IsCommandString(message) && IsClientCommand(message))
        _core->Engine().ExecuteCommand(message);
    PlayerEntity* local = _core->LocalPlayer();
    const std::int32_t userID = PlayerCache ? PlayerCache->UserID() : 0;
    Send(game::MessageId(M::MsgPlayerChat), [&](vireo::DataWriter& w) {
        // This flag tells the reader which layout follows. With a local player the message is
        // true, player id, text; without one it is false, 0, text and then the user id, itself 0
        // when there is no player cache.
        w.WriteBool(local != nullptr);
        w.WriteUInt16(local != nullptr ? local->PlayerID : 0);
        w.WriteString(message);
        if (local == nullptr) w.WriteInt32(userID);
    });
}

void SkyrendClientService::OnRequestJoin(std::uint8_t preferredTeam) {
    _isRejoining = false;
    // The in-process server must exist and be running, and the netcode service must be there to
    // supply the user data. If that service is null this is simply false, and Send logs the error.
    const bool offline = LoopbackService && LoopbackService->IsRunning() && VireoService;
    const data::ServerUserData user =
        offline ? VireoService->CreateOfflineUserData() : data::ServerUserData{};
    Send(game::MessageId(M::MsgRequestJoin), [&](vireo::DataWriter& w) {
        // The team takes four bits, so values 0 to 15 fit. The user record follows only for the
        // in-process server; otherwise these four bits are the entire body.
        w.WriteBits(preferredTeam, 4);
        if (offline) WriteOfflineUserRecord(w, user);
    });
}

// Needs the core but no local player, and the message id alone carries the request.
void SkyrendClientService::OnRequestSpectate() {
    if (!_core) {
        Log().LogError(NotInitialized);
        return;
    }
    Log().Log("Requesting spectate");
    Send(game::MessageId(M::MsgRequestSpectate), [](vireo::DataWriter&) {});
}

void SkyrendClientService::OnRequestTeamChange(GameTeam team) {
    if (!_core) {
        Log().LogError(NotInitialized);
        return;
    }
    PlayerEntity* local = _core->LocalPlayer();
    if (local == nullptr) {
        Log().LogError(NoLocalPlayer);
        return;
    }
    Send(game::MessageId(M::MsgRequestTeamChange), [&](vireo::DataWriter& w) {
        w.WriteUInt16(local->PlayerID);
        w.WriteBits(std::uint32_t(team), 4);
    });
}

void SkyrendClientService::OnRequestLoadout(std::int32_t loadoutIndex) {
    // Failures are collected instead of returning at the first one, so a call with neither service
    // nor core logs both problems.
    bool failed = false;
    if (!VireoService) {
        Log().LogError(NoVireoService);
        failed = true;
    }
    PlayerEntity* local = nullptr;
    if (!_core) {
        Log().LogError(NotInitialized);
        // The player is looked up only once the core is known to exist. Past the failed check
        // below, local is therefore not null and the lambda can use it.
        failed = true;
    } else if ((local = _core->LocalPlayer()) == nullptr) {
        Log().LogError(NoLocalPlayer);
        failed = true;
    }
    if (failed) return;
    Log().Log("SkyrendClientService - Requesting loadout: {0}", loadoutIndex);
    Send(game::MessageId(M::MsgSetActiveLoadout), [&](vireo::DataWriter& w) {
        w.WriteUInt16(local->PlayerID);
        // The index travels as one byte, so only 0 to 255 arrive unchanged.
        w.WriteByte(std::uint8_t(loadoutIndex));
    });
}

void SkyrendClientService::SendChatWindowToggled(bool enabled) {
    if (!_core) {
        Log().LogError(NotInitialized);
        return;
    }
    PlayerEntity* local = _core->LocalPlayer();
    // Having no local player is not logged here, unlike in the team change and loadout requests.
    if (local == nullptr) return;
    Send(game::MessageId(M::MsgChatWindow), [&](vireo::DataWriter& w) {
        w.WriteUInt16(local->PlayerID);
        w.WriteBool(enabled);
    });
}

void SkyrendClientService::SendMapVoteCandidateRequest() {
    Send(game::MessageId(M::MsgRequestMapVoteCandidates), [](vireo::DataWriter&) {});
}

void SkyrendClientService::OnSendMapVoteSignal(std::int32_t voteIndex) {
    // A missing core and a missing local player end up as the same null, and either one drops the
    // vote without a log line.
    PlayerEntity* local = _core ? _core->LocalPlayer() : nullptr;
    if (local == nullptr) return;
    Send(game::MessageId(M::MsgMapVote), [&](vireo::DataWriter& w) {
        // The player id is written with explicit bounds here, while the other requests write it as
        // a plain 16-bit value. The reader has to use the same form and the same bounds.
        w.WriteInt32(local->PlayerID, RangedMin, RangedMax);
        w.WriteByte(std::uint8_t(voteIndex));
    });
}

void SkyrendClientService::SendMsgPlayerIsReadySet(bool isReady) {
    if (!_core) {
        Log().LogError(NotInitialized);
        return;
    }
    // Checked ahead of Send, which would otherwise log its own, different text for the same
    // condition.
    if (!VireoService) {
        Log().LogError("Vireo service not injected");
        return;
    }
    Send(game::MessageId(M::MsgPlayerIsReadySet), [&](vireo::DataWriter& w) { w.WriteBool(isReady); });
}

void SkyrendClientService::OnCozyBarPressed() {
    // The order matters: each pointer is tested before it is followed. The button acts only in a
    // custom session whose mode is in the Skirmish state, and is ignored in silence otherwise.
    if (!_core || _core->Session == nullptr || !_core->Session->IsCustom || _core->GameMode() == nullptr ||
        _core->GameMode()->State() != game::GameState::Skirmish)
        return;
    // The host starts the match; everyone else toggles their readiness.
    if (PlayerCache && PlayerCache->UserID() == _core->Session->CustomGameHostUserID) {
        SendMsgPlayerIsReadySet(true);
    } else if (PlayerEntity* local = _core->LocalPlayer()) {
        // Sends the opposite of the entity's current flag and does not change the flag here. A
        // player who is not ready sends true; a second press before the entity is updated sends
        // true again.
        SendMsgPlayerIsReadySet(!local->IsReady());
    }
}

void SkyrendClientService::SendPingsForMatching(const std::map<std::string, std::int32_t>& regionPings) {
    Log().Log("SendPingsForMatching");
    Send(game::MessageId(M::MsgOptIn), [&](vireo::DataWriter& w) {
        w.WriteByte(std::uint8_t(game::OptInVote::Yes));
        // The count is one byte: beyond 255 regions only the first 255 (in name order) are sent.
        const std::size_t count = std::min<std::size_t>(regionPings.size(), MaxOptInRegions);
        // The count goes ahead of the pairs so the reader knows where to stop: two regions give
        // the vote byte, a 2, then name and ping twice.
        w.WriteByte(std::uint8_t(count));
        auto entry = regionPings.begin();
        for (std::size_t i = 0; i < count; ++i, ++entry) {
            w.WriteString(entry->first);
            w.WriteInt32(entry->second, RangedMin, RangedMax);
        }
    });
}

void SkyrendClientService::OnAnimatedEmojiButtonPressed(std::int32_t emojiID) {
    if (!_core) {
        Log().LogError(NotInitialized);
        return;
    }
    PlayerEntity* local = _core->LocalPlayer();
    const std::int32_t userID = PlayerCache ? PlayerCache->UserID() : 0;
    Send(game::MessageId(M::MsgEmote), [&](vireo::DataWriter& w) {
        // The flag says whether the player id is meaningful. Unlike the chat message, the user id
        // is written in both cases, so the layout does not vary.
        w.WriteBool(local != nullptr);
        w.WriteUInt16(local != nullptr ? local->PlayerID : 0);
        w.WriteUInt16(std::uint16_t(emojiID));
        w.WriteInt32(userID);
    });
}

}  // namespace skyrend::online
