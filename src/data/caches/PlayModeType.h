#pragma once
// The play mode chosen on the home screen.

#include <cstdint>

namespace skyrend::data {

enum class PlayModeType : std::int32_t { Versus = 1, Survival = 2, Custom = 3 };

}  // namespace skyrend::data
