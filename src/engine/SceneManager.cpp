/*
 * Offers scene control as static calls over two separate stores. Builders sit in a process-wide
 * registry under a mutex, which works without an engine; everything about loaded scenes is
 * forwarded to the current World. Scenes are usually registered first, then loaded by name, with
 * FindSceneBuilder as the way to get a builder out of the registry.
 */
#include "engine/SceneManager.h"

#include <map>
#include <mutex>

#include "engine/detail/World.h"

namespace engine {

Event<Scene&, Scene&> SceneManager::activeSceneChanged;
Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene&> SceneManager::sceneUnloaded;

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
};

Registry& GetRegistry() {
    // Created on first use, so a static initialiser in another source file can register a scene
    // before this one's globals are set up.
    static Registry registry;
    return registry;
}

}  // namespace

namespace detail {

std::optional<SceneManager::Builder> FindSceneBuilder(const std::string& name) {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto it = registry.builders.find(name);
    if (it == registry.builders.end()) {
        return std::nullopt;
    }
    // Returns a copy, so the builder can run after the lock is gone and may itself register scenes
    // without deadlocking or being replaced while it runs.
    return it->second;
}

}  // namespace detail

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    // Replacing a builder does not affect copies already handed out by FindSceneBuilder.
    registry.builders[name] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(const std::string& name) {
    return detail::FindSceneBuilder(name).has_value();
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // Only queues the load, so the new scene is not there yet when this returns true.
    return detail::World::Current().QueueLoad(name, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return detail::World::Current().QueueLoadAsync(name, mode);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return detail::World::Current().QueueUnloadAsync(name);
}

bool SceneManager::MergeScenes(Scene& source, Scene& destination) {
    return detail::World::Current().MergeScenes(source, destination);
}

Scene& SceneManager::CreateScene(const std::string& name) {
    return detail::World::Current().CreateScene(name);
}

bool SceneManager::UnloadScene(const std::string& name) {
    return detail::World::Current().QueueUnload(name);
}

Scene& SceneManager::GetActiveScene() {
    return detail::World::Current().ActiveScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    return detail::World::Current().SetActiveScene(scene);
}

std::size_t SceneManager::SceneCount() {
    return detail::World::Current().SceneCount();
}

Scene& SceneManager::GetSceneAt(std::size_t index) {
    return detail::World::Current().SceneAt(index);
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    return detail::World::Current().FindScene(name);
}

}  // namespace engine
