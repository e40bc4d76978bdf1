#pragma once

#include <cstdint>

namespace skyrend::game {

// A team's standing as the mode reports it, for tuning the bots of that team.
enum class BotAdvantage : std::int32_t { None = 0, Winning = 1, Losing = 2 };

}  // namespace skyrend::game
