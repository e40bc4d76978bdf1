#pragma once
// The box a scene object collides with, in its local space (centre and size before the object's
// scale). Shape data only: bodies in the physics world are made from it by their owners.

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class BoxCollider final : public Behaviour {
public:
    Vector3 center{};
    Vector3 size{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
