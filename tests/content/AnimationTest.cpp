// The packer's check of the animator controller sources: a controller the client would refuse, one whose
// curves name bones the pilot rig lacks, or one whose clip events are malformed, stops the build with the
// file and the fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Animation.h"
#include "ContentError.h"
#include "Json.h"
#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The valid baseline that the faulty cases alter by position, so the order of its lists matters:
// state 0 is Idle with no clip, state 1 is Run with one, parameter 1 is the Int Direction and
// parameter 2 the Trigger Jump. Moving an entry changes what the JSON pointers below hit.
json GoodController() {
    return json::parse(R"({
      "parameters": [{"name": "OnFloor", "type": "Bool"}, {"name": "Direction", "type": "Int"},
                     {"name": "Jump", "type": "Trigger"}],
      "clips": [{"name": "Run", "length": 0.5, "loop": true, "curves": [
        {"path": "Hips/LeftLeg", "property": "localEulerAngles.z", "keys": [[0, 30], [0.25, -30], [0.5, 30]]}],
        "events": [{"time": 0.125, "function": "BurstParticles", "int": 0, "float": 3, "string": ""}]}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "transitions": [{"to": "Run", "conditions": [
          {"parameter": "OnFloor", "mode": "If"}, {"parameter": "Direction", "mode": "NotEqual"}]}]},
        {"name": "Run", "clip": "Run"}],
      "anyState": [{"to": "Idle", "conditions": [{"parameter": "Jump", "mode": "If"}]}]})");
}

// A content folder with the repository's rig and one controller source.
class AnimationSources : public ::testing::Test {
protected:
    // Clears the folder first because the tests of one process share its path, and a leftover rig
    // file would make copy_file throw. The rig is copied in because curve paths are checked
    // against its bones.
    AnimationSources() {
        fs::remove_all(root);
        fs::create_directories(root / "Art");
        fs::copy_file(Sources() / "Art" / "Rig.json", root / "Art" / "Rig.json");
    }
    ~AnimationSources() override { fs::remove_all(root); }

    // Each call writes the same file, so a test can try many controllers in turn and the build
    // sees just the last. With pilotRig false the curves are not held to the rig's bones.
    void Write(const json& controller, bool pilotRig = true) {
        WriteJson(root / "Animation" / "BodyController.json",
                  {{"Bundle", "avatars_shared"}, {"PilotRig", pilotRig}, {"Controller", controller}});
    }
    // The build's error; empty when it built.
    std::string Fault() {
        // Only a ContentError counts as a refusal; another exception escapes and fails the test
        // instead of passing for a fault.
        try {
            BuildAnimatorControllers(root);
        } catch (const ContentError& error) {
            return error.what();
        }
        return {};
    }

    // The process id keeps test processes running at the same time out of each other's folder. The
    // initializer runs before the constructor's body, which already uses the path.
    const fs::path root = fs::temp_directory_path() / ("animation-sources-" + std::to_string(::getpid()));
};

TEST_F(AnimationSources, AGoodControllerShipsAsItsFilesAssetInItsBundle) {
    Write(GoodController());
    const std::vector<PublishedController> built = BuildAnimatorControllers(root);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].Bundle, "avatars_shared");
    EXPECT_EQ(built[0].Asset.Name, "BodyController");
    EXPECT_EQ(built[0].Asset.Type, AnimatorControllerType);
    // Compares parsed JSON, so the packer may change whitespace or key order but no value.
    EXPECT_EQ(json::parse(built[0].Asset.Bytes), GoodController());
}

TEST_F(AnimationSources, AFaultyControllerStopsTheBuildNamingItsFileAndFault) {
    const auto with = [](const char* pointer, json value) {
        json changed = GoodController();
        // Works on a fresh copy, so cases don't add up. Assigning through the pointer also creates
        // a missing key, which is how speedParameter gets onto a state that has none.
        changed[json::json_pointer(pointer)] = std::move(value);
        return changed;
    };
    // Fault is a part of the expected message, not the whole of it.
    struct Case {
        json Controller;
        const char* Fault;
    };
    // Some edits break more than one rule, so the order of the packer's checks matters. Renaming
    // state Run to Idle also leaves the transition to Run without a target, and renaming Jump to
    // OnFloor leaves the condition on Jump unknown, yet the duplicate name must be what is
    // reported. Times are measured against the clip's length of 0.5: a key or event at 0.6 is too
    // late.
    const Case cases[] = {
        {with("/states/1/clip", "Walk"), "state Run plays the unknown clip Walk"},
        {with("/states/0/transitions/0/to", "Swim"), "a transition to the unknown state Swim"},
        {with("/anyState/0/conditions/0/parameter", "Duck"), "a condition on the unknown parameter Duck"},
        {with("/anyState/0/conditions/0/mode", "Greater"),
         "Trigger parameter Jump cannot be tested by \"Greater\""},
        {with("/states/0/transitions/0/conditions/1/mode", "If"),
         "Int parameter Direction cannot be tested by \"If\""},
        {with("/parameters/1/type", "Colour"), "parameter Direction has the unknown type \"Colour\""},
        {with("/parameters/2/name", "OnFloor"), "a second parameter named OnFloor"},
        {with("/states/1/name", "Idle"), "a second state named Idle"},
        {with("/defaultState", "Sleep"), "the default state Sleep is unknown"},
        {with("/states", json::array()), "a controller needs a state"},
        {with("/clips/0/length", 0), "clip Run needs a length above 0"},
        {with("/clips/0/curves/0/keys", json::parse("[[0, 1], [0.6, 2]]")),
         "a key outside the clip's length"},
        {with("/clips/0/curves/0/keys", json::parse("[[0.3, 1], [0.1, 2]]")), "keys out of time order"},
        {with("/clips/0/curves/0/path", "Hips/Tail"),
         "curve Hips/Tail:localEulerAngles.z names no bone of the rig"},
        {with("/clips/0/curves/0/path", "LeftLeg"), "names no bone of the rig"},
        {with("/clips/0/curves/0/property", "alpha"), "animates no property of a bone"},
        {with("/clips/0/name", 7), "Animation/BodyController.json: "},
        {with("/states/1/speedParameter", "Pace"), "state Run takes its speed from Pace, no Float parameter"},
        {with("/states/1/speedParameter", "Direction"),
         "state Run takes its speed from Direction, no Float parameter"},
        {with("/clips/0/events", json::object()), "clip Run: \"events\" is no list"},
        {with("/clips/0/events/0/function", ""), "clip Run: an event: needs a name in \"function\""},
        {with("/clips/0/events/0/time", 0.6),
         "clip Run: an event calling BurstParticles needs a time within the clip's length"},
        {with("/clips/0/events/0/time", -0.1),
         "calling BurstParticles needs a time within the clip's length"},
        {with("/clips/0/events/0/int", 1.5), "calling BurstParticles: \"int\" is no whole number"},
        {with("/clips/0/events/0/float", "three"), "calling BurstParticles: \"float\" is no number"},
        {with("/clips/0/events/0/string", 4), "calling BurstParticles: \"string\" is no text"},
    };
    // The idle state blended by a Float "Speed" (the run clip twice unless the blend says otherwise).
    const auto blended = [](json blend, int state = 0) {
        json changed = GoodController();
        changed["parameters"].push_back({{"name", "Speed"}, {"type", "Float"}});
        // State 0 has no clip, so the blend is its only motion; state 1 keeps its clip "Run",
        // which gives the case of a state with both.
        changed["states"][state]["blend"] = std::move(blend);
        return changed;
    };
    // Keeps the motions in the order given, so passing 1 and then 0.5 yields descending
    // thresholds.
    const auto motions = [](const char* first, double from, const char* second, double to) {
        return json{
            {"parameter", "Speed"},
            {"motions", {{{"clip", first}, {"threshold", from}}, {{"clip", second}, {"threshold", to}}}}};
    };
    // The motions themselves are valid here, so the Int parameter is the one thing wrong.
    json byInt = motions("Run", 0, "Run", 1);
    byInt["parameter"] = "Direction";
    const Case blends[] = {
        {blended(byInt), "state Idle blends by Direction, no Float parameter"},
        {blended(motions("Run", 0, "Walk", 1)), "state Idle blends the unknown clip Walk"},
        {blended(motions("Run", 1, "Run", 0.5)), "state Idle needs ascending blend thresholds"},
        {blended({{"parameter", "Speed"}, {"motions", json::array()}}), "state Idle blends no motion"},
        {blended(motions("Run", 0, "Run", 1), 1), "state Run plays both a clip and a blend"},
    };
    for (const Case& c : blends) {
        Write(c.Controller);
        // The second Fault() builds again just to print the message, and runs only when the check
        // fails.
        EXPECT_NE(Fault().find(c.Fault), std::string::npos) << c.Fault << " / " << Fault();
    }
    // Thresholds 0 and 0 pass where 1 followed by 0.5 was refused: the order may not fall, but it
    // need not rise.
    Write(blended(motions("Run", 0, "Run", 0)));
    EXPECT_EQ(Fault(), "") << "equal thresholds are allowed";

    for (const Case& c : cases) {
        Write(c.Controller);
        const std::string fault = Fault();
        EXPECT_NE(fault.find("Animation/BodyController.json"), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.Fault), std::string::npos) << c.Fault << " / " << fault;
    }

    // Off the pilot rig, a curve may drive any bound value on any child.
    json custom = with("/clips/0/curves/0/property", "alpha");
    // The same "alpha" property was refused above with the pilot rig on; here the false passed to
    // Write lifts that check.
    custom["clips"][0]["curves"][0]["path"] = "SpawnBurst";
    Write(custom, false);
    EXPECT_EQ(Fault(), "");
    // A state may take its speed from a Float parameter.
    json paced = with("/states/1/speedParameter", "Pace");
    // Without this entry the same speedParameter is refused in the cases above, so the declared
    // Float is what makes it valid.
    paced["parameters"].push_back({{"name", "Pace"}, {"type", "Float"}});
    Write(paced);
    EXPECT_EQ(Fault(), "");
    // An event may come at the clip's very end and name only its operation.
    Write(with("/clips/0/events/0", {{"time", 0.5}, {"function", "EmitNoParams"}}));
    // The time 0.5 equals the clip's length, so the upper bound is inclusive. The whole event was
    // replaced, which leaves out "int", "float" and "string" and shows that they are optional.
    EXPECT_EQ(Fault(), "");
}

}  // namespace
}  // namespace skyrend::content::test
