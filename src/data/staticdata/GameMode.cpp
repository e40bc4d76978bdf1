/*
 * Converts goal types to and from their JSON names, matching case exactly.
 */
#include "data/staticdata/GameMode.h"

namespace skyrend::data {

void from_json(const nlohmann::json& j, GameModeGoalType& value) {
    // A value that isn't a string throws nlohmann's type_error here, which ReadRecord turns into a
    // RecordFormatError with record and key.
    const std::string& name = j.get_ref<const std::string&>();
    if (name == "Kills") {
        value = GameModeGoalType::Kills;
    } else if (name == "Points") {
        value = GameModeGoalType::Points;
    } else {
        throw RecordFormatError("unknown goal type \"" + name + "\"");
    }
}

void to_json(nlohmann::json& j, GameModeGoalType value) {
    j = value == GameModeGoalType::Points ? "Points" : "Kills";
}

}  // namespace skyrend::data
