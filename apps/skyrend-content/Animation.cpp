/*
 * Checks animator controllers written as JSON and packs those that pass for publishing.
 * BuildAnimatorControllers reads the sources of the "Animation" folder in sorted order and hands
 * each controller to CheckAnimatorController, which runs CheckBody and turns json exceptions into
 * ContentError. CheckBody follows the order of reference: parameters and clips are gathered first,
 * then the states that use them, then the transitions between states. The rig's bone paths travel
 * as a pointer, null for a controller that is not tied to the rig. The first failed check ends the
 * whole build with an exception.
 */
#include "Animation.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ContentError.h"
#include "Json.h"

namespace skyrend::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view ParameterTypes[] = {"Bool", "Int", "Float", "Trigger"};
// Used both for the curves of rig controllers in CheckBody and for IsTransformProperty, so a
// change here moves both.
constexpr std::string_view TransformProperties[] = {
    "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localScale.x",    "localScale.y",    "localScale.z"};

template <std::size_t N>
bool OneOf(const std::string_view (&names)[N], const std::string& name) {
    // The match is exact, including case: "bool" is not "Bool".
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The modes a condition may test a parameter of `type` by.
bool ModeFits(const std::string& mode, const std::string& type) {
    if (mode == "If" || mode == "IfNot") return type == "Bool" || type == "Trigger";
    if (mode == "Greater" || mode == "Less") return type == "Int" || type == "Float";
    if (mode == "Equals" || mode == "NotEqual") return type == "Int";
    // An absent mode arrives here as empty text and is refused like an unknown one. Float has no
    // equality test, so "Equals" on a Float parameter ends up false above.
    return false;
}

// Besides a missing key, this refuses an item that is no object, a value that is no string, and
// empty text. The tests run in that order because get_ref throws on a value that is not a string.
std::string Text(const json& item, const char* key, const std::string& where) {
    if (!item.is_object() || !item.contains(key) || !item.at(key).is_string() ||
        item.at(key).get_ref<const std::string&>().empty())
        throw ContentError(where + ": needs a name in \"" + key + "\"");
    return item.at(key).get<std::string>();
}

// Returns a reference into `item`, or to the static empty list when the key is absent, so nothing
// is copied and `item` must outlive the result. A key that is present but null is an error, not an
// empty list.
const json& ListOf(const json& item, const char* key, const std::string& where) {
    static const json none = json::array();
    if (!item.contains(key)) return none;
    if (!item.at(key).is_array()) throw ContentError(where + ": \"" + key + "\" is no list");
    return item.at(key);
}

void CheckKeys(const json& keys, float length, const std::string& where) {
    if (!keys.is_array() || keys.empty()) throw ContentError(where + ": needs keys");
    // Times below 0 are refused first, so starting from -1 lets the first key sit at 0.
    float previous = -1.0f;
    for (const json& key : keys) {
        // Two to four numbers: time and value are required, the tangents may be left off.
        if (!key.is_array() || key.size() < 2 || key.size() > 4 ||
            !std::all_of(key.begin(), key.end(), [](const json& n) { return n.is_number(); }))
            throw ContentError(where + ": a key is [time, value, inTangent, outTangent]");
        const float time = key[0].get<float>();
        if (time < 0.0f || time > length) throw ContentError(where + ": a key outside the clip's length");
        // Times must strictly increase, so 0, 0.5, 0.5 fails at the third key. They are compared
        // as floats, so two times that differ only beyond float precision count as equal and fail
        // too.
        if (time <= previous) throw ContentError(where + ": keys out of time order");
        previous = time;
    }
}

// An animation event: the operation it calls by name, when, and its parameters of their kinds.
void CheckEvent(const json& event, float length, const std::string& where) {
    const std::string on = where + " calling " + Text(event, "function", where);
    // One branch is a temporary, so the conditional yields a copy whose life this reference
    // extends. An absent time becomes null and fails the number test below.
    const json& time = event.contains("time") ? event.at("time") : json();
    if (!time.is_number() || time.get<float>() < 0.0f || time.get<float>() > length)
        throw ContentError(on + " needs a time within the clip's length");
    // The three parameters are optional and checked only when present. "int" refuses 2.0, which
    // json holds as floating point, while "float" accepts a plain 2.
    if (event.contains("int") && !event.at("int").is_number_integer())
        throw ContentError(on + ": \"int\" is no whole number");
    if (event.contains("float") && !event.at("float").is_number())
        throw ContentError(on + ": \"float\" is no number");
    if (event.contains("string") && !event.at("string").is_string())
        throw ContentError(on + ": \"string\" is no text");
}

// The path of every bone of the rig from its root ("Hips", "Hips/Spine", ...).
std::vector<std::string> RigBonePaths(const fs::path& contentRoot) {
    const json rig = ReadJson(contentRoot / "Art" / "Rig.json");
    std::map<std::string, std::string> paths;
    for (const json& bone : rig.at("Bones")) {
        const std::string name = bone.at("Name").get<std::string>();
        const std::string parent = bone.at("Parent").get<std::string>();
        // A bone with an empty parent is a root, and its path is just its name.
        if (parent.empty()) {
            paths[name] = name;
            continue;
        }
        // The parent's full path has to be known already, which is why the rig must list parents
        // before children. With "Hips/Spine" stored, a bone Chest under Spine becomes
        // "Hips/Spine/Chest".
        const auto found = paths.find(parent);
        if (found == paths.end()) throw ContentError("Rig.json: bone " + name + " before its parent");
        paths[name] = found->second + "/" + name;
    }
    std::vector<std::string> out;
    // Comes out in order of bone name, not in the rig's order; the curve check only searches the
    // list.
    for (const auto& [name, path] : paths) out.push_back(path);
    return out;
}

// `bonePaths` decides how strict the curve check is: when null, any path and any non-empty
// property pass.
void CheckBody(const json& controller, const std::vector<std::string>* bonePaths, const std::string& where) {
    if (!controller.is_object()) throw ContentError(where + ": the controller is no object");
    std::map<std::string, std::string> parameters;
    for (const json& item : ListOf(controller, "parameters", where)) {
        const std::string name = Text(item, "name", where + ": a parameter");
        // An absent type becomes empty text and is refused by the table. A type that is not text
        // makes value() throw, which CheckAnimatorController turns into a ContentError.
        const std::string type = item.value("type", std::string{});
        if (!OneOf(ParameterTypes, type))
            throw ContentError(where + ": parameter " + name + " has the unknown type \"" + type + "\"");
        if (!parameters.emplace(name, type).second)
            throw ContentError(where + ": a second parameter named " + name);
    }
    std::set<std::string> clips;
    for (const json& item : ListOf(controller, "clips", where)) {
        const std::string name = Text(item, "name", where + ": a clip");
        const std::string at = where + ": clip " + name;
        if (!clips.insert(name).second) throw ContentError(where + ": a second clip named " + name);
        // A clip without a length counts as 1 long, and its keys and events are then held to 0..1.
        const json& length = item.contains("length") ? item.at("length") : json(1.0);
        if (!length.is_number() || !(length.get<float>() > 0.0f))
            throw ContentError(at + " needs a length above 0");
        for (const json& curve : ListOf(item, "curves", at)) {
            // value() throws on anything but an object, so the path is read only from one; Text on
            // the next line then reports the bad curve by clip name.
            const std::string path = curve.is_object() ? curve.value("path", std::string{}) : std::string{};
            const std::string property = Text(curve, "property", at + ": a curve");
            const std::string on = at + ": curve " + path + ":" + property;
            if (bonePaths != nullptr) {
                // The whole path from the root has to match: "Hips/Spine" is found, "Spine" alone
                // is not.
                if (std::find(bonePaths->begin(), bonePaths->end(), path) == bonePaths->end())
                    throw ContentError(on + " names no bone of the rig");
                if (!OneOf(TransformProperties, property))
                    throw ContentError(on + " animates no property of a bone");
            }
            CheckKeys(curve.contains("keys") ? curve.at("keys") : json(), length.get<float>(), on);
        }
        for (const json& event : ListOf(item, "events", at))
            CheckEvent(event, length.get<float>(), at + ": an event");
    }
    std::set<std::string> states;
    // Kept for a second walk below, once all state names are known.
    const json& stateList = ListOf(controller, "states", where);
    for (const json& item : stateList) {
        const std::string name = Text(item, "name", where + ": a state");
        if (!states.insert(name).second) throw ContentError(where + ": a second state named " + name);
        // A state may have a clip, a blend or neither, but not both.
        if (item.contains("clip")) {
            const std::string clip = Text(item, "clip", where + ": state " + name);
            if (!clips.contains(clip))
                throw ContentError(where + ": state " + name + " plays the unknown clip " + clip);
        }
        if (item.contains("blend")) {
            const std::string at = where + ": state " + name;
            if (item.contains("clip")) throw ContentError(at + " plays both a clip and a blend");
            const json& blend = item.at("blend");
            const std::string parameter = Text(blend, "parameter", at + ": the blend");
            const auto found = parameters.find(parameter);
            if (found == parameters.end() || found->second != "Float")
                throw ContentError(at + " blends by " + parameter + ", no Float parameter");
            const json& motions = ListOf(blend, "motions", at);
            if (motions.empty()) throw ContentError(at + " blends no motion");
            // Minus infinity lets the first threshold be any number, negative ones included.
            float previous = -std::numeric_limits<float>::infinity();
            for (const json& motion : motions) {
                const std::string clip = Text(motion, "clip", at + ": a motion");
                if (!clips.contains(clip)) throw ContentError(at + " blends the unknown clip " + clip);
                const json& threshold = motion.contains("threshold") ? motion.at("threshold") : json();
                // Equal neighbours are allowed, only a step down is refused: 0, 0.5, 0.5, 1 passes
                // and 0, 1, 0.5 fails.
                if (!threshold.is_number() || threshold.get<float>() < previous)
                    throw ContentError(at + " needs ascending blend thresholds");
                previous = threshold.get<float>();
            }
        }
        if (item.contains("speedParameter")) {
            const std::string speed = Text(item, "speedParameter", where + ": state " + name);
            const auto found = parameters.find(speed);
            if (found == parameters.end() || found->second != "Float")
                throw ContentError(where + ": state " + name + " takes its speed from " + speed +
                                   ", no Float parameter");
        }
    }
    if (states.empty()) throw ContentError(where + ": a controller needs a state");
    // The default state is optional, but if given it must be one of the states gathered above.
    if (controller.contains("defaultState")) {
        const std::string name = Text(controller, "defaultState", where);
        if (!states.contains(name)) throw ContentError(where + ": the default state " + name + " is unknown");
    }
    // Runs only after all states are gathered, so a transition may lead to a state listed later.
    // `from` serves only to place the error; a transition without conditions is accepted.
    const auto checkTransitions = [&](const json& list, const std::string& from) {
        for (const json& transition : ListOf(list, "transitions", from)) {
            const std::string to = Text(transition, "to", from + ": a transition");
            if (!states.contains(to)) throw ContentError(from + ": a transition to the unknown state " + to);
            for (const json& condition : ListOf(transition, "conditions", from)) {
                const std::string parameter = Text(condition, "parameter", from + ": a condition");
                const auto found = parameters.find(parameter);
                if (found == parameters.end())
                    throw ContentError(from + ": a condition on the unknown parameter " + parameter);
                const std::string mode = condition.value("mode", std::string{});
                if (!ModeFits(mode, found->second))
                    throw ContentError(from + ": " + found->second + " parameter " + parameter +
                                       " cannot be tested by \"" + mode + "\"");
            }
        }
    };
    // Reading the name directly works because the first walk has already made sure that each state
    // has one.
    for (const json& item : stateList)
        checkTransitions(item, where + ": state " + item.at("name").get<std::string>());
    // "anyState" is a bare list, so it is wrapped in an object with a "transitions" key to pass
    // through the same check. The temporary lives until the call returns.
    checkTransitions(json{{"transitions", ListOf(controller, "anyState", where)}}, where + ": any state");
}

}  // namespace

bool IsTransformProperty(const std::string& property) {
    return OneOf(TransformProperties, property);
}

void CheckAnimatorController(const json& controller, const std::vector<std::string>* bonePaths,
                             const std::string& where) {
    try {
        CheckBody(controller, bonePaths, where);
    } catch (const json::exception& error) {
        // A value of the wrong kind where a name, number or list belongs.
        throw ContentError(where + ": " + error.what());
    }
}

// Returns an empty list when the folder does not exist. Only files directly in it are considered,
// and the extension must be exactly ".json".
std::vector<PublishedController> BuildAnimatorControllers(const fs::path& contentRoot) {
    const fs::path folder = contentRoot / "Animation";
    std::vector<fs::path> sources;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".json") sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());  // directory order is not stable between machines
    std::optional<std::vector<std::string>> rigBones;
    std::vector<PublishedController> out;
    for (const fs::path& source : sources) {
        const std::string where = "Animation/" + source.filename().string();
        const json document = ReadJson(source);
        if (!document.is_object() || !document.contains("Controller"))
            throw ContentError(where + ": needs a \"Controller\"");
        const std::string bundle = Text(document, "Bundle", where);
        const bool pilotRig = document.value("PilotRig", false);
        // The rig is read when the first controller asks for it and then reused, so a build with
        // no such controller does not need Rig.json.
        if (pilotRig && !rigBones) rigBones = RigBonePaths(contentRoot);
        const json& controller = document.at("Controller");
        // The check comes before the push, so only a controller that has passed is added to the
        // result.
        CheckAnimatorController(controller, pilotRig ? &*rigBones : nullptr, where);
        // The published name is the file name without its extension: "Pilot.json" gives "Pilot".
        // dump writes compact text with object keys in sorted order, so spacing and key order in
        // the source do not affect the output.
        out.push_back({bundle, {source.stem().string(), AnimatorControllerType, controller.dump()}});
    }
    return out;
}

}  // namespace skyrend::content
