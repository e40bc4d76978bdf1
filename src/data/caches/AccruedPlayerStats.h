#pragma once
// The shards and valor the signed-in player gained across matches, shared by the end of each match
// (which adds to them), the player cache (which records the highest valor known when the player's data
// arrives) and the home screen's reveal (which reads and resets them).

#include <cstdint>

namespace skyrend::data {

struct AccruedPlayerStats {
    std::int32_t AccruedShards = 0;
    std::int32_t PreviousShardTotal = 0;
    std::int32_t AccruedValor = 0;
    std::int32_t OldHighestValor = 0;
};

}  // namespace skyrend::data
