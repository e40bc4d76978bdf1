/*
 * Steps animators and directors once a frame and turns playing states into values on bones or
 * custom setters. Rebind gives each animated property a channel index, and the value and written
 * buffers are parallel to that channel list. Animator::Update advances state times, fires events,
 * finishes a fade or picks a transition, evaluates clips into the buffers, then applies them and
 * the IK on top. Handlers may call back into the animator at several points, so _generation is
 * raised on each state entry and controller swap, and running code compares it to notice that its
 * state was replaced.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/detail/CallSafely.h"

namespace engine {
namespace {

// Events exactly at a state's entry time are due: the window starts just before it.
constexpr double EntryEpsilon = 1e-6;
// A very long frame on a short loop fires each event at most this many times.
constexpr int MaxLoopsPerUpdate = 16;

// The kind numbers carry meaning by position: 0 to 2 are position, 3 to 5 Euler angles, 6 to 8
// scale, each in x, y, z order. The rest table in ChannelFor and the arithmetic in Apply depend on
// this layout, so all three must change together.
struct TransformProperty {
    std::string_view name;
    int kind;  // index of Animator's ChannelKind
};
constexpr TransformProperty TransformProperties[] = {
    {"localPosition.x", 0},    {"localPosition.y", 1},    {"localPosition.z", 2},
    {"localEulerAngles.x", 3}, {"localEulerAngles.y", 4}, {"localEulerAngles.z", 5},
    {"localScale.x", 6},       {"localScale.y", 7},       {"localScale.z", 8},
};

// Signed turn from one angle to the other, between -180 and 180. From 350 to 10, fmod leaves -340,
// and adding 360 gives 20, the short way round instead of almost a full turn back.
float ShortestDegrees(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

}  // namespace

// --- AnimationSystem ---

AnimationSystem::~AnimationSystem() {
    // Clears the back pointers, so animators and directors still listed here do not keep the
    // address of a destroyed system. Slots can be null, hence the checks.
    for (Animator* animator : _animators) {
        if (animator != nullptr) {
            animator->_system = nullptr;
        }
    }
    for (PlayableDirector* director : _directors) {
        if (director != nullptr) {
            director->_system = nullptr;
        }
    }
}

// Both loops go by index and read the size on each pass, so an entry appended by a handler does
// not break them and is reached in the same frame. Null slots are skipped and erased only after
// both loops, which keeps the indices steady while they run.
void AnimationSystem::Update(float deltaTime, float unscaledDeltaTime) {
    _updating = true;
    for (std::size_t i = 0; i < _animators.size(); ++i) {
        Animator* animator = _animators[i];
        if (animator != nullptr && animator->IsAlive() && animator->IsActiveAndEnabled()) {
            animator->Update(animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime
                                                                                        : deltaTime);
        }
    }
    for (std::size_t i = 0; i < _directors.size(); ++i) {
        PlayableDirector* director = _directors[i];
        if (director != nullptr && director->IsAlive() && director->IsActiveAndEnabled()) {
            director->Update(director->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime
                                                                                        : deltaTime);
        }
    }
    _updating = false;
    std::erase(_animators, nullptr);
    std::erase(_directors, nullptr);
}

// --- Animator ---

Animator::Animator(AnimationSystem* system) : _system(system) {
    AnimationSystem::Register(_system, &AnimationSystem::_animators, this);
}

Animator::~Animator() {
    AnimationSystem::Unregister(_system, &AnimationSystem::_animators, this);
}

// Drops parameters, playback and any fade before looking at the new controller, and lifts an
// earlier Stop. With null the animator then stays idle. Otherwise parameters are filled and
// channels bound before Enter, because Enter runs handlers that may already read or set
// parameters.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    ++_generation;  // an event handler may swap the controller mid-update
    _controller = std::move(controller);
    _parameters.clear();
    _current = {};
    _next = {};
    _stopped = false;
    if (!_controller) {
        _channels.clear();
        _curveChannels.clear();
        return;
    }
    for (const AnimatorParameter& parameter : _controller->parameters) {
        _parameters.push_back(parameter.defaultValue);
    }
    Rebind();
    // A controller without states (or with a default out of range) plays nothing.
    const int entry = _controller->defaultState;
    if (entry >= 0 && static_cast<std::size_t>(entry) < _controller->states.size()) Enter(entry, 0.0);
}

// Walks down one name at a time: "Arm/Hand" looks for a living child "Arm", then for "Hand" among
// that child's children. The first match in sibling order wins, and a missing step gives nullptr.
// An empty path is the animator's own transform.
Transform* Animator::FindBone(std::string_view path) const {
    Transform* bone = &GetTransform();
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        Transform* found = nullptr;
        for (std::size_t i = 0; i < bone->ChildCount() && found == nullptr; ++i) {
            Transform& child = bone->GetChild(i);
            if (child.IsAlive() && child.GetGameObject().GetName() == name) {
                found = &child;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        bone = found;
    }
    return bone;
}

// Finds or creates the channel for a path and property. Clips that animate the same property share
// one index, which is what lets Apply and Evaluate blend them slot by slot. Rebind adds custom
// bindings first, so the search finds them before the built-in transform properties are
// considered. A result of -1 means nothing was bound, and EvaluateClip skips that curve.
int Animator::ChannelFor(std::string_view path, std::string_view property) {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].path == path && _channels[i].property == property) {
            return static_cast<int>(i);
        }
    }
    Channel channel;
    channel.path = std::string(path);
    channel.property = std::string(property);
    for (const TransformProperty& p : TransformProperties) {
        if (p.name != property) {
            continue;
        }
        Transform* bone = FindBone(path);
        if (bone == nullptr) {
            Console::LogWarning("Animator on " + GetName() + ": no bone " + std::string(path) + " for " +
                                std::string(property));
            return -1;
        }
        channel.kind = static_cast<ChannelKind>(p.kind);
        channel.transform = bone;
        const Vector3 position = bone->GetLocalPosition();
        const Vector3 euler = bone->GetLocalEulerAngles();
        const Vector3 scale = bone->GetLocalScale();
        const float rest[] = {position.x, position.y, position.z, euler.x, euler.y,
                              euler.z,    scale.x,    scale.y,    scale.z};
        // The rest value is whatever the bone holds at the moment of binding. It stands in later
        // for the side of a blend that does not animate this channel.
        channel.rest = rest[p.kind];
        _channels.push_back(std::move(channel));
        return static_cast<int>(_channels.size() - 1);
    }
    Console::LogWarning("Animator on " + GetName() + ": nothing bound to " + std::string(path) + ":" +
                        std::string(property));
    return -1;
}

// Rebuilds the channel list from nothing. _curveChannels gets one entry per clip, in clip order,
// and each maps a curve's position to a channel index or -1. Changing the channel list in any
// other way would leave these maps and the buffers below out of step.
void Animator::Rebind() {
    _channels.clear();
    _curveChannels.clear();
    for (const CustomBinding& binding : _customBindings) {
        Channel channel;
        channel.path = binding.path;
        channel.property = binding.property;
        channel.setter = binding.setter;
        channel.rest = binding.rest;
        _channels.push_back(std::move(channel));
    }
    if (_controller) {
        for (const AnimationClip& clip : _controller->clips) {
            std::vector<int>& map = _curveChannels.emplace_back();
            for (const AnimationCurveBinding& curve : clip.curves) {
                map.push_back(ChannelFor(curve.path, curve.property));
            }
        }
        // The empty check matters because FindBone returns the animator's own transform for an
        // empty path, and here an empty name has to mean no bone.
        _lookAtBone = _controller->lookAtBone.empty() ? nullptr : FindBone(_controller->lookAtBone);
        _handBones[0] = _controller->leftHandBone.empty() ? nullptr : FindBone(_controller->leftHandBone);
        _handBones[1] = _controller->rightHandBone.empty() ? nullptr : FindBone(_controller->rightHandBone);
    }
    // All six buffers get one slot per channel. They are sized last, when ChannelFor can no longer
    // add channels.
    _currentValues.assign(_channels.size(), 0.0f);
    _nextValues.assign(_channels.size(), 0.0f);
    _currentWritten.assign(_channels.size(), 0);
    _nextWritten.assign(_channels.size(), 0);
    _blendValues.assign(_channels.size(), 0.0f);
    _blendWritten.assign(_channels.size(), 0);
}

void Animator::BindFloat(std::string_view path, std::string_view property, std::function<void(float)> setter,
                         float restValue) {
    // Binding the same path and property again replaces the setter and rest value instead of
    // adding a second entry. Either way a full Rebind follows, so clip curves that were unbound or
    // went to a bone now map to the custom channel.
    for (CustomBinding& binding : _customBindings) {
        if (binding.path == path && binding.property == property) {
            binding.setter = std::move(setter);
            binding.rest = restValue;
            Rebind();
            return;
        }
    }
    _customBindings.push_back({std::string(path), std::string(property), std::move(setter), restValue});
    Rebind();
}

// Gives 0 without a controller, for a negative state, and for a state that has no clip, so callers
// that divide by it must guard against 0.
float Animator::ClipLength(int state) const {
    if (!_controller || state < 0) {
        return 0.0f;
    }
    const int clip = _controller->states[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? 0.0f : _controller->clips[static_cast<std::size_t>(clip)].length;
}

// Makes a state current at the given time and cancels any running fade. Entering at 0 opens the
// event window at -0.000001, so an event at exactly 0 is later than the window's start and fires
// on the next Update.
void Animator::Enter(int state, double time) {
    ++_generation;
    _current = {state, time, time - EntryEpsilon};
    _next = {};
    _fadeElapsed = 0.0f;
    _fadeDuration = 0.0f;
    // Read before the handlers run, because one of them may replace the controller this state
    // belongs to.
    const int hash = _controller->states[static_cast<std::size_t>(state)].hash;
    for (std::size_t i = 0; i < _enterHandlers.size(); ++i) {
        // The copied pointer keeps the function alive while it runs, even if it removes itself
        // from the list.
        const auto handler = _enterHandlers[i].second;
        detail::CallSafely(this, [&] { (*handler)(hash); });
    }
}

double Animator::StateSpeed(int state) const {
    const AnimatorState& info = _controller->states[static_cast<std::size_t>(state)];
    double speed = static_cast<double>(info.speed);
    if (info.speedParameter >= 0) {
        const float factor = _parameters[static_cast<std::size_t>(info.speedParameter)];
        // A zero, negative or NaN parameter holds the state still, so a parameter cannot play it
        // backwards. Speed 2 with parameter 1.5 gives 3; with parameter -1 it gives 0.
        speed *= factor > 0.0f ? static_cast<double>(factor) : 0.0;
    }
    return speed;
}

void Animator::Update(float deltaTime) {
    // The negated comparison also turns away a NaN delta, which would otherwise stay in the
    // state's time for good.
    if (!_controller || _stopped || _current.state < 0 || !(deltaTime >= 0.0f)) {
        return;
    }
    const double step = static_cast<double>(deltaTime) * static_cast<double>(_speed);
    _current.time += step * StateSpeed(_current.state);
    if (_next.state >= 0) {
        _next.time += step * StateSpeed(_next.state);
        // The fade follows the animator's speed but not the state's. With a delta of 0.02,
        // animator speed 2 and state speed 0.5, the state moves 0.02 and the fade 0.04.
        _fadeElapsed += static_cast<float>(step);
    }

    const int generation = _generation;
    FireEvents(_current, _current.eventsFrom, _current.time);
    // A handler that called Play has already set a new event window through Enter. Writing the old
    // end time over it would lose the new state's first events, so the window moves on only while
    // the generation is unchanged.
    if (generation == _generation) {
        _current.eventsFrom = _current.time;
        if (_next.state >= 0) {
            FireEvents(_next, _next.eventsFrom, _next.time);
            if (generation == _generation) {
                _next.eventsFrom = _next.time;
            }
        }
    }
    if (!_controller || _current.state < 0) {
        return;  // a handler removed the controller
    }
    // The incoming state takes over with its time and event window intact. Its enter handlers are
    // not run here, as they ran when the fade began.
    if (_next.state >= 0 && _fadeElapsed >= _fadeDuration) {
        _current = _next;
        _next = {};
    }
    // No transition is tested during a fade, nor in a frame where an event handler entered a
    // state; that state gets at least one evaluation first.
    if (_next.state < 0 && generation == _generation) {
        TryTransitions();
    }

    // Clearing the flags is enough. Old numbers stay in the value buffers, but a slot is read only
    // where its flag is set.
    std::fill(_currentWritten.begin(), _currentWritten.end(), 0);
    std::fill(_nextWritten.begin(), _nextWritten.end(), 0);
    Evaluate(_current, _currentValues, _currentWritten);
    if (_next.state >= 0) {
        Evaluate(_next, _nextValues, _nextWritten);
    }
    Apply();
    // IK comes after Apply, because Apply writes the animated pose and would overwrite it. The
    // callback runs between the two, so targets and weights it sets take effect in this same
    // frame.
    if (onAnimatorIK) {
        detail::CallSafely(this, [&] { onAnimatorIK(*this); });
    }
    ApplyIK();
}

// All conditions must hold, and an empty list holds at once, so a transition without conditions
// depends on its exit time alone. Every parameter type is stored as a float, with bools and
// triggers as 0 or 1.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const float value = _parameters[static_cast<std::size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                holds = value == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = value == condition.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value != condition.threshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Called only for the transition that was chosen. A trigger that a rejected transition merely
// tested stays set and can still be used in a later frame.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        if (_controller->parameters[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger) {
            _parameters[static_cast<std::size_t>(condition.parameter)] = 0.0f;
        }
    }
}

// Any-state transitions are tried first and have no exit time test here; one leading back to the
// current state is skipped. Then the state's own list is tried in order. The first transition that
// passes wins, so list order is priority.
bool Animator::TryTransitions() {
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& transition : _controller->anyStateTransitions) {
        if (transition.destination != _current.state && ConditionsHold(transition)) {
            chosen = &transition;
            break;
        }
    }
    if (chosen == nullptr) {
        // The lower limit avoids dividing by zero for a state without a clip. The fraction is not
        // wrapped on loops: 1.5 seconds into a 1-second clip is 1.5, so an exit time of 0.75 stays
        // satisfied after the first pass.
        const float length = std::max(ClipLength(_current.state), 1e-6f);
        const double normalized = _current.time / static_cast<double>(length);
        for (const AnimatorTransition& transition :
             _controller->states[static_cast<std::size_t>(_current.state)].transitions) {
            if (transition.exitTime && normalized < static_cast<double>(*transition.exitTime)) {
                continue;
            }
            if (ConditionsHold(transition)) {
                chosen = &transition;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    // Cleared before Enter, so a trigger that an enter handler sets again survives for the next
    // transition.
    ConsumeTriggers(*chosen);
    if (chosen->duration <= 0.0f) {
        Enter(chosen->destination, 0.0);
        return true;
    }
    const Playing from = _current;
    // Copied because enter handlers may replace the controller that the chosen transition points
    // into.
    const float duration = chosen->duration;
    Enter(chosen->destination, 0.0);  // runs the enter hooks; the old state fades out below
    // Enter has made the destination current and reset the fade. The two are now swapped round, so
    // the old state stays current and keeps playing until the fade completes in Update.
    _next = _current;
    _current = from;
    _fadeElapsed = 0.0f;
    _fadeDuration = duration;
    return true;
}

// Fires the events in the window after from, up to and including to. Successive windows share an
// end point, and leaving out the start keeps an event there from firing twice. Events come from
// the state's own clip, also when the state blends several motions.
void Animator::FireEvents(const Playing& playing, double from, double to) {
    if (!(to > from)) {
        return;
    }
    const int clipIndex = _controller->states[static_cast<std::size_t>(playing.state)].clip;
    if (clipIndex < 0) {
        return;
    }
    const AnimationClip& clip = _controller->clips[static_cast<std::size_t>(clipIndex)];
    const double length = clip.length;
    const int generation = _generation;
    const auto fireWindow = [&](double offset, double lo, double hi) {
        // Index loop: a handler may add events to this clip.
        for (std::size_t i = 0; i < clip.Events().size(); ++i) {
            const double at = offset + static_cast<double>(clip.Events()[i].time);
            if (at > lo && at <= hi) {
                // Copied, since a handler that adds events can move the clip's list and leave a
                // reference dangling.
                const AnimationEvent event = clip.Events()[i];
                Dispatch(event);
                // A raised count can also mean a new controller, with the old one and this clip
                // released, so the loop leaves without reading the clip again.
                if (generation != _generation) {
                    return false;  // a handler moved the animator to another state
                }
            }
        }
        return true;
    };
    if (!clip.loop) {
        // The window is cut at the clip's end. For a 1-second clip, 0.9 to 1.3 becomes 0.9 to 1;
        // the next window starts past the end and fires nothing.
        fireWindow(0.0, from, std::min(to, length));
        return;
    }
    // An entry window starts just below 0, and without the max its floor would be cycle -1. For a
    // 1-second clip and a window from 0.9 to 2.1, cycles 0 to 2 are tried: an event at 0.5 is due
    // at 0.5, 1.5 and 2.5, and only 1.5 lies inside.
    const double firstCycle = std::floor(std::max(from, 0.0) / length);
    const double lastCycle = std::floor(to / length);
    for (double cycle = firstCycle; cycle <= lastCycle && cycle < firstCycle + MaxLoopsPerUpdate;
         cycle += 1.0) {
        // Each cycle owns (start, end]; an event at 0 belongs to the start of the first cycle only
        // through the entry window, and to later cycles as the end of the previous one.
        if (!fireWindow(cycle * length, from, to)) {
            return;
        }
    }
}

// Calls each handler registered under the event's name, compared by hash. A name without a handler
// is logged once per animator and then remembered, so a looping clip does not fill the console.
void Animator::Dispatch(const AnimationEvent& event) {
    const int hash = AnimatorHash(event.functionName);
    bool handled = false;
    for (std::size_t i = 0; i < _eventHandlers.size(); ++i) {
        if (_eventHandlers[i].hash != hash) {
            continue;
        }
        handled = true;
        // Holding the pointer lets a handler remove itself while it is running.
        const std::shared_ptr<EventHandler> handler = _eventHandlers[i].handler;
        detail::CallSafely(this, [&] { (*handler)(event); });
    }
    if (!handled &&
        std::find(_unhandledWarned.begin(), _unhandledWarned.end(), hash) == _unhandledWarned.end()) {
        _unhandledWarned.push_back(hash);
        Console::LogWarning("Animator on " + GetName() + ": no handler for animation event " +
                            event.functionName);
    }
}

void Animator::EvaluateClip(int clipIndex, double time, std::vector<float>& values,
                            std::vector<char>& written) const {
    // The maps date from the last Rebind. A clip added since then has no map and is skipped, and
    // the loop below does the same for added curves.
    if (clipIndex < 0 || static_cast<std::size_t>(clipIndex) >= _curveChannels.size()) {
        return;
    }
    const AnimationClip& clip = _controller->clips[static_cast<std::size_t>(clipIndex)];
    const double length = clip.length;
    double local = std::max(time, 0.0);
    // A looping clip wraps: time 2.5 on a 1-second clip samples 0.5, and exactly 2 samples the
    // start. Other clips hold their last pose.
    if (clip.loop) {
        local = std::fmod(local, length);
    } else {
        local = std::min(local, length);
    }
    const std::vector<int>& map = _curveChannels[static_cast<std::size_t>(clipIndex)];
    for (std::size_t i = 0; i < clip.curves.size() && i < map.size(); ++i) {
        if (map[i] >= 0) {
            values[static_cast<std::size_t>(map[i])] =
                clip.curves[i].curve.Evaluate(static_cast<float>(local));
            written[static_cast<std::size_t>(map[i])] = 1;
        }
    }
}

void Animator::Evaluate(const Playing& playing, std::vector<float>& values,
                        std::vector<char>& written) const {
    const AnimatorState& state = _controller->states[static_cast<std::size_t>(playing.state)];
    if (state.blend.empty()) {
        EvaluateClip(state.clip, playing.time, values, written);
        return;
    }
    // The motions keep step: each plays at the same fraction of its cycle as the first.
    const BlendWeights weights =
        Blend1D(state.blend, _parameters[static_cast<std::size_t>(state.blendParameter)]);
    // Playback time is measured in seconds of the state's own clip and rescaled for each motion.
    // At 0.25 in a 1-second clip, a 2-second motion is sampled at 0.5, a quarter of the way
    // through both.
    const auto motionTime = [&](int motion) {
        const int clip = state.blend[static_cast<std::size_t>(motion)].clip;
        return playing.time * static_cast<double>(_controller->clips[static_cast<std::size_t>(clip)].length) /
               static_cast<double>(_controller->clips[static_cast<std::size_t>(state.clip)].length);
    };
    EvaluateClip(state.blend[static_cast<std::size_t>(weights.lower)].clip, motionTime(weights.lower), values,
                 written);
    if (weights.upper == weights.lower || !(weights.upperWeight > 0.0f)) {
        return;
    }
    // This scratch buffer serves both the current and the next state, so flags left from an
    // earlier call must go first.
    std::fill(_blendWritten.begin(), _blendWritten.end(), 0);
    EvaluateClip(state.blend[static_cast<std::size_t>(weights.upper)].clip, motionTime(weights.upper),
                 _blendValues, _blendWritten);
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (written[i] == 0 && _blendWritten[i] == 0) {
            continue;
        }
        // A motion that does not animate the channel counts as the rest value. With 10 from the
        // lower motion, nothing from the upper, rest 0 and weight 0.25, the result is 7.5.
        const float from = written[i] != 0 ? values[i] : _channels[i].rest;
        const float to = _blendWritten[i] != 0 ? _blendValues[i] : _channels[i].rest;
        values[i] = from + (to - from) * weights.upperWeight;
        written[i] = 1;
    }
}

// Mixes the two states by fade weight and writes the result. From 2 to 6 at weight 0.25 gives 3.
// If only the incoming state drives the channel, the mix starts at rest, so rest 0 gives 1.5.
// Channels that neither state drives are left alone, which keeps values set by other code.
void Animator::Apply() {
    const float weight = TransitionWeight();
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        const bool inCurrent = _currentWritten[i] != 0;
        const bool inNext = _next.state >= 0 && _nextWritten[i] != 0;
        if (!inCurrent && !inNext) {
            continue;
        }
        Channel& channel = _channels[i];
        float value = inCurrent ? _currentValues[i] : channel.rest;
        if (_next.state >= 0) {
            value += ((inNext ? _nextValues[i] : channel.rest) - value) * weight;
        }
        if (channel.kind == ChannelKind::Custom) {
            if (channel.setter) {
                channel.setter(value);
            }
            continue;
        }
        Transform* bone = channel.transform.Get();
        if (bone == nullptr) {
            continue;
        }
        const int kind = static_cast<int>(channel.kind);
        // Kind 4, for example, falls in the Euler group and has remainder 1, so it is y. The whole
        // vector is read back and one axis replaced, which keeps the other two as they are.
        const int axis = kind % 3;
        Vector3 v = kind < 3   ? bone->GetLocalPosition()
                    : kind < 6 ? bone->GetLocalEulerAngles()
                               : bone->GetLocalScale();
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
        if (kind < 3) {
            bone->SetLocalPosition(v);
        } else if (kind < 6) {
            bone->SetLocalEulerAngles(v);
        } else {
            bone->SetLocalScale(v);
        }
    }
}

// Works in world space on the pose Apply has just written. The head turns about z until its x axis
// points at the target, in proportion to the weight; its world x and y angles become 0. Hands are
// moved straight toward their targets, without bending any parent bone.
void Animator::ApplyIK() {
    if (Transform* head = _lookAtBone.Get(); head != nullptr && _lookAtWeight > 0.0f) {
        const Vector3 to = _lookAtPosition - head->GetPosition();
        // A target at the head's own x and y gives no direction, so the head keeps its animated
        // rotation.
        if (to.x != 0.0f || to.y != 0.0f) {
            const float target = std::atan2(to.y, to.x) * 57.29578f;
            const float current = head->GetEulerAngles().z;
            // With the head at 350 degrees, the target at 10 and weight 0.5, the short turn is 20,
            // half of it is 10, and the head ends at 360, the same as 0.
            head->SetRotation(
                Quaternion::Euler(0.0f, 0.0f, current + ShortestDegrees(current, target) * _lookAtWeight));
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (Transform* hand = _handBones[i].Get(); hand != nullptr && _ikWeights[i] > 0.0f) {
            hand->SetPosition(Vector3::Lerp(hand->GetPosition(), _ikPositions[i], _ikWeights[i]));
        }
    }
}

// Share of the incoming state: 0.1 seconds into a 0.4-second fade gives 0.25. Without a fade it is
// 0, which also avoids dividing by a zero duration.
float Animator::TransitionWeight() const {
    if (_next.state < 0 || _fadeDuration <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
}

// The type must match as well as the id. A setter called for the wrong type or an unknown id
// therefore does nothing, and a getter returns 0 or false; no value is converted between types.
int Animator::ParameterIndex(int id, AnimatorParameterType type) const {
    if (!_controller) {
        return -1;
    }
    const int index = _controller->FindParameter(id);
    if (index < 0 || _controller->parameters[static_cast<std::size_t>(index)].type != type) {
        return -1;
    }
    return index;
}

void Animator::SetBool(int id, bool value) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Bool); i >= 0) {
        _parameters[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
    }
}
void Animator::SetInteger(int id, int value) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Int); i >= 0) {
        // Kept as a float, which holds integers exactly up to 16777216 in size.
        _parameters[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
}
void Animator::SetFloat(int id, float value) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Float); i >= 0) {
        _parameters[static_cast<std::size_t>(i)] = value;
    }
}
void Animator::SetTrigger(int id) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Trigger); i >= 0) {
        // Stays set until a chosen transition consumes it, ResetTrigger clears it or the
        // controller is replaced.
        _parameters[static_cast<std::size_t>(i)] = 1.0f;
    }
}
void Animator::ResetTrigger(int id) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Trigger); i >= 0) {
        _parameters[static_cast<std::size_t>(i)] = 0.0f;
    }
}
bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Bool);
    if (i < 0) {
        // Falls back to a trigger with this id, so a caller can ask whether one is still pending.
        i = ParameterIndex(id, AnimatorParameterType::Trigger);
    }
    return i >= 0 && _parameters[static_cast<std::size_t>(i)] != 0.0f;
}
int Animator::GetInteger(int id) const {
    const int i = ParameterIndex(id, AnimatorParameterType::Int);
    return i < 0 ? 0 : static_cast<int>(_parameters[static_cast<std::size_t>(i)]);
}
float Animator::GetFloat(int id) const {
    const int i = ParameterIndex(id, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : _parameters[static_cast<std::size_t>(i)];
}

// Jumps straight to a state, with no conditions tested and no fade; Enter drops a fade in
// progress. An unknown state is logged and current playback goes on. A start of 0.5 in a 2-second
// clip is 1 second, and events before that point do not fire.
void Animator::Play(int stateHash, float normalizedTime) {
    const int state = _controller ? _controller->FindState(stateHash) : -1;
    if (state < 0) {
        Console::LogError("Animator on " + GetName() + ": no state " + std::to_string(stateHash) +
                          " to play");
        return;
    }
    _stopped = false;
    Enter(state, static_cast<double>(normalizedTime) * static_cast<double>(ClipLength(state)));
}

void Animator::Stop() {
    // Update returns early from now on, so the bones keep their last pose. The state is kept too;
    // Play or SetController starts playback again.
    _stopped = true;
}

void Animator::SetSpeed(float speed) {
    // The negated test refuses NaN as well. Speed 0 is allowed and holds states and fades in place
    // while the pose is still applied each frame.
    if (!(speed >= 0.0f)) {
        Console::LogError("Animator speed must not be negative");
        return;
    }
    _speed = speed;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!_controller || _current.state < 0) {
        return {};
    }
    const AnimatorState& state = _controller->states[static_cast<std::size_t>(_current.state)];
    const float length = ClipLength(_current.state);
    // The normalized time keeps counting across loops: 2.5 means halfway through the third pass.
    return {state.hash, length > 0.0f ? static_cast<float>(_current.time / length) : 0.0f, length,
            state.speed};
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    // There is a next state only during a fade; at other times the caller gets a default value.
    if (!_controller || _next.state < 0) {
        return {};
    }
    const AnimatorState& state = _controller->states[static_cast<std::size_t>(_next.state)];
    const float length = ClipLength(_next.state);
    return {state.hash, length > 0.0f ? static_cast<float>(_next.time / length) : 0.0f, length, state.speed};
}

int Animator::AddEventHandler(std::string_view functionName, EventHandler handler) {
    // Event and state-entered handlers draw tokens from the same counter, but each remove method
    // searches only its own list.
    const int token = ++_lastToken;
    _eventHandlers.push_back(
        {token, AnimatorHash(functionName), std::make_shared<EventHandler>(std::move(handler))});
    return token;
}

void Animator::RemoveEventHandler(int token) {
    // A token that is not in the list removes nothing.
    std::erase_if(_eventHandlers, [token](const Handler& h) { return h.token == token; });
}

int Animator::AddStateEnteredHandler(std::function<void(int)> handler) {
    const int token = ++_lastToken;
    _enterHandlers.emplace_back(token, std::make_shared<std::function<void(int)>>(std::move(handler)));
    return token;
}

void Animator::RemoveStateEnteredHandler(int token) {
    std::erase_if(_enterHandlers, [token](const auto& h) { return h.first == token; });
}

void Animator::SetLookAtWeight(float weight) {
    _lookAtWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    // The goal's number picks the same slot as in _handBones, where 0 is the left hand and 1 the
    // right.
    _ikPositions[static_cast<std::size_t>(goal)] = position;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    // Kept within 0 and 1, so the Lerp in ApplyIK cannot carry the hand past its target.
    _ikWeights[static_cast<std::size_t>(goal)] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::IKPositionWeight(AvatarIKGoal goal) const {
    return _ikWeights[static_cast<std::size_t>(goal)];
}

}  // namespace engine
