#pragma once
// A collider of the arena's static geometry, on the layers of its mask.

#include <cstdint>

#include "game/arena/ICollider.h"

namespace skyrend::game {

class IStaticCollider : public ICollider {
public:
    virtual std::int32_t ColliderMask() const = 0;
    virtual void SetColliderMask(std::int32_t mask) = 0;
};

}  // namespace skyrend::game
