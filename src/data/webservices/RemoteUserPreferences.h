#pragma once
// The small per-player record the backend keeps for the client: which items still carry a new-item alert,
// what the player last saw of news, store, offers and challenges, the first login and the retention flags.
// JSON keys are camel case; the alert map's keys are the alert kinds' names ("Weapon"), and their numbers
// are read too.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

enum class AlertType : std::int32_t {
    WeaponType = 0,
    Weapon = 1,
    Avatar = 2,
    JetTrail = 3,
    Perk = 4,
    Badge = 5,
    Skin = 6,
    SquadChatMessage = 7,  // the first value: chat messages counted when the chat was last shown
    Medal = 8,
    None = 9,
};

using AlertMap = std::map<AlertType, std::vector<std::int32_t>>;

void to_json(nlohmann::json& j, const AlertMap& alerts);
void from_json(const nlohmann::json& j, AlertMap& alerts);

struct RemoteUserPreferences {
    AlertMap Alerts;
    std::int64_t LastViewedNewsID = 0;
    std::int64_t LastViewedStoreID = 0;
    std::int32_t LastViewedOfferPopupBundleID = 0;
    std::int32_t LastViewedDailyChallengesExpiration = 0;
    std::int32_t LastViewedWeeklyChallengesExpiration = 0;
    std::int32_t LastViewedSeasonalChallengesExpiration = 0;
    std::int32_t LastViewedUniqueMedals = 0;
    std::int64_t FirstLoginTime = 0;  // 0: not recorded yet
    bool HasSentDayOneRetention = false;
    bool HasSentDaySevenRetention = false;
    std::optional<std::string> LastPartyNotificationID;

    // The kind's list, created empty first when the kind has none.
    std::vector<std::int32_t>& GetAlertList(AlertType type);
    bool ContainsAlert(AlertType type, std::int32_t id) const;
    void AddAlert(AlertType type, std::int32_t id);
    // Removes the first occurrence; the kind's list stays, possibly empty.
    void RemoveAlert(AlertType type, std::int32_t id);
    bool HasAnyAlertsOfType(AlertType type) const;

    static void Describe(zarvo::TypeBuilder<RemoteUserPreferences>& t);
};

}  // namespace skyrend::data
