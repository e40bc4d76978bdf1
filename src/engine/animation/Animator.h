#pragma once
// Plays an AnimatorController on the transforms below its GameObject. The frame loop runs
// AnimationSystem::Update between Update and LateUpdate; each enabled animator registered there
// advances by the scaled frame time, or the unscaled one in UpdateMode::UnscaledTime, by its
// speed (0 pauses). A disabled animator keeps its state and parameters and goes on from there
// when enabled again.
//
// Per update: transitions are checked (any-state transitions first; a trigger that fires a
// transition is consumed), time advances, events between the previous and the new time are
// dispatched by function name through the handlers added with AddEventHandler, the clips are
// evaluated (a blend state mixes two clips by its parameter; cross-fades blend the two states' values by
// the fade weight), the IK handler runs
// and look-at and hand goals are applied. Targets are resolved when the controller is set or a
// binding is added, never per frame; nothing allocates in Update once the controller is bound.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class Animator;
class PlayableDirector;

enum class AnimatorUpdateMode { Normal, UnscaledTime };
enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };

// The animators and directors to advance each frame. Main thread.
class AnimationSystem {
public:
    AnimationSystem() = default;
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Frame entry: scaled and unscaled frame seconds (Time::DeltaTime, Time::UnscaledDeltaTime).
    void Update(float deltaTime, float unscaledDeltaTime);

    // The system the running engine's frame loop advances (AnimationSystemSlot sets it while it is
    // plugged in); animators and directors made without one join it. None without such an engine.
    static AnimationSystem* Default() { return s_default; }
    static void SetDefault(AnimationSystem* system) { s_default = system; }

private:
    static inline AnimationSystem* s_default = nullptr;
    friend class Animator;
    friend class PlayableDirector;
    template <class T>
    static void Register(AnimationSystem* system, std::vector<T*> AnimationSystem::*list, T* item) {
        if (system != nullptr) {
            (system->*list).push_back(item);
        }
    }
    // Leaves a hole while an update runs (its index loop must not shift); compacts otherwise.
    template <class T>
    static void Unregister(AnimationSystem* system, std::vector<T*> AnimationSystem::*list, T* item) {
        if (system == nullptr) {
            return;
        }
        for (T*& entry : system->*list) {
            if (entry == item) {
                entry = nullptr;
            }
        }
        if (!system->_updating) {
            std::erase(system->*list, nullptr);
        }
    }

    std::vector<Animator*> _animators;
    std::vector<PlayableDirector*> _directors;
    bool _updating = false;
};

struct AnimatorStateInfo {
    int nameHash = 0;
    float normalizedTime = 0.0f;  // unwrapped: 1.5 is half way through the second loop
    float length = 0.0f;          // seconds of the state's clip (0 without one)
    float speed = 1.0f;
};

class Animator final : public Behaviour {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    // `system` (may be null: then only direct Update calls advance it) must outlive the animator.
    explicit Animator(AnimationSystem* system = AnimationSystem::Default());
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Replaces the controller: parameters take their defaults, the default state starts from
    // its beginning and targets are resolved again. nullptr leaves the animator empty.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }

    // Advances by `deltaTime` seconds (before the speed factor).
    void Update(float deltaTime);
    // Resolves the curves' targets again (after bones were added or renamed).
    void Rebind();

    void SetBool(int id, bool value);
    void SetInteger(int id, int value);
    void SetFloat(int id, float value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    int GetInteger(int id) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    // Starts the state from normalizedTime (0: its start), ending any cross-fade; its enter
    // hooks run and its events from that time on fire. Unknown states log an error.
    void Play(int stateHash, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, float normalizedTime = 0.0f) {
        Play(StringToHash(stateName), normalizedTime);
    }
    // Holds the pose; Play starts it again.
    void Stop();
    bool IsStopped() const { return _stopped; }

    float Speed() const { return _speed; }
    // 0 pauses; negative values are refused.
    void SetSpeed(float speed);
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    AnimatorStateInfo GetCurrentStateInfo() const;
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return _next.state >= 0; }
    // Weight of the next state in the running cross-fade (0 without one).
    float TransitionWeight() const;
    // Length in seconds of the clip of the current state (0 without one).
    float CurrentClipLength() const { return GetCurrentStateInfo().length; }

    // Routes events of that function name; returns a token for RemoveEventHandler. An event
    // without a handler logs a warning once per name.
    int AddEventHandler(std::string_view functionName, EventHandler handler);
    void RemoveEventHandler(int token);
    // Runs each time a state is entered (by transition, Play or SetController), with its hash.
    int AddStateEnteredHandler(std::function<void(int stateHash)> handler);
    void RemoveStateEnteredHandler(int token);

    // Binds a non-transform property (material value, component field) of the transform at
    // `path` to a setter; curves naming it drive the setter. `restValue` is written when no
    // playing clip animates it.
    void BindFloat(std::string_view path, std::string_view property, std::function<void(float)> setter,
                   float restValue = 0.0f);

    // IK: the handler runs after the clips are applied each update; goals set there (or at any
    // time) are applied after it with their weights.
    std::function<void(Animator&)> onAnimatorIK;
    void SetLookAtPosition(Vector3 position) { _lookAtPosition = position; }
    void SetLookAtWeight(float weight);
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float LookAtWeight() const { return _lookAtWeight; }
    float IKPositionWeight(AvatarIKGoal goal) const;

private:
    friend class AnimationSystem;
    enum class ChannelKind : std::uint8_t {
        PositionX,
        PositionY,
        PositionZ,
        EulerX,
        EulerY,
        EulerZ,
        ScaleX,
        ScaleY,
        ScaleZ,
        Custom
    };
    struct Channel {
        std::string path;
        std::string property;
        ChannelKind kind = ChannelKind::Custom;
        ObjectRef<Transform> transform;
        std::function<void(float)> setter;
        float rest = 0.0f;
    };
    struct Playing {
        int state = -1;
        double time = 0.0;        // seconds into the state, unwrapped, speed applied
        double eventsFrom = 0.0;  // events after this time and up to `time` are still due
    };
    struct CustomBinding {
        std::string path;
        std::string property;
        std::function<void(float)> setter;
        float rest;
    };
    struct Handler {
        int token;
        int hash;
        std::shared_ptr<EventHandler> handler;  // shared: a handler may remove itself
    };

    int ChannelFor(std::string_view path, std::string_view property);
    Transform* FindBone(std::string_view path) const;
    void Enter(int state, double time);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void FireEvents(const Playing& playing, double from, double to);
    void Dispatch(const AnimationEvent& event);
    void Evaluate(const Playing& playing, std::vector<float>& values, std::vector<char>& written) const;
    void EvaluateClip(int clip, double time, std::vector<float>& values, std::vector<char>& written) const;
    void Apply();
    void ApplyIK();
    float ClipLength(int state) const;
    // The state's speed times its speed parameter's value (none below 0).
    double StateSpeed(int state) const;
    int ParameterIndex(int id, AnimatorParameterType type) const;

    AnimationSystem* _system;
    std::shared_ptr<AnimatorController> _controller;
    std::vector<float> _parameters;
    Playing _current;
    Playing _next;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _stopped = false;

    std::vector<Channel> _channels;
    // Per clip, per curve: the channel it drives.
    std::vector<std::vector<int>> _curveChannels;
    std::vector<float> _currentValues;
    std::vector<float> _nextValues;
    std::vector<char> _currentWritten;
    std::vector<char> _nextWritten;
    // The second motion of a blend, mixed into the state's values (sized with the channels).
    mutable std::vector<float> _blendValues;
    mutable std::vector<char> _blendWritten;

    std::vector<CustomBinding> _customBindings;
    std::vector<Handler> _eventHandlers;
    std::vector<std::pair<int, std::shared_ptr<std::function<void(int)>>>> _enterHandlers;
    int _generation = 0;  // bumped on every state entry, so event loops notice a jump
    std::vector<int> _unhandledWarned;
    int _lastToken = 0;

    ObjectRef<Transform> _lookAtBone;
    std::array<ObjectRef<Transform>, 2> _handBones;
    Vector3 _lookAtPosition{};
    float _lookAtWeight = 0.0f;
    std::array<Vector3, 2> _ikPositions{};
    std::array<float, 2> _ikWeights{};
};

}  // namespace engine
