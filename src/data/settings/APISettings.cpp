/*
 * Fills the API settings record and strips null members from JSON by walking it recursively.
 */
#include "data/settings/APISettings.h"

#include <utility>

namespace skyrend::data {

APISettings::APISettings(std::string staticData, std::string apiURL, std::string overrideCDNURL,
                         std::int32_t gameVersion, data::AuthenticationType authenticationType)
    : StaticDataFileName(std::move(staticData)),
      APIURL(std::move(apiURL)),
      OverrideCDNURL(std::move(overrideCDNURL)),
      GameVersion(gameVersion),
      AuthenticationType(authenticationType) {}

void ApplyNullValueHandling(nlohmann::json& value, NullValueHandling handling) {
    if (handling != NullValueHandling::Ignore) return;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (it->is_null()) {
                // Erasing invalidates the iterator, so the loop continues from the one erase
                // returns and advances by itself only in the other branch.
                it = value.erase(it);
            } else {
                ApplyNullValueHandling(*it, handling);
                ++it;
            }
        }
    } else if (value.is_array()) {
        // Null elements stay, so positions do not shift: {"a":null,"b":[null,{"c":null}]} becomes
        // {"b":[null,{}]}.
        for (auto& element : value) ApplyNullValueHandling(element, handling);
    }
}

}  // namespace skyrend::data
