#pragma once
// A team's rematch opt-in after game over: counting down until CompletionTime (network time), then complete.

#include <cstdint>

namespace skyrend::game {

enum class OptInCompletionState : std::int32_t { Idle = 0, CountingDown = 1, Complete = 2 };

struct TeamOptInStatus {
    OptInCompletionState State = OptInCompletionState::Idle;
    double CompletionTime = 0.0;
};

}  // namespace skyrend::game
