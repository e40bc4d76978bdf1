#pragma once
// The running engine's state: objects, scenes, behaviours, routines and the frame passes.
// Everything here runs on the main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "engine/detail/RenderSystem.h"
#include "engine/detail/RoutineScheduler.h"
#include "engine/detail/ScratchStack.h"

namespace engine {
class Component;
class MonoBehaviour;
class Object;
class Prefab;
class Transform;
}  // namespace engine

namespace engine::detail {

// The builder registered for a scene name, if any.
std::optional<SceneManager::Builder> FindSceneBuilder(const std::string& name);

class World {
public:
    explicit World(EngineConfig config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Throws std::logic_error when no engine runs.
    static World& Current();

    GameObject& CreateGameObject(std::string name, Scene* scene);
    void AttachComponent(GameObject& gameObject, std::unique_ptr<Component> component);
    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(GameObject& gameObject);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent);
    void SetActive(GameObject& gameObject, bool active);
    bool SetParent(Transform& child, Transform* parent, bool worldPositionStays);
    void Refresh(MonoBehaviour& behaviour);

    Coroutine StartCoroutine(MonoBehaviour& owner, Routine routine);
    void StopCoroutine(const MonoBehaviour& owner, const Coroutine& coroutine);
    void StopAllCoroutines(const MonoBehaviour& owner);

    Scene& CreateScene(const std::string& name);
    bool QueueLoad(const std::string& name, LoadSceneMode mode);
    bool QueueUnload(const std::string& name);
    std::shared_ptr<SceneOperation> QueueLoadAsync(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<SceneOperation> QueueUnloadAsync(const std::string& name);
    bool MergeScenes(Scene& source, Scene& destination);
    Scene& ActiveScene() { return *_active; }
    bool SetActiveScene(Scene& scene);
    std::size_t SceneCount() const { return _scenes.size(); }
    Scene& SceneAt(std::size_t index) const;
    Scene* FindScene(const std::string& name) const;

    IPlatformBackend& Backend() { return *_backend; }
    IUiSystem* Ui() { return _ui.get(); }
    RenderSystem& Render() { return *_render; }
    std::span<const PlatformEvent> FrameEvents() const { return _events; }
    // Live objects of the loaded scenes, then the keep-across-loads scene, depth-first.
    std::vector<GameObject*> AllGameObjects() const;
    int GetSiblingIndex(const Transform& transform) const;
    void SetSiblingIndex(Transform& transform, int index);

    void Step(float realDeltaSeconds);
    void SendApplicationPause(bool paused);
    void Shutdown();

    bool gizmosEnabled = false;
    std::atomic<bool> quitRequested{false};

private:
    // While one is alive, components added anywhere wake only when the outermost batch ends,
    // so a recipe's or scene's objects all exist before any of them wakes.
    class AwakeBatch {
    public:
        explicit AwakeBatch(World& world) : _world(world) { ++_world._instantiateDepth; }
        ~AwakeBatch() {
            if (--_world._instantiateDepth == 0) {
                _world.FlushPendingAwake();
            }
        }
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        World& _world;
    };

    struct SceneOp {
        bool load = true;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<SceneOperation> operation;  // null for the plain forms
    };

    // The live behaviours as a pass starts: ones added during it wait for the next pass.
    ScratchStack<MonoBehaviour*>::Lease BehavioursSnapshot() { return _behaviourScratch.Of(_behaviours); }
    static std::vector<GameObject*> Subtree(GameObject& root);
    static std::vector<MonoBehaviour*> BehavioursOf(const GameObject& gameObject);
    // The same, appended to `out`.
    static void AppendSubtree(GameObject& root, std::vector<GameObject*>& out);
    // Each object of a breadth-first subtree list: its activity in the hierarchy from its own and its
    // parent's.
    static void UpdateActiveInHierarchy(const std::vector<GameObject*>& subtree);
    static void AppendBehaviours(const GameObject& gameObject, std::vector<MonoBehaviour*>& out);
    template <class Hook>
    void RunPass(Hook hook);
    // The enabled list keeps the behaviours whose OnEnable ran, in the order they were added.
    void NoteEnabled(MonoBehaviour& behaviour);
    void NoteDisabled(MonoBehaviour& behaviour);
    static bool AddedBefore(const MonoBehaviour* behaviour, std::uint64_t order);
    void RunStarts();
    void RunFixedSteps();
    void ProcessDestroys();
    void ProcessSceneOps();
    void LoadNow(const SceneOp& op);
    void UnloadNow(const std::string& name);
    void DestroyAllIn(Scene& scene);
    // Without callbacks only as a last resort for objects that would otherwise be orphaned.
    void DestroyGameObjectNow(GameObject& gameObject, bool callbacks = true);
    void DestroyComponentNow(Component& component);
    // OnDisable (where enabled), then OnDestroy (where awoken) of each, routines stopped first.
    void NotifyDestroying(const std::vector<MonoBehaviour*>& behaviours, bool callbacks);
    static bool RefuseIfTransform(const Object& object);
    void RetireScene(Scene& scene);
    void Kill(Object& object);
    void Unregister(MonoBehaviour& behaviour);
    void RemoveRoot(GameObject& gameObject);
    void SetSceneOfSubtree(GameObject& root, Scene& scene);
    void FlushPendingAwake();
    Scene& NewScene(const std::string& name);
    Scene& DefaultSceneForNewObjects();

    void HandleEvents();
    void RunFixedStepHooks();

    // Declared first so they are destroyed last: components unregister from the render system
    // when they are freed, and the render system holds the backend.
    std::unique_ptr<IPlatformBackend> _backend;
    std::unique_ptr<RenderSystem> _render;
    std::unique_ptr<IPhysicsStep> _physics;
    std::unique_ptr<IAnimationSystem> _animation;
    std::unique_ptr<IUiSystem> _ui;
    std::vector<PlatformEvent> _events;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<Scene>> _scenes;  // loaded, in load order
    std::unique_ptr<Scene> _keepScene;
    Scene* _active = nullptr;
    Scene* _buildingScene = nullptr;
    std::vector<MonoBehaviour*> _behaviours;  // live, in the order they were added
    // Of _behaviours, those enabled (OnEnable called, no OnDisable since), in the same order: what a pass
    // walks, so pooled objects waiting inactive cost it nothing.
    std::vector<MonoBehaviour*> _enabledBehaviours;
    // Counts the changes to _enabledBehaviours, so a pass walking it knows when to find its place again.
    std::uint64_t _enabledChanges = 0;
    // Of _behaviours, the enabled ones whose Start has not run (pooled objects never enabled stay out).
    std::vector<MonoBehaviour*> _startQueue;
    std::uint64_t _nextAddedOrder = 0;
    std::vector<MonoBehaviour*> _pendingAwake;
    std::vector<Object*> _pendingDestroy;
    std::vector<Object*> _destroyBatch;  // the round being destroyed; swapped with _pendingDestroy
    ScratchStack<MonoBehaviour*> _behaviourScratch;
    ScratchStack<GameObject*> _objectScratch;
    std::vector<SceneOp> _sceneOps;
    RoutineScheduler _routines;

    // Graveyards: dead objects and scenes are freed at the end of the frame after their death.
    std::vector<std::unique_ptr<Object>> _deadThisFrame;
    std::vector<std::unique_ptr<Object>> _deadLastFrame;
    std::vector<std::unique_ptr<Scene>> _deadScenesThisFrame;
    std::vector<std::unique_ptr<Scene>> _deadScenesLastFrame;

    float _fixedDeltaTime;
    int _maximumFixedStepsPerFrame;
    double _fixedAccumulator = 0.0;
    int _instantiateDepth = 0;
    int _nextSceneHandle = 1;
    bool _inStep = false;
    bool _shuttingDown = false;
};

}  // namespace engine::detail
