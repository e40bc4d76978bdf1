#pragma once
// Something that can say whether a point lies inside it.

#include "game/core/Vector2D.h"

namespace skyrend::game {

class IPointTestable {
public:
    virtual ~IPointTestable() = default;
    virtual bool ContainsPoint(const Vector2D& point) = 0;
};

}  // namespace skyrend::game
