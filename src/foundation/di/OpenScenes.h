#pragma once
// Services of the open scenes, found in their containers.

#include <memory>

#include "engine/GameObject.h"
#include "foundation/di/SceneContext.h"

namespace zarvo {

// The first T bound in the container of an open scene.
template <class T>
std::shared_ptr<T> FromScenes() {
    for (SceneContext* context : engine::FindObjectsOfType<SceneContext>())
        if (context->GetContainer() != nullptr)
            if (auto found = context->GetContainer()->Get<T>()) return found;
    return nullptr;
}

}  // namespace zarvo
