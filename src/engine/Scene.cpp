/*
 * Answers queries about a scene's root objects, leaving out those no longer alive, so the count
 * always matches the list.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (GameObject* root : _roots) {
        if (root->IsAlive()) {
            roots.push_back(root);
        }
    }
    return roots;
}

std::size_t Scene::RootCount() const {
    return GetRootGameObjects().size();
}

}  // namespace engine
