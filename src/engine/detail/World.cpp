/*
 * Holds the objects, behaviours and scenes of a running engine and advances them one frame per
 * Step. Behaviours get Awake, OnEnable and OnDisable through Refresh, which compares what a
 * behaviour was last told with what now holds. Destroy and the scene queues only record requests;
 * Step carries them out after rendering. Destroyed objects are marked dead at once but freed a
 * frame later, so raw pointers held by a walk in progress stay readable. Callbacks may change
 * nearly any list here, which is why loops work on copies or check each entry again.
 */
#include "engine/detail/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/detail/Activations.h"
#include "engine/detail/CallSafely.h"
#include "engine/detail/FrameClock.h"
#include "engine/headless/HeadlessBackend.h"

namespace engine::detail {

namespace {

constexpr const char* InitialSceneName = "Untitled";
constexpr const char* KeepSceneName = "DontDestroyOnLoad";
// Destruction callbacks may queue more destruction; bound the rounds so a callback that keeps
// doing so cannot stall the frame. What is left waits for the next frame.
constexpr int MaxDestroyRounds = 64;
// Small slack so accumulated float frame times do not miss a fixed step by rounding.
constexpr double FixedStepSlack = 1e-7;

}  // namespace

// A config without a backend gets the headless one, and the render system is built on whichever is
// used. Physics, animation and UI may stay null; the frame code checks for them before calling.
World::World(EngineConfig config)
    : _backend(config.backend ? std::move(config.backend) : std::make_unique<HeadlessBackend>()),
      _render(std::make_unique<RenderSystem>(*_backend)),
      _physics(std::move(config.physics)),
      _animation(std::move(config.animation)),
      _ui(std::move(config.ui)),
      _fixedDeltaTime(config.fixedDeltaTime),
      _maximumFixedStepsPerFrame(config.maximumFixedStepsPerFrame) {
    GetClock().Reset(_fixedDeltaTime);
    _active = &NewScene(InitialSceneName);
    // The keep scene is held apart from _scenes, so name lookups, scene counts and the unloading
    // done by a Single load pass it by.
    _keepScene = std::make_unique<Scene>(EngineKey{}, KeepSceneName, _nextSceneHandle++);
}

World::~World() {
    // Shutdown ran already; free what is left, objects before the scenes they point to.
    _objects.clear();
    _deadLastFrame.clear();
    _deadThisFrame.clear();
    _deadScenesThisFrame.clear();
    _deadScenesLastFrame.clear();
    // The clock is not a member of this world, so it is put back to the default fixed step.
    GetClock().Reset(EngineConfig{}.fixedDeltaTime);
}

World& World::Current() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        throw std::logic_error("No engine is running; construct an engine::Engine first");
    }
    return *engine->_world;
}

// ---- objects -------------------------------------------------------------------------------

Scene& World::DefaultSceneForNewObjects() {
    // While a scene builder runs, objects made without a scene go into the scene being built, even
    // in an additive load where another scene stays active.
    return _buildingScene != nullptr ? *_buildingScene : *_active;
}

// The new object starts as the last root of its scene. Throws logic_error during shutdown and
// invalid_argument for a scene that is retired or being emptied, since an object added there could
// miss the teardown.
GameObject& World::CreateGameObject(std::string name, Scene* scene) {
    if (_shuttingDown) {
        throw std::logic_error("Cannot create GameObject '" + name + "' while the engine shuts down");
    }
    Scene& target = scene != nullptr ? *scene : DefaultSceneForNewObjects();
    if (!target._loaded || target._unloading) {
        throw std::invalid_argument("Cannot create GameObject '" + name + "' in scene '" + target.GetName() +
                                    "', which is not loaded or is being unloaded");
    }
    auto owned = std::make_unique<GameObject>(EngineKey{}, std::move(name), target);
    GameObject& gameObject = *owned;
    // Keyed by address, so that destruction can get from a plain reference to the owning pointer.
    // The object itself does not move when the map grows.
    _objects.emplace(&gameObject, std::move(owned));
    target._roots.push_back(&gameObject);
    return gameObject;
}

// Takes ownership and may run Awake and OnEnable before it returns. The component is linked to its
// object and listed there first, so these callbacks find it in place.
void World::AttachComponent(GameObject& gameObject, std::unique_ptr<Component> component) {
    if (!gameObject.IsAlive() || gameObject._destroying) {
        throw std::logic_error("Cannot add a component to destroyed GameObject '" + gameObject.GetName() +
                               "'");
    }
    Component& added = *component;
    added._gameObject = &gameObject;
    gameObject._components.push_back(std::move(component));
    if (auto* renderer = dynamic_cast<Renderer*>(&added)) {
        _render->Register(*renderer);
    } else if (auto* camera = dynamic_cast<Camera*>(&added)) {
        _render->Register(*camera);
    }
    auto* behaviour = dynamic_cast<MonoBehaviour*>(&added);
    if (behaviour == nullptr) {
        return;
    }
    // Start comes in the frame after the one it was added in (between frames: the next one).
    behaviour->_addedInFrame = GetClock().CurrentFrame();
    // The order numbers are unique and rising. _enabledBehaviours is kept sorted by them and
    // Starts run in their order.
    behaviour->_addedOrder = _nextAddedOrder++;
    _behaviours.push_back(behaviour);
    // The enabled list grows with the list of all, not while a frame enables.
    if (_enabledBehaviours.capacity() < _behaviours.capacity())
        _enabledBehaviours.reserve(_behaviours.capacity());
    // During a batch the behaviour is parked instead of woken. The Refresh below then does
    // nothing, because a pending behaviour is not woken and one that is not awake is never wanted;
    // FlushPendingAwake makes up for it.
    if (_instantiateDepth > 0) {
        behaviour->_awakePending = true;
        _pendingAwake.push_back(behaviour);
    }
    Refresh(*behaviour);
}

// Brings a behaviour's callbacks in line with its present state. Calling it again without a change
// does nothing, so callers may refresh whole subtrees. A behaviour on an inactive object is not
// woken until the object first becomes active.
void World::Refresh(MonoBehaviour& behaviour) {
    if (!behaviour.IsAlive() || behaviour._destroyNotified) {
        return;
    }
    GameObject& gameObject = behaviour.GetGameObject();
    bool active = gameObject.ActiveInHierarchy() && !gameObject._destroying;
    if (active && !behaviour._awoken && !behaviour._awakePending) {
        // Set before the call, so a Refresh triggered from inside Awake cannot wake it a second
        // time.
        behaviour._awoken = true;
        CallSafely(&behaviour, [&] { behaviour.Awake(); });
        // Awake may have destroyed the behaviour or switched its object off, so both are read
        // again before enabling.
        if (!behaviour.IsAlive() || behaviour._destroyNotified) {
            return;
        }
        active = gameObject.ActiveInHierarchy() && !gameObject._destroying;
    }
    const bool wanted = active && behaviour._awoken && behaviour.IsEnabled();
    if (wanted && !behaviour._enableNotified) {
        // The flag and the enabled list change before OnEnable runs. If OnEnable disables the
        // behaviour, the nested Refresh sees it as enabled and sends the matching OnDisable.
        behaviour._enableNotified = true;
        NoteEnabled(behaviour);
        // Queued at most once: a behaviour switched off and on again before its Start keeps its
        // existing entry.
        if (!behaviour._started && !behaviour._startQueued) {
            behaviour._startQueued = true;
            _startQueue.push_back(&behaviour);
        }
        CallSafely(&behaviour, [&] { behaviour.OnEnable(); });
    } else if (!wanted && behaviour._enableNotified) {
        behaviour._enableNotified = false;
        NoteDisabled(behaviour);
        CallSafely(&behaviour, [&] { behaviour.OnDisable(); });
    }
}

// The list must hold parents before children, as AppendSubtree produces it. The first object's
// parent may lie outside the list, and its stored value is then taken as current.
void World::UpdateActiveInHierarchy(const std::vector<GameObject*>& subtree) {
    // Breadth first: each parent is up to date before its children read it.
    bool turnedOn = false;
    for (GameObject* object : subtree) {
        const Transform* parent = object->_transform->_parent;
        const bool active =
            object->_activeSelf && (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
        // One note covers the whole list; an empty list, or one where objects only went inactive,
        // gives none.
        turnedOn = turnedOn || (active && !object->_activeInHierarchy);
        object->_activeInHierarchy = active;
    }
    if (turnedOn) NoteActivation();
}

// The output list doubles as the queue: the loop also visits what it appends. A root A with
// children B and C, where B has child D, gives A, B, C, D. Indexing is needed because push_back
// may reallocate the list.
void World::AppendSubtree(GameObject& root, std::vector<GameObject*>& out) {
    const std::size_t first = out.size();
    out.push_back(&root);
    for (std::size_t i = first; i < out.size(); ++i) {
        for (Transform* child : out[i]->GetTransform()._children) {
            out.push_back(&child->GetGameObject());
        }
    }
}

std::vector<GameObject*> World::Subtree(GameObject& root) {
    std::vector<GameObject*> objects;
    AppendSubtree(root, objects);
    return objects;
}

// Disabled behaviours are included and dead ones left out; callers decide what state they need.
void World::AppendBehaviours(const GameObject& gameObject, std::vector<MonoBehaviour*>& out) {
    for (const auto& component : gameObject._components) {
        if (auto* behaviour = dynamic_cast<MonoBehaviour*>(component.get());
            behaviour != nullptr && behaviour->IsAlive()) {
            out.push_back(behaviour);
        }
    }
}

std::vector<MonoBehaviour*> World::BehavioursOf(const GameObject& gameObject) {
    std::vector<MonoBehaviour*> behaviours;
    AppendBehaviours(gameObject, behaviours);
    return behaviours;
}

// Changes the object's own flag, then works out the effective state of its subtree. Under an
// inactive parent the effective state stays off, so the refreshes find nothing to send.
void World::SetActive(GameObject& gameObject, bool active) {
    if (!gameObject.IsAlive() || gameObject._activeSelf == active) {
        return;
    }
    gameObject._activeSelf = active;
    // Pooled views toggle often: the walk borrows its lists rather than allocating them.
    auto objects = _objectScratch.Empty();
    AppendSubtree(gameObject, objects.Items());
    UpdateActiveInHierarchy(objects.Items());
    const auto eachBehaviour = [&](GameObject& object, const auto& action) {
        auto behaviours = _behaviourScratch.Empty();
        AppendBehaviours(object, behaviours.Items());
        for (MonoBehaviour* behaviour : behaviours) {
            action(*behaviour);
        }
    };
    // All OnEnable and OnDisable calls come before any routine is stopped. A callback may switch
    // objects again, so the next loop reads the activity anew.
    for (GameObject* object : objects) {
        eachBehaviour(*object, [&](MonoBehaviour& behaviour) { Refresh(behaviour); });
    }
    // Refresh leaves routines running when a behaviour is merely disabled; an inactive object is
    // what ends them here.
    for (GameObject* object : objects) {
        if (object->IsAlive() && !object->ActiveInHierarchy()) {
            eachBehaviour(*object, [&](MonoBehaviour& behaviour) { _routines.StopAll(behaviour); });
        }
    }
}

// Returns false when refused and true when the parent is set, including when it already was. The
// links, scene and pose are final before any callback runs.
bool World::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    GameObject& gameObject = child.GetGameObject();
    if (!child.IsAlive() || gameObject._destroying) {
        return false;
    }
    if (parent == child._parent) {
        return true;
    }
    if (parent != nullptr) {
        std::string reason;
        if (!parent->IsAlive() || parent->GetGameObject()._destroying) {
            // A parent from inside the child's own subtree would form a cycle, and walks such as
            // AppendSubtree would not end.
            reason = "the new parent is destroyed";
        } else if (parent->IsChildOf(child)) {
            reason = "the new parent is the object itself or one of its descendants";
        }
        if (!reason.empty()) {
            Console::LogError("Cannot set the parent of '" + gameObject.GetName() + "': " + reason);
            return false;
        }
    }
    // The world pose has to be read while the old parent is still linked; afterwards the same
    // calls would answer for the new one.
    const Vector3 position = child.GetPosition();
    const Quaternion rotation = child.GetRotation();
    const Vector3 scale = child.GetLossyScale();
    // The subtree's activity changes only when its root's does; then exactly the objects whose own chain
    // up to the root is active change, which are the active ones on the side that is active.
    const bool wasActive = gameObject.ActiveInHierarchy();
    const bool willBeActive =
        gameObject._activeSelf && (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
    auto objects = _objectScratch.Empty();
    // When the root's activity stays the same both lists stay empty, so the update and the
    // callback loop further down do nothing.
    if (wasActive != willBeActive) AppendSubtree(gameObject, objects.Items());
    auto changed = _objectScratch.Empty();
    // Going inactive, the affected objects are the ones active now, so they are gathered before
    // the flags change. Going active, they are known only after the update, hence the second
    // gathering below.
    if (wasActive && !willBeActive) {
        for (GameObject* object : objects) {
            if (object->ActiveInHierarchy()) changed.Items().push_back(object);
        }
    }

    if (child._parent != nullptr) {
        std::erase(child._parent->_children, &child);
    } else {
        RemoveRoot(gameObject);
    }
    child._parent = parent;
    child.Invalidate();
    UpdateActiveInHierarchy(objects.Items());  // the descendants' values hold while the root's does
    if (parent != nullptr) {
        parent->_children.push_back(&child);
        // An object lives in its parent's scene, so moving under a parent elsewhere takes the
        // whole subtree along.
        if (&parent->GetGameObject().GetScene() != &gameObject.GetScene()) {
            SetSceneOfSubtree(gameObject, parent->GetGameObject().GetScene());
        }
    } else {
        // A detached object becomes a root of the scene it is already in.
        gameObject._scene->_roots.push_back(&gameObject);
    }
    if (worldPositionStays) {
        // Scale is restored through its local value, so under a parent the saved world scale is
        // first converted with the parent's lossy scale.
        child.SetPosition(position);
        child.SetRotation(rotation);
        child.SetLocalScale(parent == nullptr ? scale
                                              : Vector3::InverseScale(scale, parent->GetLossyScale()));
    }

    if (!wasActive && willBeActive) {
        for (GameObject* object : objects) {
            if (object->ActiveInHierarchy()) changed.Items().push_back(object);
        }
    }
    // Callbacks come last because they may move or destroy objects themselves. The activity is
    // read again for each behaviour, as an earlier callback may have changed it.
    for (GameObject* object : changed) {
        auto behaviours = _behaviourScratch.Empty();
        AppendBehaviours(*object, behaviours.Items());
        for (MonoBehaviour* behaviour : behaviours) {
            Refresh(*behaviour);
            if (!object->ActiveInHierarchy()) {
                _routines.StopAll(*behaviour);
            }
        }
    }
    return true;
}

void World::RemoveRoot(GameObject& gameObject) {
    std::erase(gameObject._scene->_roots, &gameObject);
}

// The subtree is collected in full first and includes the root. Root lists are left alone, so
// callers move the root's entry themselves.
void World::SetSceneOfSubtree(GameObject& root, Scene& scene) {
    for (GameObject* object : Subtree(root)) {
        object->_scene = &scene;
    }
}

// Moves a root and its subtree into the keep scene, which a Single load does not empty. Children
// are refused, since they would still be destroyed together with their parent.
void World::DontDestroyOnLoad(GameObject& gameObject) {
    if (!gameObject.IsAlive() || gameObject._destroying) {
        return;
    }
    if (gameObject.GetTransform().GetParent() != nullptr) {
        Console::LogWarning("DontDestroyOnLoad only works for root GameObjects; '" + gameObject.GetName() +
                            "' has a parent");
        return;
    }
    // Moving it again would only change its place among the roots.
    if (gameObject._scene == _keepScene.get()) {
        return;
    }
    RemoveRoot(gameObject);
    _keepScene->_roots.push_back(&gameObject);
    SetSceneOfSubtree(gameObject, *_keepScene);
}

// Builds the clone under its parent before the recipe runs, so components are attached to an
// object already in its final place. A prefab without a recipe gives a bare object.
GameObject& World::Instantiate(const Prefab& prefab, Transform* parent) {
    if (parent != nullptr && (!parent->IsAlive() || parent->GetGameObject()._destroying)) {
        throw std::invalid_argument("Cannot instantiate '" + prefab.GetName() + "' under a destroyed parent");
    }
    Scene* scene = parent != nullptr ? &parent->GetGameObject().GetScene() : nullptr;
    const AwakeBatch batch(*this);
    GameObject& created = CreateGameObject(prefab.GetName() + "(Clone)", scene);
    try {
        if (parent != nullptr) {
            // False keeps the local values as they are, so the clone sits relative to its parent.
            SetParent(created.GetTransform(), parent, false);
        }
        if (prefab.GetRecipe()) {
            prefab.GetRecipe()(created);
        }
    } catch (...) {
        // A recipe that throws leaves no half-built clone. Behaviours still pending were never
        // woken, so they get no OnDisable or OnDestroy, and FlushPendingAwake skips them as dead.
        DestroyGameObjectNow(created);
        throw;
    }
    return created;
}

void World::FlushPendingAwake() {
    // Swapped with a borrowed buffer, so both keep their capacity. A wake may instantiate and flush again.
    auto lease = _behaviourScratch.Empty();
    std::vector<MonoBehaviour*>& pending = lease.Items();
    pending.swap(_pendingAwake);
    for (MonoBehaviour* behaviour : pending) {
        if (behaviour->IsAlive()) {
            // The mark is cleared one behaviour at a time. An Awake that activates objects
            // therefore cannot wake a later entry ahead of its turn.
            behaviour->_awakePending = false;
            Refresh(*behaviour);
        }
    }
}

// ---- destruction ---------------------------------------------------------------------------

bool World::RefuseIfTransform(const Object& object) {
    // Returns true when the destruction was refused and logged. An object cannot do without its
    // Transform, which holds its place in the hierarchy.
    if (dynamic_cast<const Transform*>(&object) == nullptr) {
        return false;
    }
    Console::LogError("Cannot destroy the Transform of '" + object.GetName() +
                      "'; destroy the GameObject instead");
    return true;
}

// Only queues the object, which stays alive and keeps getting callbacks until ProcessDestroys
// reaches it near the end of the frame.
void World::Destroy(Object& object) {
    if (!object.IsAlive() || RefuseIfTransform(object)) {
        return;
    }
    // Game objects are queued once. A component may be queued twice; the second entry finds it
    // dead and does nothing.
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        if (gameObject->_destroyQueued || gameObject->_destroying) {
            return;
        }
        gameObject->_destroyQueued = true;
    }
    // The plain pointer stays readable until its round: an object killed in the meantime is still
    // held by the dead lists.
    _pendingDestroy.push_back(&object);
}

void World::DestroyImmediate(Object& object) {
    if (!object.IsAlive()) {
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectNow(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*component);
    }
}

// Marks the object dead without freeing it, so IsAlive can still be asked until the dead lists let
// go of it.
void World::Kill(Object& object) {
    object._anchor->alive = false;
}

// Takes the behaviour out of the routine, behaviour, enabled and start lists. These hold plain
// pointers, so this must happen before the memory is freed. A second call finds nothing left to
// remove.
void World::Unregister(MonoBehaviour& behaviour) {
    _routines.StopAll(behaviour);
    std::erase(_behaviours, &behaviour);
    if (behaviour._enableNotified) NoteDisabled(behaviour);
    if (behaviour._startQueued) {
        behaviour._startQueued = false;
        std::erase(_startQueue, &behaviour);
    }
}

// Destroys a whole subtree: mark, notify, unlink, kill, then hand ownership to the dead list. With
// callbacks false the steps are the same, but OnDisable and OnDestroy are not called.
void World::DestroyGameObjectNow(GameObject& gameObject, bool callbacks) {
    if (!gameObject.IsAlive() || gameObject._destroying) {
        return;
    }
    const auto objects = Subtree(gameObject);
    // Marked before any callback, so that code run below cannot add components to these objects,
    // reparent them or destroy them a second time.
    for (GameObject* object : objects) {
        object->_destroying = true;
    }
    std::vector<MonoBehaviour*> behaviours;
    for (GameObject* object : objects) {
        for (MonoBehaviour* behaviour : BehavioursOf(*object)) {
            // One whose own destruction is already under way has been notified and must not hear
            // OnDestroy twice.
            if (!behaviour->_destroyNotified) {
                behaviours.push_back(behaviour);
            }
        }
    }
    NotifyDestroying(behaviours, callbacks);

    // Unlinked after the callbacks, which therefore still see the hierarchy whole.
    Transform& transform = gameObject.GetTransform();
    if (transform._parent != nullptr) {
        std::erase(transform._parent->_children, &transform);
        transform._parent = nullptr;
    } else {
        RemoveRoot(gameObject);
    }
    // The list has parents first, so walking it backwards kills children before their parents.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject& object = **it;
        for (const auto& component : object._components) {
            if (auto* behaviour = dynamic_cast<MonoBehaviour*>(component.get())) {
                Unregister(*behaviour);
            }
            Kill(*component);
        }
        Kill(object);
        object._transform->_parent = nullptr;
        object._transform->_children.clear();
        const auto owned = _objects.find(&object);
        if (owned != _objects.end()) {
            // Ownership moves rather than ends here: callers further up the stack may still hold
            // references to these objects.
            _deadThisFrame.push_back(std::move(owned->second));
            _objects.erase(owned);
        }
    }
}

void World::NotifyDestroying(const std::vector<MonoBehaviour*>& behaviours, bool callbacks) {
    // Mark all first: callbacks below must not wake, enable or start routines on any of them.
    for (MonoBehaviour* behaviour : behaviours) {
        behaviour->_destroyNotified = true;
        _routines.StopAll(*behaviour);
    }
    // Every OnDisable in the group comes before the first OnDestroy. The flag is cleared ahead of
    // the call, so nothing can send a second OnDisable.
    for (MonoBehaviour* behaviour : behaviours) {
        const bool wasEnabled = std::exchange(behaviour->_enableNotified, false);
        if (wasEnabled) NoteDisabled(*behaviour);
        if (wasEnabled && callbacks) {
            CallSafely(behaviour, [&] { behaviour->OnDisable(); });
        }
    }
    for (MonoBehaviour* behaviour : behaviours) {
        // A behaviour that was never woken gets no OnDestroy.
        if (behaviour->_awoken && callbacks) {
            CallSafely(behaviour, [&] { behaviour->OnDestroy(); });
        }
    }
}

// Removes a single component from a living object. Transforms are refused, and a behaviour already
// being destroyed, for instance when this is called from its own OnDisable, is left to the call in
// progress.
void World::DestroyComponentNow(Component& component) {
    if (!component.IsAlive() || RefuseIfTransform(component)) {
        return;
    }
    if (auto* behaviour = dynamic_cast<MonoBehaviour*>(&component)) {
        if (behaviour->_destroyNotified) {
            return;
        }
        NotifyDestroying({behaviour}, true);
        Unregister(*behaviour);
    }
    Kill(component);
    auto& components = component.GetGameObject()._components;
    // Looked up only now, because the callbacks above may have added or removed components and
    // shifted positions.
    const auto it = std::find_if(components.begin(), components.end(),
                                 [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        // Its object pointer is kept, so a dead component can still name the object it was on.
        _deadThisFrame.push_back(std::move(*it));
        components.erase(it);
    }
}

// Suppose 70 objects where each OnDestroy queues the next one: a round handles one, so 64 go this
// frame and 6 the next.
void World::ProcessDestroys() {
    for (int round = 0; round < MaxDestroyRounds && !_pendingDestroy.empty(); ++round) {
        // Swapped, not moved, so both lists keep their capacity; destroys queued meanwhile go to the
        // next round.
        _destroyBatch.clear();
        _destroyBatch.swap(_pendingDestroy);
        for (Object* object : _destroyBatch) {
            DestroyImmediate(*object);
        }
    }
}

// ---- routines ------------------------------------------------------------------------------

Coroutine World::StartCoroutine(MonoBehaviour& owner, Routine routine) {
    // An inactive owner is refused with a logged error and an empty handle, in keeping with
    // SetActive, which ends the routines of objects it switches off.
    if (!owner.IsAlive() || owner._destroyNotified || !owner.GetGameObject().ActiveInHierarchy()) {
        Console::GetLogHandler().LogFormat(LogType::Error, &owner,
                                           "Coroutine couldn't be started because the GameObject '" +
                                               owner.GetName() + "' is inactive or destroyed");
        return Coroutine{};
    }
    // The first step runs inside Start, so the routine may already be over when the caller gets
    // the handle.
    return Coroutine(_routines.Start(owner, std::move(routine)));
}

void World::StopCoroutine(const MonoBehaviour& owner, const Coroutine& coroutine) {
    // A coroutine started on another behaviour is left running, and an empty handle is ignored.
    if (coroutine._task != nullptr && coroutine._task->owner == &owner) {
        _routines.Stop(*coroutine._task);
    }
}

void World::StopAllCoroutines(const MonoBehaviour& owner) {
    _routines.StopAll(owner);
}

// ---- scenes --------------------------------------------------------------------------------

Scene& World::NewScene(const std::string& name) {
    // Does not check the name. LoadNow relies on that when it reloads a scene, as the old one is
    // still listed at that moment.
    _scenes.push_back(std::make_unique<Scene>(EngineKey{}, name, _nextSceneHandle++));
    return *_scenes.back();
}

Scene& World::CreateScene(const std::string& name) {
    if (_shuttingDown) {
        throw std::logic_error("Cannot create scene '" + name + "' while the engine shuts down");
    }
    if (FindScene(name) != nullptr) {
        throw std::invalid_argument("A scene named '" + name + "' is already loaded");
    }
    return NewScene(name);
}

// Nothing is loaded until the end of the frame; checking the name here lets the caller learn of a
// mistake at once. LoadNow looks the builder up again when the load runs.
bool World::QueueLoad(const std::string& name, LoadSceneMode mode) {
    if (!FindSceneBuilder(name)) {
        Console::LogError("Scene '" + name + "' cannot be loaded: no scene is registered under that name");
        return false;
    }
    _sceneOps.push_back({true, name, mode, nullptr});
    return true;
}

bool World::QueueUnload(const std::string& name) {
    if (FindScene(name) == nullptr) {
        Console::LogError("Scene '" + name + "' cannot be unloaded: it is not loaded");
        return false;
    }
    // This counts the scenes loaded now, not those already queued to go. With two scenes,
    // unloading both can be queued, and UnloadNow then refuses the second.
    if (_scenes.size() == 1) {
        Console::LogError("Scene '" + name + "' cannot be unloaded: it is the only loaded scene");
        return false;
    }
    _sceneOps.push_back({false, name, LoadSceneMode::Single, nullptr});
    return true;
}

std::shared_ptr<SceneOperation> World::QueueLoadAsync(const std::string& name, LoadSceneMode mode) {
    if (!QueueLoad(name, mode)) return nullptr;
    // The operation is attached to the entry QueueLoad has just put at the back. A refused request
    // returns null instead of an operation.
    _sceneOps.back().operation = std::make_shared<SceneOperation>();
    return _sceneOps.back().operation;
}

std::shared_ptr<SceneOperation> World::QueueUnloadAsync(const std::string& name) {
    if (!QueueUnload(name)) return nullptr;
    _sceneOps.back().operation = std::make_shared<SceneOperation>();
    return _sceneOps.back().operation;
}

// Moves the source's objects to the end of the destination's roots and retires the empty source.
// The objects live on, so none of them gets a destruction callback.
bool World::MergeScenes(Scene& source, Scene& destination) {
    if (&source == &destination || !source._loaded || !destination._loaded || &source == _keepScene.get() ||
        &destination == _keepScene.get()) {
        Console::LogError("Scene '" + source.GetName() + "' cannot be merged into '" + destination.GetName() +
                          "': both must be loaded and different");
        return false;
    }
    // Copied so the source can be emptied before its objects are handed over; no object is then
    // listed as a root of both.
    const auto roots = source._roots;
    source._roots.clear();
    for (GameObject* root : roots) {
        SetSceneOfSubtree(*root, destination);
        destination._roots.push_back(root);
    }
    // Retired before the events, so listeners no longer find the source among the loaded scenes.
    // The reference passed to them stays valid through the dead scene list.
    RetireScene(source);
    if (_active == &source) {
        _active = &destination;
        SceneManager::activeSceneChanged.Invoke(source, destination);
    }
    SceneManager::sceneUnloaded.Invoke(source);
    return true;
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene._loaded || &scene == _keepScene.get()) {
        Console::LogError("Scene '" + scene.GetName() + "' cannot be made active: it is not loaded");
        return false;
    }
    // Choosing the scene that is already active succeeds without an event.
    if (&scene != _active) {
        Scene& previous = *_active;
        _active = &scene;
        SceneManager::activeSceneChanged.Invoke(previous, scene);
    }
    return true;
}

Scene& World::SceneAt(std::size_t index) const {
    if (index >= _scenes.size()) {
        throw std::out_of_range("Scene index " + std::to_string(index) + " is out of range (" +
                                std::to_string(_scenes.size()) + " scenes loaded)");
    }
    return *_scenes[index];
}

// If several loaded scenes share a name, as additive loads allow, the first one loaded is
// returned.
Scene* World::FindScene(const std::string& name) const {
    for (const auto& scene : _scenes) {
        if (scene->GetName() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

// From here on CreateGameObject refuses this scene, but callbacks can still detach objects into
// its roots. With roots A and B, where B has child C, A's OnDestroy may detach C: the first round
// destroys A and B, the second C.
void World::DestroyAllIn(Scene& scene) {
    scene._unloading = true;
    for (int round = 0; round < MaxDestroyRounds && !scene._roots.empty(); ++round) {
        const auto roots = scene._roots;
        for (GameObject* root : roots) {
            DestroyGameObjectNow(*root);
        }
    }
    if (!scene._roots.empty()) {
        Console::LogError("Objects kept moving into scene '" + scene.GetName() +
                          "' while it was unloaded; they are destroyed without callbacks");
        // With callbacks off, the hooks that kept moving objects in are no longer called.
        const auto roots = scene._roots;
        for (GameObject* root : roots) {
            DestroyGameObjectNow(*root, false);
        }
    }
}

// Takes the scene off the loaded list but keeps it in memory for a while, because event arguments
// and dead objects still refer to it.
void World::RetireScene(Scene& scene) {
    scene._loaded = false;
    const auto it =
        std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != _scenes.end()) {
        _deadScenesThisFrame.push_back(std::move(*it));
        _scenes.erase(it);
    }
}

// Empties the old scenes first, then lists the new one, retires the old, builds, and announces.
// The events come as sceneUnloaded, activeSceneChanged and sceneLoaded; an additive load sends
// only the last.
void World::LoadNow(const SceneOp& op) {
    const auto builder = FindSceneBuilder(op.name);
    if (!builder) {
        Console::LogError("Scene '" + op.name + "' cannot be loaded: no scene is registered under that name");
        return;
    }
    std::vector<Scene*> unloaded;
    if (op.mode == LoadSceneMode::Single) {
        // Listed before the new scene exists, so the new one cannot end up among those being
        // unloaded.
        for (const auto& scene : _scenes) {
            unloaded.push_back(scene.get());
        }
        for (Scene* scene : unloaded) {
            DestroyAllIn(*scene);
        }
    }
    Scene& previous = *_active;
    // Created and made active before the old scenes are retired, so _active does not point at a
    // retired scene when listeners run.
    Scene& scene = NewScene(op.name);
    if (op.mode == LoadSceneMode::Single) {
        _active = &scene;
    }
    for (Scene* old : unloaded) {
        RetireScene(*old);
    }
    // A separate loop, so that the first listener already finds all the old scenes gone.
    for (Scene* old : unloaded) {
        SceneManager::sceneUnloaded.Invoke(*old);
    }

    {
        const AwakeBatch batch(*this);
        Scene* const outerBuilding = _buildingScene;
        _buildingScene = &scene;
        // A builder that throws does not undo the load: the scene stays with whatever was built
        // and is still announced.
        CallSafely(nullptr, [&] { (*builder)(scene); });
        _buildingScene = outerBuilding;
    }

    if (op.mode == LoadSceneMode::Single) {
        SceneManager::activeSceneChanged.Invoke(previous, scene);
    }
    SceneManager::sceneLoaded.Invoke(scene, op.mode);
}

void World::UnloadNow(const std::string& name) {
    Scene* scene = FindScene(name);
    // Checked again because operations that ran earlier in the same batch may have removed the
    // scene or left it as the last one.
    if (scene == nullptr || _scenes.size() == 1) {
        Console::LogError("Scene '" + name +
                          "' cannot be unloaded: it is not loaded or is the only loaded scene");
        return;
    }
    DestroyAllIn(*scene);
    RetireScene(*scene);
    if (_active == scene) {
        // The first remaining scene takes over. It exists, since unloading the only scene was
        // refused above.
        _active = _scenes.front().get();
        SceneManager::activeSceneChanged.Invoke(*scene, *_active);
    }
    SceneManager::sceneUnloaded.Invoke(*scene);
}

void World::ProcessSceneOps() {
    std::vector<SceneOp> ops;
    // Taken out first, so operations queued by builders or listeners wait for the next frame and
    // loads that request loads cannot go on endlessly within one.
    ops.swap(_sceneOps);
    for (const SceneOp& op : ops) {
        if (op.load) {
            LoadNow(op);
        } else {
            UnloadNow(op.name);
        }
        // Done means handled, not successful: it is also set when the load or unload was refused.
        if (op.operation) op.operation->_done = true;
    }
}

// ---- frame ---------------------------------------------------------------------------------

// Walks the behaviours enabled as the pass starts, in the order they were added; each is called if it is
// still alive, enabled and started when reached. The walk reads the enabled list itself and, after a call
// that changed it, finds its place again by added order, so one enabled meanwhile further down that order
// is reached and one disabled is passed over: the pass calls what a walk over every behaviour present at its
// start would call.
template <class Hook>
void World::RunPass(Hook hook) {
    // Behaviours added during the pass get this number or a higher one, which keeps them out of
    // it.
    const std::uint64_t addedBefore = _nextAddedOrder;
    const auto placeOf = [&](std::uint64_t order) {
        return static_cast<std::size_t>(
            std::lower_bound(_enabledBehaviours.begin(), _enabledBehaviours.end(), order, AddedBefore) -
            _enabledBehaviours.begin());
    };
    std::uint64_t seen = _enabledChanges;
    std::size_t at = 0;
    std::size_t end = _enabledBehaviours.size();  // all of them were added before the pass
    while (at < end) {
        MonoBehaviour* behaviour = _enabledBehaviours[at++];
        // Behaviours still waiting for their Start are passed over; RunStarts deals with them.
        if (!behaviour->IsAlive() || !behaviour->_started) continue;
        const std::uint64_t order = behaviour->_addedOrder;
        CallSafely(behaviour, [&] { hook(*behaviour); });
        // Say orders 2, 5 and 9 are enabled and the call to 2 disables itself. The list becomes 5,
        // 9 and the old index 1 would skip 5; the first order not below 3 is at index 0, so 5
        // comes next.
        if (seen != _enabledChanges) {
            // The call enabled or disabled some: the walk goes on after this one's place in the new list.
            seen = _enabledChanges;
            at = placeOf(order + 1);
            // If the pass began at order 10 and a new behaviour 10 was enabled, the end lands just
            // before it.
            end = placeOf(addedBefore);
        }
    }
}

bool World::AddedBefore(const MonoBehaviour* behaviour, std::uint64_t order) {
    return behaviour->_addedOrder < order;
}

// Inserts at the sorted place, which RunPass needs for its binary searches. The change counter
// moves only on a real change, so passes do not search again for nothing.
void World::NoteEnabled(MonoBehaviour& behaviour) {
    const auto at = std::lower_bound(_enabledBehaviours.begin(), _enabledBehaviours.end(),
                                     behaviour._addedOrder, AddedBefore);
    if (at == _enabledBehaviours.end() || *at != &behaviour) {
        _enabledBehaviours.insert(at, &behaviour);
        ++_enabledChanges;
    }
}

// Order numbers are unique, so the position found either holds this very behaviour or the
// behaviour is not listed.
void World::NoteDisabled(MonoBehaviour& behaviour) {
    const auto at = std::lower_bound(_enabledBehaviours.begin(), _enabledBehaviours.end(),
                                     behaviour._addedOrder, AddedBefore);
    if (at != _enabledBehaviours.end() && *at == &behaviour) {
        _enabledBehaviours.erase(at);
        ++_enabledChanges;
    }
}

// A behaviour added in frame 5 is due from frame 6 on. Each round takes those due, starts them,
// then cleans the queue.
void World::RunStarts() {
    const std::int64_t frame = GetClock().frameCount;
    // A Start may enable others: they start in the same call when due.
    while (!_startQueue.empty()) {
        auto due = _behaviourScratch.Empty();
        for (MonoBehaviour* behaviour : _startQueue) {
            if (behaviour->_enableNotified && behaviour->_addedInFrame < frame)
                due.Items().push_back(behaviour);
        }
        // What is left was added this frame or is disabled. It stays queued, and returning here
        // keeps the loop from spinning on it.
        if (due.Items().empty()) return;
        // Start runs in the order of adding, whatever order the behaviours were enabled in.
        std::sort(due.Items().begin(), due.Items().end(), [](const MonoBehaviour* a, const MonoBehaviour* b) {
            return a->_addedOrder < b->_addedOrder;
        });
        for (MonoBehaviour* behaviour : due) {
            // An earlier Start in this round may have destroyed or disabled this one. Started is
            // set before the call, so a Start that throws is not repeated.
            if (behaviour->IsAlive() && behaviour->_enableNotified && !behaviour->_started) {
                behaviour->_started = true;
                CallSafely(behaviour, [&] { behaviour->Start(); });
            }
        }
        // Those disabled before their Start go back on the list when enabled again.
        std::erase_if(_startQueue, [](MonoBehaviour* behaviour) {
            const bool waiting = !behaviour->_started && behaviour->_enableNotified;
            // The mark has to go together with the entry, or Refresh would take the behaviour for
            // queued and not add it again.
            if (!waiting) behaviour->_startQueued = false;
            return !waiting;
        });
    }
}

// Turns the frame's scaled time into whole fixed steps and carries the rest over. With a step of
// 0.02, a frame of 0.05 runs two steps and leaves 0.01.
void World::RunFixedSteps() {
    Clock& clock = GetClock();
    _fixedAccumulator += clock.deltaTime;
    int steps = 0;
    while (_fixedAccumulator + FixedStepSlack >= clock.fixedDeltaTime) {
        if (steps == _maximumFixedStepsPerFrame) {
            // Too far behind: drop the excess rather than spiral.
            _fixedAccumulator = std::fmod(_fixedAccumulator, static_cast<double>(clock.fixedDeltaTime));
            break;
        }
        // Read once per step: callbacks may change the clock's value, while the time taken from
        // the accumulator and the time added to fixedTime must match.
        const double step = clock.fixedDeltaTime;
        _fixedAccumulator -= step;
        clock.inFixedTimeStep = true;
        RunPass([](MonoBehaviour& b) { b.FixedUpdate(); });
        // Physics runs after every FixedUpdate, and routines waiting for the fixed update resume
        // after physics, so they see its results.
        RunFixedStepHooks();
        _routines.Run(RoutineScheduler::Point::AfterFixedUpdate);
        clock.inFixedTimeStep = false;
        clock.fixedTime += step;
        ++steps;
    }
    // The slack can let a step run slightly early: 0.01999995 passes for 0.02 and leaves about
    // -0.00000005, which is dropped here.
    _fixedAccumulator = std::max(_fixedAccumulator, 0.0);
}

// Runs one frame in a fixed order that callbacks rely on. Throws logic_error when called from
// inside a frame or during shutdown, before any state is touched.
void World::Step(float realDeltaSeconds) {
    if (_inStep) {
        throw std::logic_error("Engine::Step was called from inside a frame");
    }
    if (_shuttingDown) {
        throw std::logic_error("Engine::Step was called while the engine shuts down");
    }
    Clock& clock = GetClock();
    _inStep = true;
    clock.inFrame = true;
    // Clears the flags on every way out; otherwise an exception would make all later calls fail as
    // nested.
    struct StepGuard {
        bool& flag;
        Clock& clock;
        ~StepGuard() {
            flag = false;
            clock.inFrame = false;
            clock.inFixedTimeStep = false;
        }
    } guard{_inStep, clock};

    // Negative, infinite and NaN input counts as zero: the frame still runs, but no time passes.
    const float dt = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
    clock.unscaledDeltaTime = dt;
    // With dt 0.02 and a time scale of 0.5, time moves by 0.01 while unscaledTime and realtime
    // move by 0.02.
    clock.deltaTime = dt * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += dt;
    clock.realtime.store(clock.realtime.load() + dt);

    HandleEvents();
    // The checks below keep the frame's usual empty steps out of calls.
    if (!_startQueue.empty()) RunStarts();
    RunFixedSteps();
    // A fixed step may have enabled behaviours added in earlier frames; starting them here lets
    // them take part in this frame's Update.
    if (!_startQueue.empty()) RunStarts();
    CallSafely(nullptr, [&] { _backend->InputDevices().Poll(_events); });
    if (_ui) {
        CallSafely(nullptr, [&] { _ui->ProcessEvents(_events); });
    }
    RunPass([](MonoBehaviour& b) { b.Update(); });
    // Routines resume once every Update has run and before LateUpdate, so LateUpdate sees what
    // they changed.
    _routines.Run(RoutineScheduler::Point::AfterUpdate);
    if (_animation) {
        CallSafely(nullptr, [&] { _animation->Update(clock.deltaTime); });
    }
    RunPass([](MonoBehaviour& b) { b.LateUpdate(); });
    CallSafely(nullptr, [&] { _backend->AudioOutput().Tick(clock.unscaledDeltaTime); });
    if (gizmosEnabled) {
        RunPass([](MonoBehaviour& b) { b.OnDrawGizmos(); });
    }
    if (_ui) {
        CallSafely(nullptr, [&] { _ui->Layout(); });
    }
    CallSafely(nullptr, [&] { _render->RenderFrameNow(clock.deltaTime, clock.frameCount, _ui.get()); });
    _routines.Run(RoutineScheduler::Point::EndOfFrame);
    // Destruction comes after rendering and before scene work, so objects destroyed this frame
    // were still drawn and are gone before a scene is swapped.
    if (!_pendingDestroy.empty()) ProcessDestroys();
    if (!_sceneOps.empty()) ProcessSceneOps();
    // Raised last, so whatever was added during destruction or scene loading still belongs to this
    // frame and gets its Start in the next.
    ++clock.frameCount;

    // Last frame's dead are freed; this frame's wait one frame more.
    const auto age = [](auto& lastFrame, auto& thisFrame) {
        if (lastFrame.empty() && thisFrame.empty()) return;
        lastFrame.clear();
        lastFrame.swap(thisFrame);
    };
    // Objects go before the scenes they point to. An object killed in frame 8 moves to the
    // last-frame list as 8 ends and is freed as 9 ends.
    age(_deadLastFrame, _deadThisFrame);
    age(_deadScenesLastFrame, _deadScenesThisFrame);
}

void World::RunFixedStepHooks() {
    if (_physics) {
        // Guarded separately, so collision callbacks are still dispatched when the simulation
        // throws.
        CallSafely(nullptr, [&] { _physics->Simulate(GetClock().fixedDeltaTime); });
        CallSafely(nullptr, [&] { _physics->DispatchCollisionCallbacks(); });
    }
}

// The events stay in _events after this returns, because input polling and the UI read the same
// list later in the frame.
void World::HandleEvents() {
    _events.clear();
    CallSafely(nullptr, [&] { _backend->PollEvents(_events); });
    for (const PlatformEvent& event : _events) {
        switch (event.type) {
            case PlatformEvent::Type::Quit:
                // Only raises a flag; the current frame runs to its end.
                quitRequested = true;
                break;
            case PlatformEvent::Type::Pause:
                SendApplicationPause(true);
                break;
            case PlatformEvent::Type::Resume:
                SendApplicationPause(false);
                break;
            default:
                break;
        }
    }
}

// Lists the living objects, inactive ones included, scene by scene with the keep scene last.
std::vector<GameObject*> World::AllGameObjects() const {
    std::vector<GameObject*> all;
    auto add = [&](const Scene& scene) {
        for (GameObject* root : scene._roots) {
            if (!root->IsAlive()) {
                continue;
            }
            // Depth-first, children in sibling order.
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* object = stack.back();
                stack.pop_back();
                all.push_back(object);
                const auto& children = object->GetTransform()._children;
                // Pushed in reverse so the first child is popped first: A with children B and C,
                // where B has child D, gives A, B, D, C.
                for (auto it = children.rbegin(); it != children.rend(); ++it) {
                    if ((*it)->IsAlive()) {
                        stack.push_back(&(*it)->GetGameObject());
                    }
                }
            }
        }
    };
    for (const auto& scene : _scenes) {
        add(*scene);
    }
    add(*_keepScene);
    return all;
}

// Roots are counted among the roots of their scene. An object missing from the list, such as a
// dead one, yields the list's length.
int World::GetSiblingIndex(const Transform& transform) const {
    if (const Transform* parent = transform._parent) {
        const auto it = std::find(parent->_children.begin(), parent->_children.end(), &transform);
        return static_cast<int>(it - parent->_children.begin());
    }
    const auto& roots = transform.GetGameObject().GetScene()._roots;
    const auto it = std::find(roots.begin(), roots.end(), &transform.GetGameObject());
    return static_cast<int>(it - roots.begin());
}

// The index counts places after the item has been taken out: moving A to 1 in [A, B, C] gives [B,
// A, C]. Negative values go to the front, values that are too large to the end.
void World::SetSiblingIndex(Transform& transform, int index) {
    auto move = [index](auto& list, auto* item) {
        const auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) {
            return;
        }
        list.erase(it);
        const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (Transform* parent = transform._parent) {
        move(parent->_children, &transform);
    } else {
        move(transform.GetGameObject()._scene->_roots, &transform.GetGameObject());
    }
}

void World::SendApplicationPause(bool paused) {
    for (MonoBehaviour* behaviour : BehavioursSnapshot()) {
        // Disabled behaviours are told as well, as long as they are awake and on an active object.
        // Each is checked when reached, since an earlier callback may have destroyed it.
        if (behaviour->IsAlive() && behaviour->_awoken && behaviour->GetGameObject().ActiveInHierarchy()) {
            CallSafely(behaviour, [&] { behaviour->OnApplicationPause(paused); });
        }
    }
}

// Sends the quit callbacks, then destroys everything. The order matters: quit handlers run while
// the world is whole and may still create objects.
void World::Shutdown() {
    for (MonoBehaviour* behaviour : BehavioursSnapshot()) {
        if (behaviour->IsAlive() && behaviour->_awoken && behaviour->GetGameObject().ActiveInHierarchy()) {
            CallSafely(behaviour, [&] { behaviour->OnApplicationQuit(); });
        }
    }
    // From here on, creating objects or scenes and stepping all throw, so teardown callbacks
    // cannot refill the world.
    _shuttingDown = true;
    // Queued work is dropped, since every object and scene it could refer to is torn down below.
    _pendingDestroy.clear();
    _sceneOps.clear();
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) {
        scenes.push_back(scene.get());
    }
    // The keep scene goes last, so its objects are still there while the other scenes run their
    // destruction callbacks.
    scenes.push_back(_keepScene.get());
    for (Scene* scene : scenes) {
        DestroyAllIn(*scene);
    }
    _routines.Clear();
    _behaviours.clear();
    _enabledBehaviours.clear();
    // Makes a pass that is still on the stack search for its place again; it then finds an empty
    // list and ends.
    ++_enabledChanges;
    _startQueue.clear();
    PlayerPrefs::Shutdown();
    // These events are not part of this world, so listeners left on them would also hear the
    // scenes of a later one.
    SceneManager::activeSceneChanged.Clear();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
}

}  // namespace engine::detail
