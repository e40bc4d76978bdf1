/*
 * Plain value records for the squad channel, with conversion functions that nlohmann::json finds
 * through argument-dependent lookup, which is why they stand in the same namespace as the records.
 * A record that travels one way has just the one function it needs. State and history records nest
 * others, so converting the outer one runs the inner conversions too.
 */
#pragma once
// The squad channel's JSON records. Every member is written, a none as null (the shared encoder's rule);
// reading keeps defaults for missing or null keys and throws nlohmann::json::exception on a wrong type.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/matchmaking/MultiPinger.h"

namespace skyrend::online {

// Undefined also stands for a line that came without an event number; the service logs such a line
// and does not announce it.
enum class ChatEventType : std::int32_t {
    Undefined = 0,
    Message = 1,
    Emoji = 2,
    Join = 3,
    Leave = 4,
    Kick = 5
};

// The numbers go over the wire, so existing ones must not be reassigned.
enum class PartyMemberStatus : std::int32_t {
    Offline = 0,
    MainMenu = 1,
    Armory = 2,
    Settings = 3,
    Matchmaking = 4,
    InGame = 5,
    Spectating = 6,
    EndRound = 7,
    AvatarEquipped = 8,
    ChatTypingStarted = 9,
    ChatTypingEnded = 10,
    SelectingMode = 11,
};

struct PartyUserStatePayload {
    std::int32_t UserID = 0;
    bool IsInitialized = false;
    PartyMemberStatus Status = PartyMemberStatus::Offline;
    std::string Alias;
    std::int32_t LevelID = 0;
    std::int32_t BadgeID = 0;
    std::int32_t ClanID = 0;
    std::int32_t XP = 0;
    std::int32_t Valor = 0;
    std::int32_t AvatarID = 0;
    std::int32_t JetID = 0;
    std::int32_t PrimaryWeaponID = 0;
    std::int32_t HighestStageUnlocked = 0;
    bool IsPassHolder = false;
    // Present (even empty) means ready for squad matchmaking.
    std::optional<RegionPings> GameServerPings;
    std::optional<std::string> ServerID;

    bool IsReady() const { return GameServerPings.has_value(); }
};

struct PartyInviteTuple {
    std::int32_t InvitedID = 0;
    std::int32_t InviterID = 0;
};

// A whole snapshot, not a change: each one received replaces the last. Users may include members
// whose IsInitialized is still false.
struct PartyStatePayload {
    std::string PartyID;
    std::int32_t HostID = 0;
    std::string InviteCode;
    std::int32_t PlayModeID = 0;
    std::string PlaySelection;
    std::vector<PartyUserStatePayload> Users;
    std::vector<PartyInviteTuple> Invites;
};

// Carries either text with emoji 0 or a none message with an emoji id.
struct PartyChatRequest {
    std::string Name;
    std::optional<std::string> Message;
    std::int32_t EmojiID = 0;
};

struct PartyChatPayload {
    std::string ID;
    std::int32_t UserID = 0;
    std::string Name;
    ChatEventType EventType = ChatEventType::Undefined;
    std::int64_t Time = 0;
    std::string Message;
    std::int32_t EmojiID = 0;
};

struct ChatHistoryPayload {
    std::vector<PartyChatPayload> ChatHistory;
};

// Names no user, so the service can match a result to its request only by keeping one request
// outstanding at a time.
struct PartyEventResultPayload {
    bool Success = false;
    // The backend's error record ("message" holds a term key), when there is one.
    std::optional<nlohmann::json> Error;
};

void to_json(nlohmann::json& j, const PartyUserStatePayload& payload);
void from_json(const nlohmann::json& j, PartyUserStatePayload& payload);
void to_json(nlohmann::json& j, const PartyInviteTuple& invite);
void from_json(const nlohmann::json& j, PartyInviteTuple& invite);
void to_json(nlohmann::json& j, const PartyStatePayload& state);
void from_json(const nlohmann::json& j, PartyStatePayload& state);
void to_json(nlohmann::json& j, const PartyChatRequest& request);
void to_json(nlohmann::json& j, const PartyChatPayload& chat);
void from_json(const nlohmann::json& j, PartyChatPayload& chat);
void from_json(const nlohmann::json& j, ChatHistoryPayload& history);
void from_json(const nlohmann::json& j, PartyEventResultPayload& result);

}  // namespace skyrend::online
