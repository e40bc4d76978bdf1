#include "effects/JetTrailAttacher.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/VisualDataRecords.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "presentation/projectiles/TrailTestSupport.h"

namespace skyrend::effects {
namespace {

// Answers a load when told; records the releases.
class ScriptedJetTrails final : public IJetTrailAssets {
public:
    std::map<int, app::JetTrailVisualData> records;
    std::vector<std::pair<const app::JetTrailVisualData*, Loaded>> loads;
    std::vector<const app::JetTrailVisualData*> released;

    const app::JetTrailVisualData* GetJetTrail(int id) const override {
        auto found = records.find(id);
        return found == records.end() ? nullptr : &found->second;
    }
    void LoadAvatarJetTrailMenu(const app::JetTrailVisualData* record, Loaded loaded) override {
        loads.emplace_back(record, std::move(loaded));
    }
    void ReleaseAvatarJetTrailMenu(const app::JetTrailVisualData& record) override {
        released.push_back(&record);
    }
};

class JetTrailAttacherTest : public ::testing::Test, public presentation::test::TrailFixture {
protected:
    JetTrailAttacherTest() {
        trails->records[1] = nlohmann::json{{"_id", 1}}.get<app::JetTrailVisualData>();
        trails->records[2] = nlohmann::json{{"_id", 2}}.get<app::JetTrailVisualData>();
        attacher = &model.AddComponent<JetTrailAttacher>();
        attacher->VisualDataService = trails;
        for (const char* name : {"Left", "Right", "Back"}) {
            engine::GameObject& node = engine::GameObject::Create(name);
            node.GetTransform().SetParent(&model.GetTransform(), false);
            node.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
            attacher->_nodes.emplace_back(&node.GetTransform());
        }
        attacher->Initialize();
    }

    engine::Prefab smoke{"Smoke", [](engine::GameObject& o) {
                             o.GetTransform().SetLocalPosition({5, 5, 5});
                         }};
    engine::Prefab sparks{"Sparks", [](engine::GameObject&) {}};
    std::shared_ptr<ScriptedJetTrails> trails = std::make_shared<ScriptedJetTrails>();
    engine::GameObject& model = engine::GameObject::Create("Model");
    JetTrailAttacher* attacher = nullptr;
};

TEST_F(JetTrailAttacherTest, EveryNodeGetsOneTrailAndAnotherTrailReplacesThemAndGivesTheFirstBack) {
    attacher->AttachJetTrail(1);
    ASSERT_EQ(trails->loads.size(), 1u);
    trails->loads[0].second(smoke);
    ASSERT_EQ(attacher->Trails().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject* trail = attacher->Trails()[i].Get();
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->GetTransform().GetParent(), attacher->_nodes[i].Get());
        EXPECT_EQ(trail->GetTransform().GetLocalPosition(), engine::Vector3::Zero());
    }
    const std::vector<engine::ObjectRef<engine::GameObject>> first = attacher->Trails();

    attacher->AttachJetTrail(2);
    EXPECT_EQ(trails->released, (std::vector<const app::JetTrailVisualData*>{trails->GetJetTrail(1)}));
    trails->loads[1].second(sparks);
    Frame();
    for (const auto& old : first) EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(attacher->Trails().size(), 3u);

    attacher->Dispose();
    EXPECT_EQ(trails->released.back(), trails->GetJetTrail(2));
    Frame();
    EXPECT_TRUE(attacher->Trails().empty());
}

TEST_F(JetTrailAttacherTest, ATrailArrivingAfterTheAttacherIsGonePlacesNothing) {
    attacher->AttachJetTrail(1);
    engine::Object::Destroy(model);
    Frame();
    int made = 0;
    const engine::Prefab counted{"Counted", [&made](engine::GameObject&) { ++made; }};
    trails->loads[0].second(counted);
    EXPECT_EQ(made, 0);
}

// Each record asked for is given back exactly once, whichever way the attacher ends; a trail answering
// after a later attach is not placed over the later one.
TEST_F(JetTrailAttacherTest, EveryHeldTrailIsGivenBackOnceAndALateAnswerPlacesNothing) {
    attacher->AttachJetTrail(1);
    attacher->AttachJetTrail(2);
    ASSERT_EQ(trails->loads.size(), 2u);
    int lateCopies = 0;
    const engine::Prefab late{"Late", [&lateCopies](engine::GameObject&) { ++lateCopies; }};
    trails->loads[1].second(sparks);
    trails->loads[0].second(late);
    EXPECT_EQ(lateCopies, 0) << "the first trail was given back by the second attach";
    ASSERT_EQ(attacher->Trails().size(), 3u);
    for (const auto& trail : attacher->Trails()) EXPECT_NE(trail.Get(), nullptr);

    struct Ending {
        const char* name;
        bool dispose;
    };
    for (const Ending ending : {Ending{"destroyed", false}, Ending{"disposed, then destroyed", true}}) {
        SCOPED_TRACE(ending.name);
        trails->released.clear();
        engine::GameObject& other = engine::GameObject::Create("Other");
        auto& held = other.AddComponent<JetTrailAttacher>();
        held.VisualDataService = trails;
        held.Initialize();
        held.AttachJetTrail(1);
        if (ending.dispose) held.Dispose();
        engine::Object::Destroy(other);
        Frame();
        EXPECT_EQ(trails->released, (std::vector<const app::JetTrailVisualData*>{trails->GetJetTrail(1)}));
    }
}

}  // namespace
}  // namespace skyrend::effects
