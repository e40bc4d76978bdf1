/*
 * Converts the squad records to and from JSON, one key per member, with key names that often
 * differ from the member names. Writing lists the keys outright, while reading goes key by key
 * through ReadKey, so a partial record leaves the other members as they were. Nested vectors of
 * users, invites and chat lines are converted by the overloads for their element types. A key
 * renamed on one side of a pair has to be renamed on the other.
 */
#include "online/party/PartyPayloads.h"

#include "data/webservices/JsonFields.h"

namespace skyrend::online {

using data::Nullable;
using data::ReadKey;

namespace {

// Region pings travel as a JSON object of region name to milliseconds. An object has no order: its keys are
// written sorted, and a reader looks each region up by name.
nlohmann::json WritePings(const std::optional<RegionPings>& pings) {
    // A none becomes null while an empty list becomes an empty object; the two must stay apart,
    // because presence alone makes a member ready.
    if (!pings) return nullptr;
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [region, ms] : *pings) object[region] = ms;
    return object;
}

}  // namespace

void to_json(nlohmann::json& j, const PartyUserStatePayload& p) {
    // The "ready" key carries the status number, not a flag: a member in the Armory goes out with
    // 2.
    j = {{"userUid", p.UserID},
         {"initialized", p.IsInitialized},
         {"ready", static_cast<std::int32_t>(p.Status)},
         {"alias", p.Alias},
         {"levelID", p.LevelID},
         {"badgeID", p.BadgeID},
         {"clanID", p.ClanID},
         {"xp", p.XP},
         {"valor", p.Valor},
         {"avatarID", p.AvatarID},
         {"jetID", p.JetID},
         {"primaryWeaponID", p.PrimaryWeaponID},
         {"highestStageUnlocked", p.HighestStageUnlocked},
         {"isPassHolder", p.IsPassHolder},
         {"serverPings", WritePings(p.GameServerPings)},
         {"serverID", p.ServerID ? nlohmann::json(*p.ServerID) : nlohmann::json(nullptr)}};
}

void from_json(const nlohmann::json& j, PartyUserStatePayload& p) {
    ReadKey(j, "userUid", p.UserID);
    ReadKey(j, "initialized", p.IsInitialized);
    // Starts from the current status, so a missing or null "ready" key leaves it unchanged instead
    // of forcing Offline.
    std::int32_t status = static_cast<std::int32_t>(p.Status);
    ReadKey(j, "ready", status);
    // The number is cast without a range check, so a status this build does not list is kept as
    // its raw value.
    p.Status = static_cast<PartyMemberStatus>(status);
    ReadKey(j, "alias", p.Alias);
    ReadKey(j, "levelID", p.LevelID);
    ReadKey(j, "badgeID", p.BadgeID);
    ReadKey(j, "clanID", p.ClanID);
    ReadKey(j, "xp", p.XP);
    ReadKey(j, "valor", p.Valor);
    ReadKey(j, "avatarID", p.AvatarID);
    ReadKey(j, "jetID", p.JetID);
    ReadKey(j, "primaryWeaponID", p.PrimaryWeaponID);
    ReadKey(j, "highestStageUnlocked", p.HighestStageUnlocked);
    ReadKey(j, "isPassHolder", p.IsPassHolder);
    const auto pings = j.find("serverPings");
    // Unlike the members read through ReadKey, a missing key here clears the old pings rather than
    // keeping them, and so makes the member not ready. An empty object goes to the other branch
    // and gives a present, empty list.
    if (pings == j.end() || pings->is_null()) {
        p.GameServerPings.reset();
    } else {
        RegionPings list;
        for (const auto& [region, ms] : pings->items()) list.emplace_back(region, ms.get<std::int32_t>());
        p.GameServerPings = std::move(list);
    }
    ReadKey(j, "serverID", p.ServerID);
}

void to_json(nlohmann::json& j, const PartyInviteTuple& invite) {
    j = {{"invited", invite.InvitedID}, {"inviter", invite.InviterID}};
}

void from_json(const nlohmann::json& j, PartyInviteTuple& invite) {
    ReadKey(j, "invited", invite.InvitedID);
    ReadKey(j, "inviter", invite.InviterID);
}

void to_json(nlohmann::json& j, const PartyStatePayload& s) {
    j = {{"partyId", s.PartyID},
         {"hostUid", s.HostID},
         {"inviteCode", s.InviteCode},
         {"playModeId", s.PlayModeID},
         {"playSelection", s.PlaySelection},
         {"users", s.Users},
         {"invited", s.Invites}};
}

void from_json(const nlohmann::json& j, PartyStatePayload& s) {
    ReadKey(j, "partyId", s.PartyID);
    ReadKey(j, "hostUid", s.HostID);
    ReadKey(j, "inviteCode", s.InviteCode);
    ReadKey(j, "playModeId", s.PlayModeID);
    ReadKey(j, "playSelection", s.PlaySelection);
    ReadKey(j, "users", s.Users);
    ReadKey(j, "invited", s.Invites);
}

void to_json(nlohmann::json& j, const PartyChatRequest& r) {
    j = {{"name", r.Name},
         {"message", r.Message ? nlohmann::json(*r.Message) : nlohmann::json(nullptr)},
         {"emoji", r.EmojiID}};
}

void to_json(nlohmann::json& j, const PartyChatPayload& c) {
    j = {{"id", c.ID},        {"user", c.UserID},
         {"name", c.Name},    {"event", static_cast<std::int32_t>(c.EventType)},
         {"time", c.Time},    {"message", c.Message},
         {"emoji", c.EmojiID}};
}

void from_json(const nlohmann::json& j, PartyChatPayload& c) {
    ReadKey(j, "id", c.ID);
    ReadKey(j, "user", c.UserID);
    ReadKey(j, "name", c.Name);
    // Starts from 0, so a chat line without an event number ends up as Undefined whatever the
    // record held before.
    std::int32_t event = 0;
    ReadKey(j, "event", event);
    c.EventType = static_cast<ChatEventType>(event);
    ReadKey(j, "time", c.Time);
    ReadKey(j, "message", c.Message);
    ReadKey(j, "emoji", c.EmojiID);
}

void from_json(const nlohmann::json& j, ChatHistoryPayload& h) {
    ReadKey(j, "history", h.ChatHistory);
}

void from_json(const nlohmann::json& j, PartyEventResultPayload& r) {
    ReadKey(j, "result", r.Success);
    ReadKey(j, "error", r.Error);
}

}  // namespace skyrend::online
