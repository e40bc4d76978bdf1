#pragma once
// What a match accrues for the signed-in player; the data layer only records the highest valor known
// when the player's data arrives, against which the end of a match measures progress.

#include <cstdint>

namespace skyrend::data {

struct AccruedPlayerStats {
    std::int32_t OldHighestValor = 0;
};

}  // namespace skyrend::data
