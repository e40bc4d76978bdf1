/*
 * Converts environment targets to and from JSON; an unknown name throws, while an unlisted integer
 * is kept.
 */
#include "data/settings/EnvironmentTarget.h"

#include <nlohmann/json.hpp>

namespace skyrend::data {

void to_json(nlohmann::json& j, EnvironmentTarget value) {
    j = static_cast<std::int32_t>(value);
}

void from_json(const nlohmann::json& j, EnvironmentTarget& value) {
    value = ReadEnumNumberOrName<EnvironmentTarget>(j);
}

}  // namespace skyrend::data
