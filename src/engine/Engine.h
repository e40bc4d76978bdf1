#pragma once
// The frame loop. One Engine per process at a time: constructing it makes it current (with an
// empty scene "Untitled" active); destroying it calls OnApplicationQuit on every component,
// destroys every object, saves unsaved preferences and clears it.
//
// Step(dt) runs one frame:
//   1. platform events polled (quit, resize, pause/resume handled here)
//   2. Start of components added before this frame (before any of their other callbacks)
//   3. fixed steps for the scaled time accumulated so far (at most maximumFixedStepsPerFrame;
//      the excess is dropped): FixedUpdate, physics step, collision callbacks, then routines
//      waiting for the fixed update
//   4. Start of components enabled since step 2; input devices polled; UI events; Update
//   5. routines (frame, seconds, predicate and routine waits); animators
//   6. LateUpdate; audio output; OnDrawGizmos when enabled
//   7. UI layout; rendering (cameras by depth) and present
//   8. routines waiting for the end of the frame
//   9. deferred destroys; pending scene loads and unloads with their events
//  10. frame count + 1; memory of objects destroyed in the previous frame is freed
// Objects and components added or destroyed during any pass are handled safely: new ones are
// first called in the next pass of their kind (Start: next frame).

#include <memory>
#include <span>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Platform.h"

namespace engine {

namespace detail {
class World;
}

struct EngineConfig {
    EngineConfig(float fixedStep = 0.02f, int maxFixedSteps = 8)
        : fixedDeltaTime(fixedStep), maximumFixedStepsPerFrame(maxFixedSteps) {}

    float fixedDeltaTime;
    int maximumFixedStepsPerFrame;
    // nullptr: a HeadlessBackend with the real clock.
    std::unique_ptr<IPlatformBackend> backend;
    // Optional frame slots; nullptr leaves the slot empty.
    std::unique_ptr<IPhysicsStep> physics;
    std::unique_ptr<IAnimationSystem> animation;
    std::unique_ptr<IUiSystem> ui;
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
    // Steps with the backend's clock, pacing frames to targetFps (no pacing when <= 0; a target
    // set with Screen::SetTargetFrameRate wins), until Application::Quit() is called.
    void RunRealtime(int targetFps);

    IPlatformBackend& Backend();
    // The UI slot; nullptr when none is plugged in.
    IUiSystem* Ui();
    // The platform events polled at the start of the current (or latest) frame.
    std::span<const PlatformEvent> FrameEvents() const;
    void SendApplicationPause(bool paused);

    void SetGizmosEnabled(bool enabled);
    bool GizmosEnabled() const;
    void RequestQuit();
    bool QuitRequested() const;

    // State that lives as long as this engine (registries of scene components): one T per engine,
    // default-constructed on first use, destroyed after every object when the engine ends.
    template <class T>
    T& Local();

private:
    friend class detail::World;
    struct LocalBase {
        virtual ~LocalBase() = default;
    };
    template <class T>
    struct LocalHolder final : LocalBase {
        T value;
    };
    struct LocalSlot {
        std::type_index type;
        std::unique_ptr<LocalBase> holder;
    };
    std::unique_ptr<detail::World> _world;
    std::vector<LocalSlot> _locals;
};

template <class T>
T& Engine::Local() {
    for (LocalSlot& slot : _locals) {
        if (slot.type == std::type_index(typeid(T))) {
            return static_cast<LocalHolder<T>&>(*slot.holder).value;
        }
    }
    auto holder = std::make_unique<LocalHolder<T>>();
    T& result = holder->value;
    _locals.push_back({std::type_index(typeid(T)), std::move(holder)});
    return result;
}

}  // namespace engine
