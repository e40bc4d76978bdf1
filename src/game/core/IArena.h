#pragma once
// What the core and the modes need of a loaded arena. Arenas are shared by every core that plays the map
// and serialise their own queries.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "game/core/AABB2D.h"

namespace skyrend::game {

class IArena {
public:
    virtual ~IArena() = default;

    // Builds colliders, ground and navigation once; later calls do nothing.
    virtual void PrepareArena() = 0;
    virtual AABB2D Bounds() const = 0;
};

// Parsed arenas by map id.
using ArenaCache = std::unordered_map<std::int32_t, std::shared_ptr<IArena>>;

}  // namespace skyrend::game
