#pragma once

#include <cstdint>

namespace vireo {

// The role an entity engine plays; entities take their server or client branch from it.
enum class GameContext : std::int32_t { Client = 0, Server = 1 };

}  // namespace vireo
