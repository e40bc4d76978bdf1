/*
 * Keeps a clamped playhead and pushes its value into activation and curve tracks. Play, SetTime,
 * JumpToEnd and Update each move or keep the time and then call Evaluate. Update and JumpToEnd
 * finish through Stop, which raises the event, so listeners see the tracks already at their final
 * values.
 */
#include "engine/animation/PlayableDirector.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

PlayableDirector::PlayableDirector(AnimationSystem* system) : _system(system) {
    AnimationSystem::Register(_system, &AnimationSystem::_directors, this);
}

PlayableDirector::~PlayableDirector() {
    AnimationSystem::Unregister(_system, &AnimationSystem::_directors, this);
}

void PlayableDirector::SetTime(double seconds) {
    _time = std::clamp(seconds, 0.0, _duration);
    Evaluate();
}

void PlayableDirector::Play() {
    // Rewinds only from Stopped at the end; a timeline stopped at 2 of 5 seconds carries on from
    // 2.
    if (_state == PlayState::Stopped && _time >= _duration) {
        _time = 0.0;
    }
    _state = PlayState::Playing;
    Evaluate();
}

void PlayableDirector::Pause() {
    if (_state == PlayState::Playing) {
        _state = PlayState::Paused;
    }
}

void PlayableDirector::Stop() {
    if (_state == PlayState::Stopped) {
        return;
    }
    // Set before the event, so a listener that calls Stop again returns early.
    _state = PlayState::Stopped;
    stopped.Invoke(*this);
}

void PlayableDirector::JumpToEnd() {
    _time = _duration;
    Evaluate();
    Stop();
}

void PlayableDirector::Evaluate() {
    for (ActivationTrack& track : _activations) {
        if (GameObject* target = track.target.Get()) {
            // The end is exclusive: a track of 1 to 3 is inactive at 3.
            const bool active = _time >= track.start && _time < track.end;
            if (target->ActiveSelf() != active) {
                target->SetActive(active);
            }
        }
    }
    for (CurveTrack& track : _curves) {
        if (track.setter) {
            track.setter(track.curve.Evaluate(static_cast<float>(_time)));
        }
    }
}

void PlayableDirector::AddActivationTrack(GameObject& target, double start, double end) {
    _activations.push_back({&target, start, end});
}

void PlayableDirector::AddCurveTrack(AnimationCurve curve, std::function<void(float)> setter) {
    _curves.push_back({std::move(curve), std::move(setter)});
}

void PlayableDirector::Update(float deltaTime) {
    // The negated comparison also rejects a NaN step.
    if (_state != PlayState::Playing || !(deltaTime >= 0.0f)) {
        return;
    }
    _time = std::min(_duration, _time + static_cast<double>(deltaTime));
    Evaluate();
    if (_time >= _duration) {
        Stop();
    }
}

}  // namespace engine
