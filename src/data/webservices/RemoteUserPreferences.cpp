/*
 * Converts the alert map to and from a JSON object and keeps the per-kind id lists behind it. Both
 * directions of the conversion go through one name table, whose positions are the enum's values.
 * Queries and removal look a kind up without creating it, while GetAlertList and AddAlert insert a
 * missing one, so a kind may be present with an empty list.
 */
#include "data/webservices/RemoteUserPreferences.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skyrend::data {

namespace {

// The order must follow the values of AlertType, since the position is the value: "Perk" stands at
// 4, as AlertType::Perk does. A name inserted midway would shift the meaning of those after it.
constexpr std::array<std::string_view, 10> AlertTypeNames{
    "WeaponType", "Weapon", "Avatar",           "JetTrail", "Perk",
    "Badge",      "Skin",   "SquadChatMessage", "Medal",    "None"};

std::string AlertTypeName(AlertType type) {
    // A negative value becomes a huge index here, so it fails the bounds test as a too large one
    // does and is written as a number: 12 gives "12", -1 gives "-1".
    const auto index = static_cast<std::size_t>(type);
    return index < AlertTypeNames.size() ? std::string(AlertTypeNames[index])
                                         : std::to_string(static_cast<int>(type));
}

// Names are matched exactly, case included, before the key is tried as a number: "Perk" and "4"
// both give Perk.
AlertType ParseAlertType(const std::string& key) {
    for (std::size_t i = 0; i < AlertTypeNames.size(); ++i) {
        if (AlertTypeNames[i] == key) return static_cast<AlertType>(i);
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // from_chars stops quietly at the first character that is not part of the number, so the end
    // pointer is compared too; otherwise "4x" would pass as 4. An empty key or one beyond 32 bits
    // sets the error.
    if (error != std::errc{} || end != key.data() + key.size()) {
        throw RecordFormatError("Unknown alert type \"" + key + "\"");
    }
    // A number without a name, such as 12, is kept and not refused; AlertTypeName writes it back
    // as "12", so it survives a round trip.
    return static_cast<AlertType>(number);
}

}  // namespace

void to_json(nlohmann::json& j, const AlertMap& alerts) {
    // Makes an empty map come out as {} and not as null.
    j = nlohmann::json::object();
    for (const auto& [type, ids] : alerts) j[AlertTypeName(type)] = ids;
}

// A value that is not an object throws before the map is touched, but an unknown key throws midway
// and leaves the map cleared and partly filled.
void from_json(const nlohmann::json& j, AlertMap& alerts) {
    if (!j.is_object()) throw RecordFormatError("alerts: expected a JSON object");
    alerts.clear();
    for (const auto& [key, ids] : j.items()) {
        // A kind may appear under both its name and its number. The list read later replaces the
        // earlier one, they are not merged. A null list still creates the kind's entry.
        auto& list = alerts[ParseAlertType(key)];
        if (!ids.is_null()) ids.get_to(list);
    }
}

// The reference stays valid while other kinds are added, as std::map does not move its elements,
// but not after the map is cleared.
std::vector<std::int32_t>& RemoteUserPreferences::GetAlertList(AlertType type) {
    return Alerts[type];
}

bool RemoteUserPreferences::ContainsAlert(AlertType type, std::int32_t id) const {
    const auto it = Alerts.find(type);
    return it != Alerts.end() && std::find(it->second.begin(), it->second.end(), id) != it->second.end();
}

void RemoteUserPreferences::AddAlert(AlertType type, std::int32_t id) {
    auto& list = Alerts[type];
    // Keeps an id from being added twice: adding 7 to {3, 7} changes nothing. Lists read from JSON
    // or edited through GetAlertList do not pass this test.
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void RemoteUserPreferences::RemoveAlert(AlertType type, std::int32_t id) {
    const auto it = Alerts.find(type);
    if (it == Alerts.end()) return;
    const auto found = std::find(it->second.begin(), it->second.end(), id);
    if (found != it->second.end()) it->second.erase(found);
}

bool RemoteUserPreferences::HasAnyAlertsOfType(AlertType type) const {
    const auto it = Alerts.find(type);
    // The emptiness test matters because RemoveAlert leaves an emptied list in the map.
    return it != Alerts.end() && !it->second.empty();
}

void RemoteUserPreferences::Describe(zarvo::TypeBuilder<RemoteUserPreferences>& t) {
    using R = RemoteUserPreferences;
    t.Name("RemoteUserPreferences")
        .Field("alerts", &R::Alerts)
        .Field("newsViewed", &R::LastViewedNewsID)
        .Field("storeViewed", &R::LastViewedStoreID)
        .Field("offerPopupBundleViewed", &R::LastViewedOfferPopupBundleID)
        .Field("dailyChallengesViewed", &R::LastViewedDailyChallengesExpiration)
        .Field("weeklyChallengesViewed", &R::LastViewedWeeklyChallengesExpiration)
        .Field("seasonalChallengesViewed", &R::LastViewedSeasonalChallengesExpiration)
        .Field("lastViewedUniqueMedals", &R::LastViewedUniqueMedals)
        .Field("firstLoginTime", &R::FirstLoginTime)
        .Field("hasSentDayOneRetention", &R::HasSentDayOneRetention)
        .Field("hasSentDaySevenRetention", &R::HasSentDaySevenRetention)
        .Field("lastPartyNotificationID", &R::LastPartyNotificationID);
}

}  // namespace skyrend::data
