/*
 * Checks state that belongs to one engine: a value looked up by its type and the anti-aliasing
 * level. Each test ends one engine in an inner block and builds another, so anything carried over
 * would show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/QualitySettings.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

struct Registry {
    std::vector<int> entries;
};

// Unregisters itself when destroyed, as a registered scene component does.
class Registered final : public MonoBehaviour {
public:
    void Awake() override { Engine::Current()->Local<Registry>().entries.push_back(1); }
    void OnDestroy() override {
        auto& entries = Engine::Current()->Local<Registry>().entries;
        // Popping an empty vector is undefined behaviour, so this needs an Awake before each
        // OnDestroy and a registry that outlives the components.
        entries.pop_back();
        ++*destroyedWithEntries;
        seenEntries = static_cast<int>(entries.size());
    }
    int* destroyedWithEntries = nullptr;
    int seenEntries = -1;
};

TEST(EngineLocalTest, OneValuePerEngineThatOutlivesItsObjects) {
    int destroyed = 0;
    {
        Engine engine;
        Registry& first = engine.Local<Registry>();
        EXPECT_EQ(&first, &engine.Local<Registry>());
        // Awake has already run when AddComponent returns; the pointer is needed only by OnDestroy
        // and so may be set afterwards.
        GameObject::Create("a").AddComponent<Registered>().destroyedWithEntries = &destroyed;
        GameObject::Create("b").AddComponent<Registered>().destroyedWithEntries = &destroyed;
        EXPECT_EQ(first.entries.size(), 2u);
    }
    // Both components reached the registry while the engine shut down.
    EXPECT_EQ(destroyed, 2);
    Engine next;
    EXPECT_TRUE(next.Local<Registry>().entries.empty());
}

TEST(EngineLocalTest, TheAntiAliasingLevelBelongsToTheRunningEngine) {
    {
        Engine engine;
        LogCapture log;
        EXPECT_EQ(QualitySettings::AntiAliasing(), QualitySettings::DefaultAntiAliasing);
        QualitySettings::SetAntiAliasing(0);
        // 3 is not an accepted level: it logs one error and the 0 set before it stays.
        QualitySettings::SetAntiAliasing(3);
        EXPECT_EQ(QualitySettings::AntiAliasing(), 0);
        EXPECT_EQ(log.Count(LogType::Error), 1u);
    }
    // No engine is running between the block and the next one, so there is no level to answer
    // with.
    EXPECT_THROW(QualitySettings::AntiAliasing(), std::logic_error);
    Engine next;
    EXPECT_EQ(QualitySettings::AntiAliasing(), QualitySettings::DefaultAntiAliasing);
}

}  // namespace
}  // namespace engine::test
