#pragma once
// Base of scripted components. Override the hooks you need; the engine calls them:
//   Awake        once, when the GameObject is first active in the hierarchy (at AddComponent
//                when it already is; after the recipe for Instantiate)
//   OnEnable     each time it becomes active and enabled (right after Awake the first time)
//   Start        once, before its first Update, in the frame after it was added
//   FixedUpdate  per fixed step; Update, LateUpdate, OnDrawGizmos per frame (gizmos only when
//                the engine draws them); all only while active and enabled and after Start
//   OnDisable    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when destroyed, if Awake ran
//   OnApplicationQuit, OnApplicationPause(bool)
// An exception thrown by a hook is logged to the Console and the frame goes on.

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Coroutine.h"
#include "engine/Routine.h"
#include "engine/WaitInstructions.h"

namespace engine {

class MonoBehaviour : public Behaviour {
public:
    // Runs the routine's first step now, then schedules it by the values it yields. On an
    // inactive or destroyed object nothing runs: an error is logged and a done handle returned.
    Coroutine StartCoroutine(Routine routine);
    // Ends the routine (its frame is destroyed) if it runs on this component.
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

protected:
    MonoBehaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDrawGizmos() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class detail::World;
    void OnEnabledChanged() final;

    // Lifecycle bookkeeping, owned by the engine.
    bool _awoken = false;
    bool _awakePending = false;    // added while a prefab recipe runs
    bool _enableNotified = false;  // OnEnable called without a matching OnDisable yet
    bool _started = false;
    bool _destroyNotified = false;
    bool _startQueued = false;  // in the world's list of those waiting for Start
    std::int64_t _addedInFrame = -1;
    std::uint64_t _addedOrder = 0;  // Starts run in the order behaviours were added
};

}  // namespace engine
