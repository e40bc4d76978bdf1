#pragma once
// The touch HUD layout: which controls the player may move and resize (CustomizeHUDElement, one on each
// such control), and the record the user's settings keep per account for each placed one
// (CustomizeHUDElementData). A record is read from the user's stored list, so every field is checked.

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"

namespace skyrend::hud {

enum class CustomizeHUDType : std::int32_t {
    MoveStick = 0,
    PrimaryStick = 1,
    SecondaryStick = 2,
    MoveZone = 3,
    PrimaryZone = 4,
    BoostButton = 5,
    Perk = 6,
    Jetpack = 7,
};

struct CustomizeHUDElementData {
    CustomizeHUDType Type = CustomizeHUDType::MoveStick;
    // The pivot's place in the viewport: (0, 0) bottom left, (1, 1) top right.
    float ViewportPositionX = 0.0f;
    float ViewportPositionY = 0.0f;
    float Scale = 1.0f;  // 1: the designed size

    // A stored record; none unless it is an object of a known type with finite numbers.
    static std::optional<CustomizeHUDElementData> FromJson(const nlohmann::json& record);
};

class CustomizeHUDElement final : public engine::MonoBehaviour {
public:
    CustomizeHUDType Type = CustomizeHUDType::MoveStick;
};

// The layout elements on `root` and its active descendants, depth first.
std::vector<CustomizeHUDElement*> ActiveLayoutElements(const engine::GameObject& root);

}  // namespace skyrend::hud
