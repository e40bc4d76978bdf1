#pragma once
// Scene registry and loading. Scene contents are built in code by a builder registered under
// the scene's name; while a builder runs, GameObject::Create puts objects in the scene being
// built, and they wake when the builder returns. Loads and unloads are applied at the end of
// the current frame, in the order asked. Events of a single load: sceneUnloaded for each old
// scene, activeSceneChanged, sceneLoaded; of an unload: activeSceneChanged (if it was active),
// then sceneUnloaded. One scene (not counted by SceneCount) keeps the objects
// passed to Object::DontDestroyOnLoad. Main thread; needs a running engine except for
// RegisterScene.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Scene.h"

namespace engine {

namespace detail {
class World;
}

enum class LoadSceneMode { Single, Additive };

// A queued scene load or unload: done once the end-of-frame step has applied it (its scene events
// have been raised). An operation of a load that could not be applied is done as well.
class SceneOperation {
public:
    bool IsDone() const { return _done; }

private:
    friend class detail::World;
    bool _done = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Process-wide; replaces an earlier builder of the same name.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(const std::string& name);

    // Single: destroys every object of the loaded scenes (the keep-across-loads scene
    // excepted), unloads them and makes the new scene active. Additive: adds the scene.
    // False (with a logged error) when no builder is registered under `name`.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // LoadScene with an operation to wait on; null where LoadScene gives false.
    static std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Creates an empty loaded scene now. Throws std::invalid_argument when a loaded scene has
    // that name.
    static Scene& CreateScene(const std::string& name);
    // Unloads the first loaded scene of that name at the end of the frame, destroying its
    // objects. False (with a logged error) when there is none, or it is the only loaded scene.
    static bool UnloadScene(const std::string& name);
    // UnloadScene with an operation to wait on; null where UnloadScene gives false.
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
    // Moves every root object of `source` into `destination` now, then unloads the empty `source`
    // (activeSceneChanged to `destination` when `source` was active, then sceneUnloaded). False (with
    // a logged error) when either is not loaded, or both are the same scene.
    static bool MergeScenes(Scene& source, Scene& destination);

    static Scene& GetActiveScene();
    // False (with a logged error) for a scene that is not loaded.
    static bool SetActiveScene(Scene& scene);
    static std::size_t SceneCount();
    // Loaded scenes in load order; throws std::out_of_range for a bad index.
    static Scene& GetSceneAt(std::size_t index);
    // First loaded scene of that name, or nullptr.
    static Scene* GetSceneByName(const std::string& name);

    // Cleared when the engine shuts down.
    static Event<Scene&, Scene&> activeSceneChanged;  // (previous, new)
    static Event<Scene&, LoadSceneMode> sceneLoaded;
    static Event<Scene&> sceneUnloaded;
};

}  // namespace engine
