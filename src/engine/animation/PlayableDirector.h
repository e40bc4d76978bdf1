#pragma once
// A timeline player: a duration, activation tracks (a GameObject active between a start and an
// end time) and curve tracks (a curve evaluated at the timeline's time into a setter). Play,
// Pause, Stop, the time and JumpToEnd; `stopped` is raised when playback ends (reaching the
// end, Stop or JumpToEnd). The game activates and deactivates the director's own GameObject
// around playback. Advanced by AnimationSystem::Update like the animators.

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"

namespace engine {

class GameObject;

enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector final : public Behaviour {
public:
    explicit PlayableDirector(AnimationSystem* system = AnimationSystem::Default());
    ~PlayableDirector() override;

    double Duration() const { return _duration; }
    void SetDuration(double seconds) { _duration = seconds > 0.0 ? seconds : 0.0; }
    double Time() const { return _time; }
    // Moves the playhead (clamped to [0, duration]) and evaluates the tracks there.
    void SetTime(double seconds);
    PlayState State() const { return _state; }
    bool IsPlaying() const { return _state == PlayState::Playing; }

    void Play();
    void Pause();
    // Ends playback at the current time; raises `stopped` when it was playing or paused.
    void Stop();
    // Evaluates the end and stops.
    void JumpToEnd();
    void Evaluate();

    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    void AddActivationTrack(GameObject& target, double start, double end);
    void AddCurveTrack(AnimationCurve curve, std::function<void(float)> setter);

    // Advances a playing timeline by `deltaTime`; at the duration it evaluates the end and stops.
    void Update(float deltaTime);

    Event<PlayableDirector&> stopped;

private:
    friend class AnimationSystem;
    struct ActivationTrack {
        ObjectRef<GameObject> target;
        double start;
        double end;
    };
    struct CurveTrack {
        AnimationCurve curve;
        std::function<void(float)> setter;
    };

    AnimationSystem* _system;
    double _duration = 0.0;
    double _time = 0.0;
    PlayState _state = PlayState::Stopped;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    std::vector<ActivationTrack> _activations;
    std::vector<CurveTrack> _curves;
};

}  // namespace engine
