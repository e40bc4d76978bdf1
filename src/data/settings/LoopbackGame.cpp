/*
 * Converts the loopback mode and map to and from JSON; a mode read from "Survival" or 7 is the
 * same member and is written back as 7.
 */
#include "data/settings/LoopbackGame.h"

#include <nlohmann/json.hpp>

namespace skyrend::data {

void to_json(nlohmann::json& j, LoopbackGameMode value) {
    j = static_cast<std::int32_t>(value);
}

void from_json(const nlohmann::json& j, LoopbackGameMode& value) {
    value = ReadEnumNumberOrName<LoopbackGameMode>(j);
}

void to_json(nlohmann::json& j, LoopbackMap value) {
    j = static_cast<std::int32_t>(value);
}

void from_json(const nlohmann::json& j, LoopbackMap& value) {
    value = ReadEnumNumberOrName<LoopbackMap>(j);
}

}  // namespace skyrend::data
