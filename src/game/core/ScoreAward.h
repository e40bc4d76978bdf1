#pragma once
// One payment of score points, as the core reports it after paying (awards and medals alike).

#include <cstdint>

namespace skyrend::game {

class PlayerEntity;

enum class ScoreType : std::uint8_t { Action = 1, Medal = 2 };

enum class ScoreActionType : std::int32_t {
    None = 0,
    Kill = 1,
    Assist = 2,
    Savior = 3,
    Avenger = 4,
    RobotKill = 5,
    Destroy = 6,
};

struct ScoreAward {
    PlayerEntity* Player = nullptr;
    PlayerEntity* Affected = nullptr;
    ScoreType Type = ScoreType::Action;
    ScoreActionType Action = ScoreActionType::None;
    // The weapon id of an action, the medal id of a medal.
    std::int32_t ID = 0;
    std::int32_t Points = 0;
};

}  // namespace skyrend::game
