/*
 * Sets a transform's local placement, either while moving it under a parent or on its own, with
 * the short Parent overload passing neutral values to the longer one.
 */
#include "foundation/util/SceneObjectUtility.h"

#include "engine/Object.h"
#include "engine/Transform.h"

namespace zarvo {

void SceneObjectUtility::Parent(engine::Transform* child, engine::Transform* parent) {
    Parent(child, parent, engine::Vector3::Zero(), engine::Quaternion::Identity(), engine::Vector3::One());
}

void SceneObjectUtility::Parent(engine::Transform* child, engine::Transform* parent, engine::Vector3 position,
                                engine::Quaternion rotation, engine::Vector3 scale) {
    if (!engine::IsAlive(child)) {
        return;
    }
    // The local setters must come after this call: keeping the world placement recomputes the
    // local values, so anything set earlier would be overwritten.
    child->SetParent(engine::AliveOrNull(parent), true);
    child->SetLocalPosition(position);
    child->SetLocalRotation(rotation);
    child->SetLocalScale(scale);
}

void SceneObjectUtility::Reset(engine::Transform* transform) {
    if (!engine::IsAlive(transform)) {
        return;
    }
    transform->SetLocalPosition(engine::Vector3::Zero());
    transform->SetLocalRotation(engine::Quaternion::Identity());
    transform->SetLocalScale(engine::Vector3::One());
}

}  // namespace zarvo
