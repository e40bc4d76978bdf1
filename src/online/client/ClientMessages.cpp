// The game server's messages as the client service reads them. Every handler reads all of its fields
// before it changes anything, so a truncated message (the reader throws at its end) changes nothing.

#include <array>

#include "game/core/PlayerDamageMessage.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/ProjectileExplodeCause.h"
#include "online/client/ProjectilePlayerHit.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::online {

namespace {

using M = game::SkyrendNetworkMessages;
constexpr std::uint16_t Id(M m) {
    return game::MessageId(m);
}

// Holds the same ids as the cases of HandleMessage; a new message needs an entry in both. The size
// is written out: an extra entry fails to compile until 34 is raised, while a missing one would
// leave a zero id at the end.
constexpr std::array<std::uint16_t, 34> Listened{
    Id(M::MsgJoinResponse),       Id(M::MsgSpectateResponse),
    Id(M::MsgGetAward),           Id(M::MsgSpreeBegin),
    Id(M::MsgSpreeEnd),           Id(M::MsgPlayerKill),
    Id(M::MsgPlayerDamage),       Id(M::MsgPickup),
    Id(M::MsgPickupDespawned),    Id(M::MsgPlayerChat),
    Id(M::MsgChatWindow),         Id(M::MsgJumperHit),
    Id(M::MsgAirstrikeBegin),     Id(M::MsgRoundStats),
    Id(M::MsgSpectatorList),      Id(M::MsgMapVoteCandidateResponse),
    Id(M::MsgMapVotesUpdated),    Id(M::MsgOptInsUpdated),
    Id(M::MsgBountyAvailable),    Id(M::MsgBountyCompleted),
    Id(M::MsgBountyLost),         Id(M::MsgPerkActivated),
    Id(M::MsgPickupScheduleList), Id(M::MsgBombDropped),
    Id(M::MsgBombPickedUp),       Id(M::MsgBombReset),
    Id(M::MsgBombExploded),       Id(M::MsgBombScored),
    Id(M::MsgDestroyProjectile),  Id(M::MsgLoadoutUsed),
    Id(M::MsgTimeScaleChanged),   Id(M::MsgEmote),
    Id(M::MsgChallengeProgress),  Id(M::MsgPortalHit)};

// Bounds given to the ranged ReadInt32 for each region ping in OnOptInVotesUpdated: -1 is accepted
// besides 0 to 65535.
constexpr std::int32_t PingMin = -1;
constexpr std::int32_t PingMax = 65535;

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run.
std::span<const std::uint16_t> SkyrendClientService::ListenedMessageIDs() {
    return Listened;
}

// The switch only selects a member function, so a single try block covers every handler. A
// NetcodeError drops that one message with a warning; other exception types pass through to the
// caller.
void SkyrendClientService::HandleMessage(std::uint16_t messageID, vireo::DataReader& reader) {
    using Handler = void (SkyrendClientService::*)(vireo::DataReader&);
    Handler handler = nullptr;
    switch (M(messageID)) {
        case M::MsgSpectatorList:
            handler = &SkyrendClientService::OnSpectatorListUpdated;
            break;
        case M::MsgPlayerChat:
            handler = &SkyrendClientService::OnPlayerChat;
            break;
        case M::MsgJoinResponse:
            handler = &SkyrendClientService::OnJoinRequestResponse;
            break;
        case M::MsgSpectateResponse:
            handler = &SkyrendClientService::OnSpectateRequestResponse;
            break;
        case M::MsgGetAward:
            handler = &SkyrendClientService::OnGetAward;
            break;
        case M::MsgSpreeBegin:
            handler = &SkyrendClientService::OnSpreeStarted;
            break;
        case M::MsgSpreeEnd:
            handler = &SkyrendClientService::OnSpreeEnded;
            break;
        case M::MsgPlayerKill:
            handler = &SkyrendClientService::OnPlayerKilled;
            break;
        case M::MsgPlayerDamage:
            handler = &SkyrendClientService::OnPlayerDamaged;
            break;
        case M::MsgPickup:
            handler = &SkyrendClientService::OnPickedUp;
            break;
        case M::MsgChatWindow:
            handler = &SkyrendClientService::OnPlayerChatWindowToggled;
            break;
        case M::MsgJumperHit:
            handler = &SkyrendClientService::OnJumperHit;
            break;
        case M::MsgAirstrikeBegin:
            handler = &SkyrendClientService::OnAirstrikeStarted;
            break;
        case M::MsgMapVoteCandidateResponse:
            handler = &SkyrendClientService::OnMapVoteCandidateResponse;
            break;
        case M::MsgRoundStats:
            handler = &SkyrendClientService::OnRoundStatsReceived;
            break;
        case M::MsgMapVotesUpdated:
            handler = &SkyrendClientService::OnMapVotesUpdated;
            break;
        case M::MsgBountyCompleted:
            handler = &SkyrendClientService::OnBountyCompleted;
            break;
        case M::MsgBountyLost:
            handler = &SkyrendClientService::OnBountyLost;
            break;
        case M::MsgBountyAvailable:
            handler = &SkyrendClientService::OnBountyAvailable;
            break;
        case M::MsgPerkActivated:
            handler = &SkyrendClientService::OnPerkActivated;
            break;
        case M::MsgPickupScheduleList:
            handler = &SkyrendClientService::OnReceivedScheduledPickupSpawnList;
            break;
        case M::MsgBombPickedUp:
            handler = &SkyrendClientService::OnBombPickedUp;
            break;
        case M::MsgBombDropped:
            handler = &SkyrendClientService::OnBombDropped;
            break;
        case M::MsgBombReset:
            handler = &SkyrendClientService::OnBombReset;
            break;
        case M::MsgBombExploded:
            handler = &SkyrendClientService::OnBombExploded;
            break;
        case M::MsgBombScored:
            handler = &SkyrendClientService::OnBombScored;
            break;
        case M::MsgDestroyProjectile:
            handler = &SkyrendClientService::OnDestroyProjectile;
            break;
        case M::MsgLoadoutUsed:
            handler = &SkyrendClientService::OnLoadoutUsed;
            break;
        case M::MsgTimeScaleChanged:
            handler = &SkyrendClientService::OnTimeScaleChanged;
            break;
        case M::MsgPickupDespawned:
            handler = &SkyrendClientService::OnPickupDespawned;
            break;
        case M::MsgOptInsUpdated:
            handler = &SkyrendClientService::OnOptInVotesUpdated;
            break;
        case M::MsgEmote:
            handler = &SkyrendClientService::OnEmojiMessageReceived;
            break;
        case M::MsgChallengeProgress:
            handler = &SkyrendClientService::OnChallengeProgress;
            break;
        case M::MsgPortalHit:
            handler = &SkyrendClientService::OnTeleportHit;
            break;
        default:
            break;
    }
    // An id without a case is ignored silently, and its payload is left unread.
    if (handler == nullptr) return;
    try {
        (this->*handler)(reader);
    } catch (const vireo::NetcodeError& e) {
        Log().LogWarning("Dropped a malformed message {0} from the server: {1}", messageID, e.what());
    }
}

void SkyrendClientService::OnSpectatorListUpdated(vireo::DataReader& reader) {
    const std::uint16_t count = reader.ReadVarUInt16();
    std::vector<std::string> names;
    // Names go into a local list first: if the third of five is cut off, the throw leaves the
    // previous spectator list in place. A count of zero empties the list.
    for (std::uint16_t i = 0; i < count; ++i) names.push_back(reader.ReadString());
    _spectatorNames = std::move(names);
    Fire(_signals.SpectateListChanged, _spectatorNames);
}

void SkyrendClientService::OnPlayerChat(vireo::DataReader& reader) {
    if (!_core) return;
    const bool fromPlayer = reader.ReadBool();
    const std::uint16_t playerID = reader.ReadUInt16();
    std::string alias = reader.ReadString();
    std::string text = reader.ReadString();
    // Only messages that do not come from a player carry this trailing user id. Reading it for a
    // player message would run past its last field, so 0 is reported instead.
    const std::int32_t userID = fromPlayer ? 0 : reader.ReadInt32();
    // The player id is on the wire in both cases but is looked up only when the sender is a
    // player; otherwise the signal gets null and has to rely on the alias.
    Fire(_signals.ChatMessageReceived, fromPlayer ? FindPlayer(playerID) : nullptr, alias, text, userID);
}

void SkyrendClientService::OnJoinRequestResponse(vireo::DataReader& reader) {
    // The leading bool selects the layout: a refusal carries one status byte, a grant carries the
    // player id. A refusal changes no state here.
    if (!reader.ReadBool()) {
        Fire(_signals.JoinRequestDenied, game::JoinGameStatus(reader.ReadByte()));
        return;
    }
    const std::uint16_t playerID = reader.ReadUInt16();
    // The core learns its local player before the signal goes out, so a listener that asks the
    // core for it finds this id already set.
    if (_core) _core->SetLocalPlayer(playerID);
    Fire(_signals.JoinRequestGranted, std::int32_t(playerID));
    // Turns true only after the Fire call, whereas OnSpectateRequestResponse clears the flag
    // before it fires. Without a core the flag is still set.
    _localPlayerHasJoined = true;
}

void SkyrendClientService::OnSpectateRequestResponse(vireo::DataReader& reader) {
    if (!reader.ReadBool()) {
        Fire(_signals.SpectateRequestDenied);
        return;
    }
    // Flag and local player are both reset before the signal, so listeners to the grant see a
    // client that no longer has a player of its own.
    _localPlayerHasJoined = false;
    if (_core) _core->ClearLocalPlayer();
    Fire(_signals.SpectateRequestGranted);
}

void SkyrendClientService::OnGetAward(vireo::DataReader& reader) {
    const std::uint8_t type = reader.ReadByte();
    // The first byte selects the layout. Type 0 is an action with points and an affected value,
    // type 1 a medal with points only. For other types the length of the rest is unknown, so
    // nothing more is read.
    if (type == 0) {
        // Going through int8 keeps negative enum values: byte 255 becomes -1, not 255.
        const auto action = game::AwardActionType(std::int8_t(reader.ReadByte()));
        const std::int16_t points = reader.ReadVarInt16();
        const std::int16_t affected = reader.ReadInt16();
        Fire(_signals.GameKillAward, action, std::int32_t(points), std::int32_t(affected));
    } else if (type == 1) {
        const auto medal = game::AwardMedalType(std::int8_t(reader.ReadByte()));
        const std::int16_t points = reader.ReadVarInt16();
        Fire(_signals.GameMedal, medal, std::int32_t(points));
    } else {
        Log().LogWarning("Unknown case found! AwardMessageType: {0}", int(type));
    }
}

void SkyrendClientService::OnSpreeStarted(vireo::DataReader& reader) {
    const std::uint16_t playerID = reader.ReadUInt16();
    const std::uint8_t streak = reader.ReadByte();
    // Fires even when the player is not found; listeners must accept a null player.
    Fire(_signals.SpreeStarted, FindPlayer(playerID), std::int32_t(streak));
}

void SkyrendClientService::OnSpreeEnded(vireo::DataReader& reader) {
    const std::uint16_t playerID = reader.ReadUInt16();
    const bool byPlayer = reader.ReadBool();
    // The second id is on the wire only when the bool is set. Listeners get null both when there
    // was no ender and when the ender cannot be found.
    const std::optional<std::uint16_t> ender = byPlayer ? std::optional(reader.ReadUInt16()) : std::nullopt;
    // The signal is suppressed while the service is not processing snapshots. Unlike
    // OnPlayerKilled, there is no exception for replay mode.
    if (!VireoService || !VireoService->ProcessSnapshots()) return;
    Fire(_signals.SpreeEnded, FindPlayer(playerID), ender ? FindPlayer(*ender) : nullptr);
}

void SkyrendClientService::OnPlayerKilled(vireo::DataReader& reader) {
    const std::uint16_t victimID = reader.ReadUInt16();
    const std::int32_t weaponID = reader.ReadInt32();
    KillInfo kill;
    // The projectile id is optional on the wire; without it ProjectileID keeps its default.
    if (reader.ReadBool()) kill.ProjectileID = reader.ReadUInt32();
    kill.Offset.X = reader.ReadSingle(0.01f);
    kill.Offset.Y = reader.ReadSingle(0.01f);
    std::optional<std::uint16_t> killerID;
    // Killer id and kill streak travel as a pair. Without a killer both are absent and the streak
    // keeps its default.
    if (reader.ReadBool()) {
        killerID = reader.ReadUInt16();
        kill.InstigatorsKillStreak = reader.ReadUInt16();
    }
    const bool processing = VireoService && VireoService->ProcessSnapshots();
    // A replay reports kills even when snapshots are not being processed; outside a replay the
    // service must exist and be processing them.
    if (!processing && !_replayMode) return;
    if (DataService) kill.Weapon = DataService->GetWeapon(weaponID);
    PlayerEntity* victim = FindPlayer(victimID);
    // Not part of the message: it is taken from the victim's entity as this client knows it now.
    // An unknown victim counts as not ignited.
    kill.IsIgnited = victim != nullptr && victim->IsIgnited();
    Fire(_signals.PawnKilled, victim, killerID ? FindPlayer(*killerID) : nullptr, kill);
}

void SkyrendClientService::OnPlayerDamaged(vireo::DataReader& reader) {
    // Parsed whole before the core is checked or a projectile touched, so a truncated message has
    // no effect on the view.
    const game::PlayerDamageMessage message = game::PlayerDamageMessage::Read(reader);
    if (!_core) return;
    // The hit robot or base may be unknown here (not yet spawned, or gone): the report reads without it.
    vireo::GameEntity* hit = message.Form == game::PlayerDamageForm::Pawn
                                 ? nullptr
                                 : _core->Engine().FindByID(vireo::NetworkEntityID{message.EntityID});

    // Placed ahead of the snapshot check below on purpose of order: the projectile's view is told
    // of the hit even when the damage signal is then suppressed.
    if (message.Projectile && VireoService) {
        // A penetrating shot flies on through the player: only the others end at the hit.
        auto* projectile = dynamic_cast<game::ProjectileEntity*>(
            _core->Engine().FindByID(vireo::NetworkEntityID{message.Projectile->NetworkID}));
        // A projectile without weapon info is treated as not penetrating. One that is already
        // gone, or an id that belongs to another kind of entity, gives null from the cast and is
        // skipped.
        if (projectile != nullptr && !(projectile->WeaponInfo() && projectile->WeaponInfo()->IsPenetrating)) {
            if (auto* view = dynamic_cast<IProjectilePlayerHit*>(VireoService->GetEntityFacade(*projectile)))
                view->PlayerHit(projectile->Position(), projectile->CalculateNormalDirection());
        }
    }
    // From here on only the damage report is at stake; it needs a service that is processing
    // snapshots.
    if (!VireoService || !VireoService->ProcessSnapshots()) return;
    DamageInfo damage;
    // Null for the Pawn form, where the damaged player is named by PlayerID alone. For other forms
    // it is the entity found by EntityID, or null if there is none.
    damage.HitEntity = hit;
    damage.Damage = message.Damage;
    if (message.WeaponID && DataService) damage.Weapon = DataService->GetWeapon(*message.WeaponID);
    if (message.Projectile) damage.HitOffset = message.Projectile->Offset;
    Fire(_signals.PawnDamaged, FindPlayer(message.PlayerID),
         message.InstigatorID ? FindPlayer(*message.InstigatorID) : nullptr, damage);
}

void SkyrendClientService::OnPickedUp(vireo::DataReader& reader) {
    // Leaves the whole message unread, so without a core no respawn is queued either.
    if (!_core) {
        Log().LogWarning("Tried to handle OnPickedUp message but game instance is null! Ignoring...");
        return;
    }
    const std::uint16_t pickerID = reader.ReadUInt16();
    // Read as unsigned and narrowed to int16, so 65535 becomes -1 and negative item types survive.
    const auto type = game::SpawnItemType(std::int16_t(reader.ReadUInt16()));
    Vector2D position;
    position.X = reader.ReadSingle(0.1f);
    position.Y = reader.ReadSingle(0.1f);
    // The value is not used, but it must be consumed: otherwise the duration would be read from
    // the wrong position.
    reader.ReadBool();
    const std::int16_t duration = reader.ReadInt16();
    std::optional<double> respawnAt;
    if (reader.ReadBool()) respawnAt = reader.ReadDouble();
    // Queued only when the message brings a respawn time. The entry pairs the current network
    // time, or 0 without a service, with that time. All fields have been read by now, so a
    // truncated message queues nothing.
    if (respawnAt) {
        const double now = VireoService ? VireoService->NetworkTime() : 0.0;
        _queuedPickupSchedules.push_back({type, position, now, *respawnAt});
    }
    PlayerEntity* picker = FindPlayer(pickerID);
    // The null test is needed: with an unknown picker and no local player, comparing two nulls
    // would report a local pickup.
    const bool isLocal = picker != nullptr && picker == _core->LocalPlayer();
    Fire(_signals.PickupDespawned, PickupDespawnInfo(picker, type, isLocal, position, duration));
}

void SkyrendClientService::OnPlayerChatWindowToggled(vireo::DataReader& reader) {
    if (!_core) return;
    const std::uint16_t playerID = reader.ReadUInt16();
    const bool open = reader.ReadBool();
    // Dropped when the player is unknown, so listeners of this signal never get null.
    if (PlayerEntity* player = FindPlayer(playerID)) Fire(_signals.ChatWindowToggled, player, open);
}

void SkyrendClientService::OnJumperHit(vireo::DataReader& reader) {
    const std::uint16_t ownerID = reader.ReadUInt16();
    const std::uint16_t jumperID = reader.ReadUInt16();
    vireo::IEntityFacade* facade = PawnViewOfPlayer(ownerID);
    // Listeners get the view and not the player, so a hit whose owner has no view is dropped.
    if (facade == nullptr) return;
    PlayerEntity* local = _core ? _core->LocalPlayer() : nullptr;
    // The local player's own jumper hits are not signalled from this message. A client without a
    // local player, such as a spectator, gets them all.
    if (local != nullptr && local->PlayerID == ownerID) return;
    Fire(_signals.JumperHit, facade, std::int32_t(jumperID));
}

void SkyrendClientService::OnAirstrikeStarted(vireo::DataReader& reader) {
    if (!_core) return;
    Fire(_signals.AirstrikeStarted, FindPlayer(reader.ReadUInt16()));
}

void SkyrendClientService::OnMapVoteCandidateResponse(vireo::DataReader& reader) {
    const std::uint8_t count = reader.ReadByte();
    std::vector<MapVoteCandidate> candidates;
    // Three Int32 values per candidate: a count of 2 means six reads. The signal fires only once
    // the list is complete.
    for (std::uint8_t i = 0; i < count; ++i) {
        MapVoteCandidate candidate;
        // Map first on the wire, although the record declares the mode first.
        candidate.MapID = reader.ReadInt32();
        candidate.ModeID = reader.ReadInt32();
        candidate.MutatorID = reader.ReadInt32();
        candidates.push_back(candidate);
    }
    Fire(_signals.MapVoteCandidateResponse, candidates);
}

void SkyrendClientService::OnMapVotesUpdated(vireo::DataReader& reader) {
    const std::uint8_t count = reader.ReadByte();
    std::vector<std::int32_t> votes;
    // Each entry is a single byte widened to int32, so values range from 0 to 255 and are
    // identified by position alone.
    for (std::uint8_t i = 0; i < count; ++i) votes.push_back(reader.ReadByte());
    Fire(_signals.MapVotesUpdated, votes);
}

void SkyrendClientService::OnBountyCompleted(vireo::DataReader&) {
    // The message names no target; the view remembered by OnBountyAvailable is reported.
    Fire(_signals.BountyCompleted, _bountyTarget);
}

void SkyrendClientService::OnBountyLost(vireo::DataReader& reader) {
    // A single bit is read, so the status can only be 0 or 1.
    Fire(_signals.BountyLost, game::BountyLostStatus(reader.ReadBits(1)));
}

void SkyrendClientService::OnBountyAvailable(vireo::DataReader& reader) {
    const std::uint16_t targetID = reader.ReadUInt16();
    const std::int32_t rarity = reader.ReadVarInt32();
    const double expiry = reader.ReadDouble();
    const std::int16_t duration = reader.ReadVarInt16();
    vireo::IEntityFacade* facade = PawnViewOfPlayer(targetID);
    // Without a view for the target the bounty is not announced and the previously remembered
    // target is kept.
    if (facade == nullptr) {
        Log().LogWarning("Tried to assign bounty but failed to find target player facade");
        return;
    }
    // Remembered for OnBountyCompleted, whose message has no payload of its own.
    _bountyTarget = facade;
    Fire(_signals.BountyAvailable, facade, rarity, expiry, std::int32_t(duration));
}

void SkyrendClientService::OnPerkActivated(vireo::DataReader& reader) {
    const std::uint16_t ownerID = reader.ReadUInt16();
    const std::uint16_t perkID = reader.ReadUInt16();
    Fire(_signals.PerkActivated, std::int32_t(ownerID), std::int32_t(perkID));
}

void SkyrendClientService::OnReceivedScheduledPickupSpawnList(vireo::DataReader& reader) {
    std::vector<QueuedPickupScheduleInfo> schedules;
    QueuedPickupScheduleInfo::DeserializeList(reader, schedules);
    // The list has been read in full by now, so a malformed message cancels nothing. The cancel
    // signal goes out while the old queue is still in place.
    Fire(_signals.PickupSpawnsCancelled);
    // Replaces the queue rather than extending it, so entries added by OnPickedUp are dropped
    // unless the new list holds them too.
    _queuedPickupSchedules = std::move(schedules);
}

void SkyrendClientService::OnBombPickedUp(vireo::DataReader& reader) {
    if (!_core) return;
    Fire(_signals.BombPickedUp, FindPlayer(reader.ReadUInt16()));
}

void SkyrendClientService::OnBombDropped(vireo::DataReader& reader) {
    const std::uint16_t dropperID = reader.ReadUInt16();
    const std::uint16_t team = reader.ReadUInt16();
    // Set here and cleared by OnBombExploded and OnBombScored.
    _isBombCountingDown = true;
    // Passes the dropper's id, not the entity, so no lookup is needed and the signal also fires
    // for a player unknown here.
    Fire(_signals.BombDropped, dropperID, GameTeam(team));
}

void SkyrendClientService::OnBombReset(vireo::DataReader&) {
    Fire(_signals.BombReset);
}

void SkyrendClientService::OnBombExploded(vireo::DataReader& reader) {
    Vector2D position;
    position.X = reader.ReadSingle(0.01f);
    position.Y = reader.ReadSingle(0.01f);
    _isBombCountingDown = false;
    Fire(_signals.BombExploded, position);
}

void SkyrendClientService::OnBombScored(vireo::DataReader& reader) {
    if (!_core) return;
    const std::uint16_t scorerID = reader.ReadUInt16();
    // The value is unused, but reading it keeps the rule for truncated messages: if it is missing,
    // the reader throws before the countdown flag changes.
    reader.ReadUInt32();
    _isBombCountingDown = false;
    Fire(_signals.BombScored, FindPlayer(scorerID));
}

void SkyrendClientService::OnDestroyProjectile(vireo::DataReader& reader) {
    const std::uint32_t id = reader.ReadUInt32();
    if (!_core) return;
    auto* projectile =
        dynamic_cast<game::ProjectileEntity*>(_core->Engine().FindByID(vireo::NetworkEntityID{id}));
    // The projectile may already have ended on this client, or the id may belong to another kind
    // of entity; either way there is nothing left to do.
    if (projectile == nullptr) return;
    projectile->ClientExplodeProjectile(game::ProjectileExplodeCause::Expired,
                                        projectile->CalculateNormalDirection(), true);
}

void SkyrendClientService::OnLoadoutUsed(vireo::DataReader& reader) {
    if (!_core) return;
    const std::uint16_t playerID = reader.ReadUInt16();
    const std::uint8_t index = reader.ReadByte();
    // An unknown player drops the message; the index is passed on as the byte 0 to 255 without a
    // range check, so listeners have to check it against their loadout.
    if (PlayerEntity* player = FindPlayer(playerID)) Fire(_signals.LoadoutUsed, player, std::int32_t(index));
}

void SkyrendClientService::OnTimeScaleChanged(vireo::DataReader& reader) {
    if (!_core) return;
    // The four values are read into locals because C++ does not fix the order in which arguments
    // are evaluated; reads inside the call could swap them.
    const float target = reader.ReadSingle();
    const float in = reader.ReadSingle();
    const float out = reader.ReadSingle();
    const float hold = reader.ReadSingle();
    _core->ChangeTimeScale(target, in, out, hold);
}

void SkyrendClientService::OnPickupDespawned(vireo::DataReader& reader) {
    const auto type = game::SpawnItemType(std::int16_t(reader.ReadUInt16()));
    Vector2D position;
    position.X = reader.ReadSingle(0.1f);
    position.Y = reader.ReadSingle(0.1f);
    // Same signal as OnPickedUp, but with no picker: the player is null, the pickup is not local
    // and the duration is 0.
    Fire(_signals.PickupDespawned, PickupDespawnInfo(nullptr, type, false, position, 0));
}

void SkyrendClientService::OnOptInVotesUpdated(vireo::DataReader& reader) {
    PlayerEntity* local = _core ? _core->LocalPlayer() : nullptr;
    // The local player's team decides which votes are kept, so without a local player the message
    // is skipped and the earlier votes stay.
    if (local == nullptr) return;
    const std::uint8_t count = reader.ReadByte();
    OptInVoteMap votes;
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::uint16_t playerID = reader.ReadUInt16();
        game::OptInVoteData vote;
        vote.Team = GameTeam(reader.ReadByte());
        vote.PartyCode = reader.ReadString();
        vote.Vote = game::OptInVote(reader.ReadByte());
        // Region pings follow on the wire only for a Yes vote. For other votes RegionPings stays
        // unset, which differs from a Yes vote with an empty list.
        if (vote.Vote == game::OptInVote::Yes) {
            const std::uint8_t pings = reader.ReadByte();
            vote.RegionPings.emplace();
            for (std::uint8_t p = 0; p < pings; ++p) {
                std::string region = reader.ReadString();
                // The region is read in its own statement first, as the order of two reads within
                // one argument list would be unspecified.
                vote.RegionPings->emplace_back(std::move(region), reader.ReadInt32(PingMin, PingMax));
            }
        }
        // Entries of other teams must still be read in full to reach the next one; they are only
        // left out here. With three entries, two of them on the local team, the log shows 3 total
        // and 2 relevant. A repeated player id keeps the last vote.
        if (vote.Team == local->Team) votes[playerID] = std::move(vote);
    }
    Log().Log("{0} Total opt-ins: {1}; Relevant opt-ins: {2}", "OnOptInVotesUpdated", int(count),
              votes.size());
    // Swapped in whole, so players missing from the new message lose their earlier vote.
    _optInVotes = std::move(votes);
    Fire(_signals.OptInVotesUpdated, _optInVotes);
}

void SkyrendClientService::OnEmojiMessageReceived(vireo::DataReader& reader) {
    if (!_core) return;
    EmojiMessageReceivedInfo info;
    const bool fromPlayer = reader.ReadBool();
    info.PlayerID = reader.ReadUInt16();
    info.EmojiID = reader.ReadUInt16();
    info.Alias = reader.ReadString();
    // Read for every sender, whereas OnPlayerChat has a user id only when the sender is not a
    // player.
    info.UserID = reader.ReadInt32();
    // PlayerID is filled in either way; Player is looked up only for a message from a player and
    // may still be null if that player is unknown.
    info.Player = fromPlayer ? FindPlayer(info.PlayerID) : nullptr;
    Fire(_signals.EmojiMessageReceived, info);
}

void SkyrendClientService::OnChallengeProgress(vireo::DataReader& reader) {
    if (!_core) return;
    const std::uint8_t count = reader.ReadByte();
    std::vector<std::pair<std::int32_t, std::int32_t>> progress;
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::int32_t id = reader.ReadInt32();
        // The id is read in a statement of its own so that it surely comes before the value.
        progress.emplace_back(id, reader.ReadInt32());
    }
    // One signal per pair, sent only after the full list is read; a list cut off halfway reports
    // no progress at all.
    for (const auto& [id, value] : progress) Fire(_signals.ChallengeProgressGameplay, id, value);
}

void SkyrendClientService::OnTeleportHit(vireo::DataReader& reader) {
    const std::uint16_t entry = reader.ReadUInt16();
    const std::uint16_t exit = reader.ReadUInt16();
    // Without a player the message ends here and no portal signal fires.
    if (!reader.ReadBool()) return;
    const std::uint16_t playerID = reader.ReadUInt16();
    PlayerEntity* local = _core ? _core->LocalPlayer() : nullptr;
    // The local player's own passage is not signalled from this message; for others the entry
    // signal comes before the exit signal.
    if (local != nullptr && local->PlayerID == playerID) return;
    Fire(_signals.PortalEnter, std::int32_t(entry), true);
    Fire(_signals.PortalExit, std::int32_t(exit), true);
}

}  // namespace skyrend::online
