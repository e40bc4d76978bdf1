#pragma once
// Animation data: clips (curves on named targets, events) and controllers (parameters, states,
// transitions with conditions and cross-fades), read from JSON. A controller is shared by the
// animators that use it; adding an event to one of its clips reaches all of them.
//
// Controller JSON:
//   {"parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 0}],
//    "clips": [{"name": "Opening", "length": 0.5, "loop": false,
//               "curves": [{"path": "Panel", "property": "localPosition.y", "keys": [[0, 0], [0.5, 2, 0,
//               0]]}], "events": [{"time": 0.5, "function": "AE_SequenceOver", "int": 0, "float": 0,
//               "string": ""}]}],
//    "defaultState": "Closed",
//    "states": [{"name": "Closed", "clip": "Closed", "speed": 1, "speedParameter": "Speed",
//                "transitions": [{"to": "Opening", "duration": 0.1, "exitTime": 0.9,
//                                 "conditions": [{"parameter": "Open", "mode": "If"}]}]}],
//    "anyState": [transitions], "ik": {"lookAt": "Head", "leftHand": "Arm/L", "rightHand": "Arm/R"}}
// Parameter types Bool, Int, Float, Trigger; condition modes If, IfNot (bools and triggers),
// Greater, Less (numbers), Equals, NotEqual (ints). Keys are [time, value, inTangent, outTangent]
// (tangents default to 0). A state's "speedParameter" names a Float parameter its speed is multiplied by
// each update (a value below 0 counts as 0). In place of "clip" a state may play a 1D blend:
//   "blend": {"parameter": "Speed", "motions": [{"clip": "Hover", "threshold": 0}, {"clip": "Dash",
//   "threshold": 1}]}
// mixes the two motions whose thresholds (ascending) bracket the Float parameter's value; its length,
// events and exit times are those of its first motion. A curve's path names a transform below the animator
// ("" is the animator's own); its property is "localPosition.x|y|z", "localEulerAngles.x|y|z",
// "localScale.x|y|z", or any other name bound on the animator (material values, fields).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationCurve.h"

namespace engine {

// FNV-1a of the name; the ids that parameters, states and events are looked up by.
int AnimatorHash(std::string_view name);

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimationCurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;

    const std::vector<AnimationEvent>& Events() const { return _events; }
    // Kept sorted by time; an event at `length` fires when playback reaches the end.
    void AddEvent(AnimationEvent event);

private:
    std::vector<AnimationEvent> _events;
};

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 / 1
};

struct AnimatorCondition {
    int parameter = 0;  // index into the parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int destination = 0;            // state index
    float duration = 0.0f;          // cross-fade seconds
    std::optional<float> exitTime;  // normalized time of the source state
    std::vector<AnimatorCondition> conditions;
};

struct BlendMotion {
    int clip = 0;  // index into the clips
    float threshold = 0.0f;
};

// The two motions a 1D blend mixes at `value` and the weight of the second: below the first threshold
// (or for NaN) all the first, above the last all the last, between two neighbours by where `value` lies
// between their thresholds. Where thresholds are equal the later motion takes over at that value.
struct BlendWeights {
    int lower = 0;  // indexes into the motions
    int upper = 0;
    float upperWeight = 0.0f;
};
BlendWeights Blend1D(const std::vector<BlendMotion>& motions, float value);

struct AnimatorState {
    std::string name;
    int hash = 0;
    int clip = -1;  // index into the clips; -1 for none. A blend state: its first motion's clip
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    int speedParameter = -1;           // index of the Float parameter the speed is multiplied by; -1 for none
    int blendParameter = -1;           // index of the Float parameter a blend state mixes by; -1 for none
    std::vector<BlendMotion> blend{};  // ascending thresholds; empty unless a blend state
};

class AnimatorController {
public:
    // Throws std::invalid_argument (naming the fault) for malformed data or unknown names.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document);
    // Reads the resource by path; logs and returns nullptr when missing or malformed.
    static std::shared_ptr<AnimatorController> Load(std::string_view resourcePath);

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = 0;
    std::string lookAtBone;
    std::string leftHandBone;
    std::string rightHandBone;

    int FindParameter(int hash) const;
    int FindState(int hash) const;
    AnimationClip* FindClip(std::string_view name);
};

}  // namespace engine
