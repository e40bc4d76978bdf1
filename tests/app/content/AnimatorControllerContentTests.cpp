// Published animator controllers: the reader refuses what does not hold together (the bytes come from
// downloaded bundles), and the load hands a controller to its animator once it has arrived.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RecordingBundleService.h"
#include "app/content/AnimatorControllerContent.h"
#include "app/content/ResourceService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "foundation/di/Installers.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

using nlohmann::json;

// Checks both ends of a published animator controller's way into the engine. The reader is given
// one good JSON document and then variants that each differ from it in one place, and the wording
// of the refusal is compared. The load runs on ControllerLoad, where a resource service sits on a
// recording bundle double and its routines belong to an object of an engine stepped by hand. Such
// a test starts a load, steps a few frames, then looks at the animator, the log and the recorded
// bundle calls, in that order.
TEST(AnimatorControllerContent, AnAnimatorControllerThatDoesNotHoldTogetherIsRefusedWithItsReason) {
    const json good = json::parse(R"({"parameters": [{"name": "Up", "type": "Bool"}],
        "clips": [{"name": "Fly", "length": 0.5, "loop": true,
                   "curves": [{"path": "Hips", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1]]}]}],
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Fly", "clip": "Fly"}],
        "anyState": [{"to": "Fly", "conditions": [{"parameter": "Up", "mode": "If"}]}]})");
    std::string error;
    const auto read = ReadAnimatorController(good.dump(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->states.size(), 2u);
    EXPECT_EQ(read->FindParameter(engine::AnimatorHash("Up")), 0);

    // Copies the good document on every call, so no case builds on another. The pointer picks the
    // one value to replace: "/states/1/clip" is the clip of the second state, which then asks for
    // Walk while the only clip is called Fly.
    const auto with = [&good](const char* pointer, json value) {
        json changed = good;
        changed[json::json_pointer(pointer)] = std::move(value);
        return changed.dump();
    };
    struct Case {
        std::string Bytes;
        const char* Reason;
    };
    // The run of blanks is no JSON either, so getting "more than" for it shows that the size is
    // judged before the text is parsed. "[1, 2]" does parse but is an array, and shares its reason
    // with the cut-off text.
    const Case cases[] = {
        {"{\"states\": [", "no JSON object"},
        {"[1, 2]", "no JSON object"},
        {std::string(MaxAnimatorControllerBytes + 1, ' '), "more than"},
        {with("/states/1/clip", "Walk"), "unknown clip Walk"},
        {with("/anyState/0/to", "Swim"), "unknown state Swim"},
        {with("/anyState/0/conditions/0/parameter", "Down"), "unknown parameter Down"},
        {with("/parameters/0/type", "Colour"), "unknown parameter type Colour"},
        {with("/defaultState", "Sleep"), "unknown default state Sleep"},
        {with("/states", json::array()), "needs a state"},
        {with("/clips/0/name", 5), "malformed controller"},
    };
    for (const Case& c : cases) {
        // A reason left over from the previous case could otherwise satisfy the search below.
        error.clear();
        EXPECT_FALSE(ReadAnimatorController(c.Bytes, error)) << c.Reason;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

// A resource service over the recording double, its routines on an object of the running engine.
class ControllerLoad : public ::testing::Test {
protected:
    ControllerLoad() {
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        // The game object owns the component, so the shared pointer gets a deleter that does
        // nothing; the default one would delete it a second time.
        resources->CoroutineService =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        resources->ResourceCache = std::make_shared<ResourceCache>(log);
        bundles->assets[{"vfx", "Blink"}] = {"Blink", "AnimatorController", Blink};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
    // A new object each time, so a case in a loop cannot pass on a controller left by the one
    // before.
    engine::Animator& MakeAnimator() {
        return engine::GameObject::Create("Lamp").AddComponent<engine::Animator>();
    }

    static constexpr const char* Blink =
        R"({"parameters": [{"name": "On", "type": "Bool"}], "states": [{"name": "Idle"}]})";
    // Declared first and so destroyed last: the component behind starter lives as long as the
    // members that point to it.
    engine::Engine engine;
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<doubles::RecordingBundleService> bundles =
        std::make_shared<doubles::RecordingBundleService>();
    std::shared_ptr<ResourceService> resources = std::make_shared<ResourceService>();
};

TEST_F(ControllerLoad, TheAnimatorGetsItsControllerAndTheBundleReferenceIsGivenBack) {
    engine::Animator& animator = MakeAnimator();
    LoadAnimatorController(resources, *starter, "vfx", "Blink", log, animator);
    Frames(3);
    ASSERT_TRUE(animator.Controller()) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(animator.Controller()->FindParameter(engine::AnimatorHash("On")), 0);
    // The whole list is compared, so a second release, or a release ahead of the fetch, would fail
    // here.
    EXPECT_EQ(bundles->calls, (std::vector<std::string>{"GetAssetAsync vfx Blink tracked", "Unload vfx"}));
    EXPECT_TRUE(log->Lines().empty()) << ::testing::PrintToString(log->Lines());
}

TEST_F(ControllerLoad, AMissingOrRefusedControllerIsLoggedWithItsReasonAndTheAnimatorGoesWithout) {
    // Valid JSON with an empty state list: it arrives like any other asset and is turned down only
    // by the reader.
    bundles->assets[{"vfx", "Broken"}] = {"Broken", "AnimatorController", R"({"states": []})"};
    struct Case {
        const char* Name;
        const char* Logged;
    };
    const Case cases[] = {
        {"Absent", "Unable to read the animator controller Absent from vfx: not published"},
        {"Broken", "Unable to read the animator controller Broken from vfx: a controller needs a state"},
    };
    for (const Case& c : cases) {
        engine::Animator& animator = MakeAnimator();
        LoadAnimatorController(resources, *starter, "vfx", c.Name, log, animator);
        Frames(3);
        EXPECT_FALSE(animator.Controller()) << c.Name;
        // The log gathers lines from both passes, but each expected text carries its own asset
        // name, so one case cannot answer for the other.
        EXPECT_TRUE(log->Contains(c.Logged)) << ::testing::PrintToString(log->Lines());
    }
    EXPECT_EQ(std::count(bundles->calls.begin(), bundles->calls.end(), "Unload vfx"), 1)
        << "the refused one's reference is given back; the missing one took none";
}

}  // namespace
}  // namespace skyrend::app
