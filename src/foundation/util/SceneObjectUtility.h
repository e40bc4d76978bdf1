#pragma once
// Helpers over scene objects; each does nothing when its object is absent or destroyed.

#include "engine/Math.h"

namespace engine {
class Transform;
}

namespace zarvo {

class SceneObjectUtility {
public:
    // Re-parents keeping the world placement during the move, then resets the local placement.
    static void Parent(engine::Transform* child, engine::Transform* parent);
    static void Parent(engine::Transform* child, engine::Transform* parent, engine::Vector3 position,
                       engine::Quaternion rotation, engine::Vector3 scale);
    // Local position zero, rotation identity, scale one.
    static void Reset(engine::Transform* transform);
};

}  // namespace zarvo
