#pragma once
// The frame loop. One Engine per process at a time: constructing it makes it current (with an
// empty scene "Untitled" active); destroying it calls OnApplicationQuit on every component,
// destroys every object, saves unsaved preferences and clears it.
//
// Step(dt) runs one frame:
//   1. Start of components added before this frame (before any of their other callbacks)
//   2. fixed steps for the scaled time accumulated so far (at most maximumFixedStepsPerFrame;
//      the excess is dropped): FixedUpdate, then routines waiting for the fixed update
//   3. Start of components enabled since step 1; Update
//   4. routines (frame, seconds, predicate and routine waits)
//   5. LateUpdate; OnDrawGizmos when enabled
//   6. routines waiting for the end of the frame
//   7. deferred destroys; pending scene loads and unloads with their events
//   8. frame count + 1; memory of objects destroyed in the previous frame is freed
// Objects and components added or destroyed during any pass are handled safely: new ones are
// first called in the next pass of their kind (Start: next frame).

#include <memory>

namespace engine {

namespace detail {
class World;
}

struct EngineConfig {
    float fixedDeltaTime = 0.02f;
    int maximumFixedStepsPerFrame = 8;
};

class Engine {
public:
    // Throws std::logic_error when another engine is current and std::invalid_argument for a
    // fixed step not above 0 or a step cap below 1.
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // nullptr when no engine exists.
    static Engine* Current();

    // One frame with `realDeltaSeconds` of real time (negative or NaN counts as 0). Throws
    // std::logic_error when called from inside a frame.
    void Step(float realDeltaSeconds);
    // Steps with the real clock, pacing frames to targetFps (no pacing when <= 0), until
    // Application::Quit() is called.
    void RunRealtime(int targetFps);
    void SendApplicationPause(bool paused);

    void SetGizmosEnabled(bool enabled);
    bool GizmosEnabled() const;
    void RequestQuit();
    bool QuitRequested() const;

private:
    friend class detail::World;
    std::unique_ptr<detail::World> _world;
};

}  // namespace engine
