#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "presentation/world/WorldFacadePool.h"

namespace skyrend::presentation::test {
namespace {

// Counts its starts, as a view's context injects its components when it starts.
class StartCounter final : public engine::MonoBehaviour {
public:
    static inline std::vector<StartCounter*> Made;
    int Starts = 0;

protected:
    void Awake() override { Made.push_back(this); }
    void Start() override { ++Starts; }
};

constexpr std::array<std::string_view, 1> Kept = {"Pickup"};

class WorldFacadePoolTest : public ::testing::Test {
protected:
    static engine::Prefab Template(const char* name) {
        return engine::Prefab(name, [](engine::GameObject& root) {
            root.GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
            root.AddComponent<StartCounter>();
        });
    }
    static int Starts(engine::GameObject& object) { return object.GetComponent<StartCounter>()->Starts; }

    engine::Engine _engine;
    std::shared_ptr<WorldFacadePool> _pool = std::make_shared<WorldFacadePool>(Kept);
    const engine::Prefab _pickup = Template("Pickup");
    const engine::Prefab _other = Template("Pawn");
};

// Objects made ahead start once, out of sight, then wait inactive; the match's first entities take them
// started and active, and only past the reserve is one made in the match.
TEST_F(WorldFacadePoolTest, AReservedTemplateHasStartedObjectsWaitingForItsFirstEntities) {
    StartCounter::Made.clear();
    _pool->Reserve(_pickup);
    _pool->Reserve(_pickup);
    ASSERT_EQ(StartCounter::Made.size(), WorldFacadePool::IdlePerTemplate);
    ASSERT_EQ(_pool->Idle(_pickup), WorldFacadePool::IdlePerTemplate);
    _engine.Step(1.0f / 60.0f);
    _engine.Step(1.0f / 60.0f);
    EXPECT_EQ(_pool->Idle(_pickup), WorldFacadePool::IdlePerTemplate);
    for (StartCounter* made : StartCounter::Made) {
        EXPECT_EQ(made->Starts, 1);
        EXPECT_FALSE(made->GetGameObject().ActiveSelf()) << "started, it waits inactive";
    }

    std::array<engine::GameObject*, WorldFacadePool::IdlePerTemplate> taken{};
    for (engine::GameObject*& object : taken) {
        object = &_pool->Take(_pickup);
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_EQ(Starts(*object), 1);
        EXPECT_LT(object->GetTransform().GetPosition().y, WorldFacadePool::WarmingHeight / 2);
        EXPECT_FLOAT_EQ(object->GetTransform().GetPosition().z, 0.5f);
    }
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_EQ(_pool->Idle(_pickup), 0u);
    _engine.Step(1.0f / 60.0f);
    for (engine::GameObject* object : taken) {
        EXPECT_TRUE(object->ActiveSelf()) << "a taken object stays in use";
        EXPECT_EQ(Starts(*object), 1);
    }
    engine::GameObject& extra = _pool->Take(_pickup);
    EXPECT_EQ(Starts(extra), 0);
    for (engine::GameObject* object : taken) EXPECT_NE(&extra, object);
}

// An entity that comes before the reserve has started takes a warming object, which then stays in use.
TEST_F(WorldFacadePoolTest, AnObjectTakenBeforeItStartedStaysInUse) {
    _pool->Reserve(_pickup);
    engine::GameObject& early = _pool->Take(_pickup);
    _engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(early.ActiveSelf());
    EXPECT_EQ(Starts(early), 1);
    EXPECT_EQ(_pool->Idle(_pickup), WorldFacadePool::IdlePerTemplate - 1);
    EXPECT_TRUE(_pool->Give(early));
    EXPECT_FALSE(early.ActiveSelf());
    EXPECT_EQ(_pool->Idle(_pickup), WorldFacadePool::IdlePerTemplate);
}

// Templates the pool does not keep get nothing made ahead, a new object every time, and none given back.
TEST_F(WorldFacadePoolTest, OtherTemplatesAreMadeEveryTimeAndNeverKept) {
    _pool->Reserve(_other);
    EXPECT_EQ(_pool->Idle(_other), 0u);
    engine::GameObject& first = _pool->Take(_other);
    EXPECT_FALSE(_pool->Give(first));
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_NE(&_pool->Take(_other), &first);
}

// A reserve whose objects the scene destroyed is made again by the next match's reserve.
TEST_F(WorldFacadePoolTest, ObjectsTheSceneDestroyedAreForgottenAndMadeAgain) {
    _pool->Reserve(_pickup);
    _engine.Step(1.0f / 60.0f);
    engine::GameObject& first = _pool->Take(_pickup);
    engine::Object::Destroy(first);
    _engine.Step(1.0f / 60.0f);
    EXPECT_EQ(_pool->Idle(_pickup), WorldFacadePool::IdlePerTemplate - 1);
    _pool->Reserve(_pickup);
    EXPECT_EQ(_pool->Idle(_pickup), WorldFacadePool::IdlePerTemplate);
}

}  // namespace
}  // namespace skyrend::presentation::test
