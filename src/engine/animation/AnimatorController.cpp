/*
 * Turns a JSON document into an AnimatorController and supplies the lookups, event ordering and 1D
 * blend weights used with it. Load fetches the document and hands it to FromJson, which reads
 * parameters, then clips, then states, then transitions, because the later sections name entries
 * of the earlier ones. Those names become indices while parsing, found through AnimatorHash for
 * parameters and states and by plain name for clips, so the finished controller refers to its
 * parts by number. Any problem in the document throws std::invalid_argument out of FromJson; Load
 * logs it and returns null.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

// Marked noreturn so that parsers with a return value can end in a call to it. What it throws is
// not a json::exception, so it passes FromJson's catch block with its message unchanged.
[[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument(what);
}

AnimatorParameterType ParseParameterType(const std::string& text) {
    if (text == "Bool") {
        return AnimatorParameterType::Bool;
    }
    if (text == "Int") {
        return AnimatorParameterType::Int;
    }
    if (text == "Float") {
        return AnimatorParameterType::Float;
    }
    if (text == "Trigger") {
        return AnimatorParameterType::Trigger;
    }
    Fail("unknown parameter type " + text);
}

// The match is exact and case-sensitive; a name outside the table throws instead of falling back
// to some mode.
AnimatorConditionMode ParseMode(const std::string& text) {
    static constexpr std::pair<std::string_view, AnimatorConditionMode> modes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : modes) {
        if (name == text) {
            return mode;
        }
    }
    Fail("unknown condition mode " + text);
}

// Tangents left out stay 0: [0.5, 2] becomes time 0.5, value 2 with both tangents 0, and a third
// number sets the in tangent only. Keys are handed on in document order.
AnimationCurve ParseCurve(const json& keys) {
    std::vector<Keyframe> frames;
    for (const json& key : keys) {
        if (!key.is_array() || key.size() < 2 || key.size() > 4) {
            Fail("a key is [time, value, inTangent, outTangent]");
        }
        Keyframe frame{key[0].get<float>(), key[1].get<float>(), 0.0f, 0.0f};
        if (key.size() > 2) {
            frame.inTangent = key[2].get<float>();
        }
        if (key.size() > 3) {
            frame.outTangent = key[3].get<float>();
        }
        frames.push_back(frame);
    }
    return AnimationCurve(std::move(frames));
}

// The time and function name are required; json::at throws without them. The three payload values
// are optional.
AnimationEvent ParseEvent(const json& item) {
    AnimationEvent event;
    event.time = item.at("time").get<float>();
    event.functionName = item.at("function").get<std::string>();
    event.intParameter = item.value("int", 0);
    event.floatParameter = item.value("float", 0.0f);
    event.stringParameter = item.value("string", std::string{});
    return event;
}

}  // namespace

// 32-bit FNV-1a over the bytes of the name. The arithmetic is unsigned so that overflow wraps, and
// the result may be negative as an int, so the sign of a hash says nothing about whether it is
// valid.
int AnimatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Without the cast, bytes above 127 would sign-extend where char is signed, and the same
        // name would hash differently across platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Finds the two neighbouring motions around value and the share of the second. With thresholds 0,
// 2, 6 and value 3, the pair is motions 1 and 2 with weight (3 - 2) / (6 - 2) = 0.25. Thresholds
// must ascend, which FromJson enforces.
BlendWeights Blend1D(const std::vector<BlendMotion>& motions, float value) {
    // The negated comparison also catches NaN, which joins an empty list and values at or below
    // the first threshold in returning the default weights.
    if (motions.empty() || !(value > motions.front().threshold)) {
        return {};
    }
    for (std::size_t i = 0; i + 1 < motions.size(); ++i) {
        const float from = motions[i].threshold;
        const float to = motions[i + 1].threshold;
        // value >= from here, so to > value > from: never a zero span.
        if (value < to) {
            return {static_cast<int>(i), static_cast<int>(i + 1), (value - from) / (to - from)};
        }
    }
    // Reached at or above the last threshold, and for a single motion whose threshold is exceeded.
    // With thresholds 0, 1, 1 a value of 1 lands here, so equal thresholds make a hard switch. The
    // list can't be empty at this point, so the subtraction doesn't wrap.
    const int last = static_cast<int>(motions.size() - 1);
    return {last, last, 0.0f};
}

// Keeps the events sorted by time. upper_bound places a new event behind those of equal time, so
// events sharing a time stay in the order they were added.
void AnimationClip::AddEvent(AnimationEvent event) {
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

// Returns the index, or -1 if no parameter has the hash. FromJson uses the -1 both to detect
// unknown names and to prove a new one unique.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer refers to the controller's own clip, so changes through it affect the controller. If
// names repeat, the first clip wins, as it does when FromJson resolves a state's clip.
AnimationClip* AnimatorController::FindClip(std::string_view name) {
    for (AnimationClip& clip : clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

// Builds into a fresh controller, so a throw part way discards it and the caller never sees a
// half-filled one. Optional keys take a default only when absent; one present with an unusable
// type, such as a string for a length, throws.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& document) {
    auto controller = std::make_shared<AnimatorController>();
    try {
        for (const json& item : document.value("parameters", json::array())) {
            AnimatorParameter parameter;
            parameter.name = item.at("name").get<std::string>();
            parameter.hash = AnimatorHash(parameter.name);
            parameter.type = ParseParameterType(item.at("type").get<std::string>());
            // The two branches yield a temporary json, whose lifetime the reference extends to the
            // end of the loop body.
            const json& value = item.contains("default") ? item.at("default") : json(0);
            // Defaults are stored as floats whatever the parameter type: true becomes 1, an
            // integer 3 becomes 3.0.
            parameter.defaultValue =
                value.is_boolean() ? (value.get<bool>() ? 1.0f : 0.0f) : value.get<float>();
            // Compares hashes, not names, so two different names with colliding hashes are refused
            // as well; later lookups by hash could not tell them apart.
            if (controller->FindParameter(parameter.hash) >= 0) {
                Fail("duplicate parameter " + parameter.name);
            }
            controller->parameters.push_back(std::move(parameter));
        }
        for (const json& item : document.value("clips", json::array())) {
            AnimationClip clip;
            clip.name = item.at("name").get<std::string>();
            clip.length = item.value("length", 1.0f);
            clip.loop = item.value("loop", false);
            // Written as a negation so that NaN fails along with zero and negative lengths.
            if (!(clip.length > 0.0f)) {
                Fail("clip " + clip.name + " needs a length above 0");
            }
            for (const json& curve : item.value("curves", json::array())) {
                clip.curves.push_back({curve.value("path", std::string{}),
                                       curve.at("property").get<std::string>(),
                                       ParseCurve(curve.at("keys"))});
            }
            for (const json& event : item.value("events", json::array())) {
                clip.AddEvent(ParseEvent(event));
            }
            controller->clips.push_back(std::move(clip));
        }
        // The reference is kept because the transitions are read from the same array after all
        // states exist.
        const json& states = document.at("states");
        for (const json& item : states) {
            AnimatorState state;
            state.name = item.at("name").get<std::string>();
            state.hash = AnimatorHash(state.name);
            state.speed = item.value("speed", 1.0f);
            // The index of the Float parameter named by `value`; `use` says what the state does with it.
            const auto floatParameter = [&](const json& value, const std::string& use) {
                const std::string name = value.get<std::string>();
                const int index = controller->FindParameter(AnimatorHash(name));
                // The index test must come first, since -1 cast to size_t would read far outside
                // the array.
                if (index < 0 || controller->parameters[static_cast<std::size_t>(index)].type !=
                                     AnimatorParameterType::Float) {
                    Fail("state " + state.name + " " + use + " " + name + ", no Float parameter");
                }
                return index;
            };
            if (item.contains("speedParameter")) {
                state.speedParameter = floatParameter(item.at("speedParameter"), "takes its speed from");
            }
            // Clips are complete before any state is read, so the index returned here stays
            // correct.
            const auto clipIndex = [&](const std::string& clipName) {
                const auto it = std::find_if(controller->clips.begin(), controller->clips.end(),
                                             [&](const AnimationClip& c) { return c.name == clipName; });
                if (it == controller->clips.end()) {
                    Fail("state " + state.name + " names unknown clip " + clipName);
                }
                return static_cast<int>(it - controller->clips.begin());
            };
            if (item.contains("clip")) {
                state.clip = clipIndex(item.at("clip").get<std::string>());
            }
            if (item.contains("blend")) {
                const json& blend = item.at("blend");
                if (item.contains("clip")) {
                    Fail("state " + state.name + " plays both a clip and a blend");
                }
                state.blendParameter = floatParameter(blend.at("parameter"), "blends by");
                for (const json& motion : blend.at("motions")) {
                    const float threshold = motion.at("threshold").get<float>();
                    // Finiteness is tested separately because NaN would slip through the ordering
                    // comparison. Equal neighbours are accepted: 0, 1, 1 passes, 0, 2, 1 fails.
                    if (!std::isfinite(threshold) ||
                        (!state.blend.empty() && threshold < state.blend.back().threshold)) {
                        Fail("state " + state.name + " needs finite, ascending blend thresholds");
                    }
                    state.blend.push_back({clipIndex(motion.at("clip").get<std::string>()), threshold});
                }
                if (state.blend.empty()) {
                    Fail("state " + state.name + " blends no motion");
                }
                // A blend state also gets a plain clip, that of its lowest threshold, so code that
                // looks only at clip finds a valid index.
                state.clip = state.blend.front().clip;
            }
            // Must run before the push, or the state would find itself.
            if (controller->FindState(state.hash) >= 0) {
                Fail("duplicate state " + state.name);
            }
            controller->states.push_back(std::move(state));
        }
        if (controller->states.empty()) {
            Fail("a controller needs a state");
        }
        // Used only after every state has been added, so a transition may lead to a state listed
        // later, or back to its own.
        const auto parseTransition = [&](const json& item) {
            AnimatorTransition transition;
            const std::string to = item.at("to").get<std::string>();
            transition.destination = controller->FindState(AnimatorHash(to));
            if (transition.destination < 0) {
                Fail("transition to unknown state " + to);
            }
            // A negative duration counts as 0: -0.5 becomes 0.
            transition.duration = std::max(0.0f, item.value("duration", 0.0f));
            if (item.contains("exitTime")) {
                transition.exitTime = item.at("exitTime").get<float>();
            }
            for (const json& c : item.value("conditions", json::array())) {
                const std::string name = c.at("parameter").get<std::string>();
                const int parameter = controller->FindParameter(AnimatorHash(name));
                if (parameter < 0) {
                    Fail("condition on unknown parameter " + name);
                }
                transition.conditions.push_back(
                    {parameter, ParseMode(c.at("mode").get<std::string>()), c.value("threshold", 0.0f)});
            }
            return transition;
        };
        // The first pass added exactly one state per array item or threw, so index i means the
        // same state in the JSON and in the controller.
        for (std::size_t i = 0; i < states.size(); ++i) {
            for (const json& t : states[i].value("transitions", json::array())) {
                controller->states[i].transitions.push_back(parseTransition(t));
            }
        }
        for (const json& t : document.value("anyState", json::array())) {
            controller->anyStateTransitions.push_back(parseTransition(t));
        }
        // Without this key the member keeps its initial value; a name that is given must exist.
        if (document.contains("defaultState")) {
            const std::string name = document.at("defaultState").get<std::string>();
            controller->defaultState = controller->FindState(AnimatorHash(name));
            if (controller->defaultState < 0) {
                Fail("unknown default state " + name);
            }
        }
        if (document.contains("ik")) {
            const json& ik = document.at("ik");
            controller->lookAtBone = ik.value("lookAt", std::string{});
            controller->leftHandBone = ik.value("leftHand", std::string{});
            controller->rightHandBone = ik.value("rightHand", std::string{});
        }
    } catch (const json::exception& e) {
        // Rewraps the JSON library's own errors, such as a missing required key or a wrong type,
        // so callers need to catch only std::invalid_argument.
        Fail(std::string("malformed controller: ") + e.what());
    }
    return controller;
}

// Returns null after logging, both for a missing resource and for a document FromJson rejects, so
// callers must check the result.
std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    const auto document = Resources::LoadJson(resourcePath);
    if (!document) {
        Console::LogError("Animator controller " + std::string(resourcePath) + " not found");
        return nullptr;
    }
    try {
        return FromJson(*document);
    } catch (const std::invalid_argument& e) {
        Console::LogError("Animator controller " + std::string(resourcePath) + ": " + e.what());
        return nullptr;
    }
}

}  // namespace engine
