/*
 * Checks that JetTrailAttacher puts one trail copy on each of its nodes and gives back the loads
 * it asked for. Most tests use a fake visual data service that records loads and releases and lets
 * the test choose when, and in which order, the copies arrive; this exposes late answers,
 * replacement and teardown. The last test swaps in the visual data and resource services over a
 * recording bundle service and counts bundle calls instead.
 */
#include "effects/JetTrailAttacher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/VisualDataRecords.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/DataService.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "foundation/di/Installers.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/FakeVisualData.h"
#include "support/RecordingBundleService.h"
#include "support/RecordingLog.h"

namespace skyrend::effects {
namespace {

using skyrend::test::FakeVisualData;

// Base classes are constructed before members, so TrailFixture is complete when the model object
// is created. The attacher gets its service and its three nodes before Initialize is called.
class JetTrailAttacherTest : public ::testing::Test, public presentation::test::TrailFixture {
protected:
    JetTrailAttacherTest() {
        trails->Add(trails->JetTrails, 1);
        trails->Add(trails->JetTrails, 2);
        attacher = &model.AddComponent<JetTrailAttacher>();
        attacher->VisualDataService = trails;
        for (const char* name : {"Left", "Right", "Back"}) {
            engine::GameObject& node = engine::GameObject::Create(name);
            node.GetTransform().SetParent(&model.GetTransform(), false);
            // Nodes sit away from the origin, so a trail at local zero is told apart from one at
            // world zero.
            node.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
            attacher->_nodes.emplace_back(&node.GetTransform());
        }
        attacher->Initialize();
    }

    // The copy starts at (5, 5, 5), so finding it at zero later shows that the attacher resets the
    // position when it places a trail.
    engine::Prefab smoke{"Smoke", [](engine::GameObject& o) {
                             o.GetTransform().SetLocalPosition({5, 5, 5});
                         }};
    engine::Prefab sparks{"Sparks", [](engine::GameObject&) {}};
    // Shared with the attacher, so the test can still answer loads and read the recorded calls
    // after the attacher is gone.
    std::shared_ptr<FakeVisualData> trails = std::make_shared<FakeVisualData>();
    engine::GameObject& model = engine::GameObject::Create("Model");
    JetTrailAttacher* attacher = nullptr;

    // Answers loads [first, last) with copies of `recipe`; the copies made.
    std::vector<engine::GameObject*> Answer(std::size_t first, std::size_t last,
                                            const engine::Prefab& recipe) {
        std::vector<engine::GameObject*> made;
        // Loads are numbered in the order they were asked for: with three nodes, 0 to 2 belong to
        // the first attach and 3 to 5 to the second.
        for (std::size_t i = first; i < last; ++i) made.push_back(&trails->ArriveCopy(i, recipe));
        return made;
    }
    std::vector<std::string> Released() const { return trails->CallsStarting("release "); }
};

// Comparing with a list of equal lines checks the exact number of releases and that no other
// release came between them.
std::vector<std::string> Times(int count, const std::string& line) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

TEST_F(JetTrailAttacherTest, EveryNodeGetsOneTrailAndAnotherTrailReplacesThemAndGivesTheFirstBack) {
    attacher->AttachJetTrail(1);
    ASSERT_EQ(trails->Loads.size(), 3u) << "one copy per node";
    const std::vector<engine::GameObject*> first = Answer(0, 3, smoke);
    ASSERT_EQ(attacher->Trails().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject* trail = attacher->Trails()[i].Get();
        ASSERT_EQ(trail, first[i]);
        EXPECT_EQ(trail->GetTransform().GetParent(), attacher->_nodes[i].Get());
        EXPECT_EQ(trail->GetTransform().GetLocalPosition(), engine::Vector3::Zero());
    }

    attacher->AttachJetTrail(2);
    // The first trail's loads are given back as soon as the second is asked for, before a new copy
    // has arrived.
    EXPECT_EQ(Released(), Times(3, "release AvatarJetTrailMenu 1"));
    // Just one of the three new copies arrives here, and that is enough to remove all three old
    // ones.
    Answer(3, 4, sparks);
    Frame();
    for (engine::GameObject* old : first)
        EXPECT_FALSE(engine::IsAlive(old)) << "replaced by the first new copy";
    // The remaining two copies must join the first new one rather than replace it, which leaves
    // three trails.
    Answer(4, 6, sparks);
    EXPECT_EQ(attacher->Trails().size(), 3u);

    attacher->Dispose();
    // The expected list holds the first trail's releases once, so the dispose must add those of
    // the second trail without repeating the earlier ones.
    std::vector<std::string> both = Times(3, "release AvatarJetTrailMenu 1");
    for (const std::string& line : Times(3, "release AvatarJetTrailMenu 2")) both.push_back(line);
    EXPECT_EQ(Released(), both);
    Frame();
    EXPECT_TRUE(attacher->Trails().empty());
}

TEST_F(JetTrailAttacherTest, ATrailArrivingAfterTheAttacherIsGoneIsDestroyed) {
    attacher->AttachJetTrail(1);
    // The model goes while its three loads are still unanswered.
    engine::Object::Destroy(model);
    Frame();
    // The loads are given back at this point even though no copy has arrived for them.
    EXPECT_EQ(Released().size(), 3u);
    // The copies come into being after their owner is gone, so the answer itself has to see to
    // their destruction or they would stay in the scene.
    const std::vector<engine::GameObject*> late = Answer(0, 3, smoke);
    Frame();
    for (engine::GameObject* copy : late) EXPECT_FALSE(engine::IsAlive(copy));
}

// Each load asked for is given back exactly once, whichever way the attacher ends; a trail answering
// after a later attach is destroyed, not placed over the later one.
TEST_F(JetTrailAttacherTest, EveryLoadIsGivenBackOnceAndALateAnswerIsDestroyed) {
    attacher->AttachJetTrail(1);
    attacher->AttachJetTrail(2);
    ASSERT_EQ(trails->Loads.size(), 6u);
    // Answered out of order on purpose: the second attach's copies come first, then those of the
    // first attach, which is already out of date.
    const std::vector<engine::GameObject*> placed = Answer(3, 6, sparks);
    const std::vector<engine::GameObject*> late = Answer(0, 3, smoke);
    Frame();
    for (engine::GameObject* copy : late) EXPECT_FALSE(engine::IsAlive(copy));
    ASSERT_EQ(attacher->Trails().size(), 3u);
    // The late copies must not have displaced the ones placed before them.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(attacher->Trails()[i].Get(), placed[i]);

    struct Ending {
        const char* name;
        bool dispose;
    };
    // Destroying alone must release the load, and destroying after a dispose must not release it a
    // second time.
    for (const Ending ending : {Ending{"destroyed", false}, Ending{"disposed, then destroyed", true}}) {
        SCOPED_TRACE(ending.name);
        // The attaches above have already recorded releases of trail 1, which would otherwise be
        // counted here.
        trails->Calls.clear();
        engine::GameObject& other = engine::GameObject::Create("Other");
        auto& held = other.AddComponent<JetTrailAttacher>();
        held.VisualDataService = trails;
        // A single node means a single load, so exactly one release is expected. That load is left
        // unanswered.
        held._nodes.emplace_back(&other.GetTransform());
        held.Initialize();
        held.AttachJetTrail(1);
        if (ending.dispose) held.Dispose();
        engine::Object::Destroy(other);
        Frame();
        EXPECT_EQ(Released(), Times(1, "release AvatarJetTrailMenu 1"));
    }
}

// A trail without a record is asked for once (its reason is logged there) and holds nothing.
TEST_F(JetTrailAttacherTest, ATrailWithoutARecordLoadsNothingAndHoldsNothing) {
    attacher->AttachJetTrail(1);
    // Asking for a trail without a record still gives back the three loads of the trail before it.
    attacher->AttachJetTrail(99);
    // One line, although there are three nodes: the missing record is found before the work is
    // split up per node.
    EXPECT_EQ(trails->CallsStarting("load AvatarJetTrailMenu invalid").size(), 1u);
    EXPECT_EQ(Released().size(), 3u) << "the first trail's loads";
    attacher->Dispose();
    EXPECT_EQ(Released().size(), 3u) << "nothing more to give back";
}

// Over the visual data service: one menu copy per node, and each load's bundle reference goes back, with
// its dependencies, at the dispose.
TEST_F(JetTrailAttacherTest, OverTheVisualDataServiceEveryMenuLoadIsGivenBack) {
    const auto bundles = std::make_shared<app::doubles::RecordingBundleService>();
    // The record with id 4 names the menu prefab and the bundle that holds it; attaching trail 4
    // below leads through it to SmokeMenu in menutrails.
    bundles->assets[{"data", "Smoke"}] = {
        "Smoke", "JetTrailVisualData",
        nlohmann::json{{"_id", 4},
                       {"_menuPrefab", {{"_assetName", "SmokeMenu"}, {"_assetBundle", "menutrails"}}}}
            .dump()};
    bundles->assets[{"menutrails", "SmokeMenu"}] = {"SmokeMenu", "Prefab", ""};
    // Registered under the asset's name, so that the load ends in an object that can be copied.
    engine::Resources::RegisterPrefab("SmokeMenu", engine::Prefab("SmokeMenu", [](engine::GameObject&) {}));
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    // The component belongs to its game object, so the shared_ptr gets a deleter that does
    // nothing; the default one would delete it a second time.
    const auto routines = std::shared_ptr<zarvo::CoroutineStarter>(
        &engine::GameObject::Create("Routines").AddComponent<zarvo::CoroutineStarter>(),
        [](zarvo::CoroutineStarter*) {});
    const auto resources = std::make_shared<app::ResourceService>();
    resources->Logger = log;
    resources->AssetBundleService = bundles;
    resources->CoroutineService = routines;
    resources->ResourceCache = std::make_shared<app::ResourceCache>(log);
    const auto service = std::make_shared<app::VisualDataService>(std::make_shared<data::DataService>(log),
                                                                  resources, log, routines);
    // The records are loaded, with a frame to run in, before the attacher asks for one.
    service->LoadVisualDatas();
    Frame();
    // Replaces the fake that the fixture passed in. Nothing has been attached yet, so no load of
    // the fake is left open.
    attacher->VisualDataService = service;

    attacher->AttachJetTrail(4);
    // Copies arrive over several frames here, since no test code answers the loads.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(attacher->Trails().size(), 3u);
    for (const auto& trail : attacher->Trails()) EXPECT_NE(trail.Get(), nullptr);
    const auto count = [&bundles](const std::string& call) {
        return std::count(bundles->calls.begin(), bundles->calls.end(), call);
    };
    // One tracked request per node, even though the three nodes want the same asset. The three
    // unloads below balance them one for one.
    EXPECT_EQ(count("GetAssetAsync menutrails SmokeMenu tracked"), 3);
    attacher->Dispose();
    EXPECT_EQ(count("UnloadWithDependencies menutrails"), 3);
}

}  // namespace
}  // namespace skyrend::effects
