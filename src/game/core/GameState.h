#pragma once
// The round states of a match and which of them count as play.

#include <cstdint>

namespace skyrend::game {

enum class GameState : std::int32_t {
    Idle = 0,
    MapVote = 1,
    Skirmish = 2,
    Starting = 3,
    Progress = 4,
    Overtime = 5,
    SuddenDeath = 6,
    GameOver = 7,
};

struct GameStateExtensions {
    static constexpr bool IsInProgress(GameState state) noexcept {
        return state == GameState::Progress || state == GameState::Overtime ||
               state == GameState::SuddenDeath;
    }
    // The states in which players fight and score.
    static constexpr bool IsGameplay(GameState state) noexcept {
        return state == GameState::Skirmish || IsInProgress(state);
    }
    static constexpr bool IsMapActive(GameState state) noexcept {
        return state == GameState::Starting || IsGameplay(state);
    }
};

}  // namespace skyrend::game
