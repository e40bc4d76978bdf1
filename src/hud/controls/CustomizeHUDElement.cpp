/*
 * Validates stored layout records and gathers the layout elements of a scene subtree. FromJson
 * rejects a record as a whole on the first bad field, so callers never get a partly filled one.
 * ActiveLayoutElements walks the hierarchy recursively and returns pointers it does not own.
 */
#include "hud/controls/CustomizeHUDElement.h"

#include <cmath>

#include "engine/Transform.h"

namespace skyrend::hud {

namespace {

std::optional<float> FiniteNumber(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    const float value = it->get<float>();
    // A JSON number may be finite as a double yet too large for a float, such as 1e300, so the
    // check is made after the conversion.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

void Collect(const engine::GameObject& object, std::vector<CustomizeHUDElement*>& found) {
    // An inactive object ends the walk for its whole subtree, the root included.
    if (!object.ActiveInHierarchy()) return;
    for (CustomizeHUDElement* element : object.GetComponents<CustomizeHUDElement>()) found.push_back(element);
    const engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        Collect(transform.GetChild(i).GetGameObject(), found);
}

}  // namespace

std::optional<CustomizeHUDElementData> CustomizeHUDElementData::FromJson(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto type = record.find("Type");
    if (type == record.end() || !type->is_number_integer()) return std::nullopt;
    const auto value = type->get<std::int64_t>();
    // Compared at 64 bits before the cast to the enum: 4294967296 narrowed to 32 bits first would
    // pass as 0, MoveStick. The bounds rely on MoveStick and Jetpack staying the first and last
    // values.
    if (value < static_cast<std::int64_t>(CustomizeHUDType::MoveStick) ||
        value > static_cast<std::int64_t>(CustomizeHUDType::Jetpack))
        return std::nullopt;
    const std::optional<float> x = FiniteNumber(record, "ViewportPositionX");
    const std::optional<float> y = FiniteNumber(record, "ViewportPositionY");
    const std::optional<float> scale = FiniteNumber(record, "Scale");
    if (!x || !y || !scale) return std::nullopt;
    return CustomizeHUDElementData{static_cast<CustomizeHUDType>(value), *x, *y, *scale};
}

std::vector<CustomizeHUDElement*> ActiveLayoutElements(const engine::GameObject& root) {
    std::vector<CustomizeHUDElement*> found;
    Collect(root, found);
    return found;
}

}  // namespace skyrend::hud
