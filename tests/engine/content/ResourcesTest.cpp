/*
 * Checks how resource paths map to files below the content root, what a failed load returns and
 * logs, and how registered prefabs become objects. The file tests write a small content tree to a
 * temporary folder and point an environment variable at it; they run without an engine. The prefab
 * tests hold an engine, because objects cannot be created without one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the variable already names the content
    // folder when the first write creates it.
    ResourcesTest() {
        dir.Write("content/Settings/BuildSettings.json",
                  R"({"environment": "Dev", "apiSettings": {"gameVersion": 7}})");
        dir.Write("content/Data/notes.txt", "plain text");
        dir.Write("content/Data/broken.json", R"({"missing": )");
        // Beside the content root, where no resource path may reach.
        dir.Write("secret.json", R"({"token": "x"})");
    }

    // Declared before env, which takes its path from here.
    TempDir dir;
    ScopedEnv env{"SKYREND_CONTENT_DIR", (dir.Path() / "content").string()};
};

TEST_F(ResourcesTest, LoadsJsonByExtensionlessPathAndTextByExactName) {
    const auto settings = Resources::LoadJson("Settings/BuildSettings");
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ((*settings)["apiSettings"]["gameVersion"], 7);
    // Two empty results would also compare equal; the LoadJson check above has already shown that
    // the short path finds the file.
    EXPECT_EQ(Resources::LoadText("Settings/BuildSettings.json"),
              Resources::LoadText("Settings/BuildSettings"));
    EXPECT_EQ(Resources::LoadText("Data/notes.txt"), "plain text");
}

TEST_F(ResourcesTest, MissingResourceIsNulloptWithoutNoise) {
    LogCapture log;
    // The file notes.txt exists, but a path without an extension is completed with .json and
    // nothing else.
    EXPECT_FALSE(Resources::LoadText("Data/notes").has_value());
    EXPECT_FALSE(Resources::LoadJson("Nowhere/Nothing").has_value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    LogCapture log;
    // With .json added, both "secret" paths with dots and the absolute one lead to the real
    // secret.json. Their refusal therefore cannot be explained by a missing file.
    const std::string refused[] = {
        "../secret", "Data/../../secret", "..", "/etc/passwd", (dir.Path() / "secret").string(), ""};
    for (const std::string& path : refused) {
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_FALSE(Resources::LoadJson(path).has_value()) << path;
    }
    // Each path goes through both loaders and logs one error per call, whereas a missing resource
    // stays silent.
    EXPECT_EQ(log.Count(LogType::Error), 2 * std::size(refused));
    EXPECT_TRUE(Resources::LoadJson("Settings/BuildSettings").has_value());
}

TEST_F(ResourcesTest, BadJsonIsAnErrorAndNullopt) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("Data/broken").has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "Data/broken"));
    // LoadText does not parse, so the same file is still available as text.
    EXPECT_EQ(Resources::LoadText("Data/broken"), R"({"missing": )");
}

// ---- prefabs ------------------------------------------------------------------------------

class Thruster : public MonoBehaviour {};

// Notes in Awake whether its sibling is there yet, which shows if waking waited for the whole
// recipe.
class Jetpack : public MonoBehaviour {
public:
    bool sawThrusterAtAwake = false;

protected:
    void Awake() override { sawThrusterAtAwake = GetGameObject().GetComponent<Thruster>() != nullptr; }
};

class PrefabTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(PrefabTest, InstantiateRunsTheRecipeBeforeAnyComponentWakes) {
    Resources::RegisterPrefab("Pilots/Basic", Prefab("Pilot", [](GameObject& object) {
                                  // The order is the point: if Jetpack woke as soon as it was
                                  // added, Thruster would not exist yet.
                                  object.AddComponent<Jetpack>();
                                  object.AddComponent<Thruster>();
                              }));
    const Prefab* prefab = Resources::LoadPrefab("Pilots/Basic");
    ASSERT_NE(prefab, nullptr);

    GameObject& pilot = Object::Instantiate(*prefab);
    EXPECT_EQ(pilot.GetName(), "Pilot(Clone)");
    ASSERT_NE(pilot.GetComponent<Jetpack>(), nullptr);
    EXPECT_TRUE(pilot.GetComponent<Jetpack>()->sawThrusterAtAwake);
    EXPECT_EQ(&pilot.GetScene(), &SceneManager::GetActiveScene());

    GameObject& holder = GameObject::Create("Holder", SceneManager::CreateScene("Hangar"));
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    // The copy joins its parent's scene, and its zero local position under a parent at x = 10
    // gives a world x of 10.
    GameObject& copy = Object::Instantiate(*prefab, &holder.GetTransform());
    EXPECT_EQ(copy.GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_EQ(copy.GetScene().GetName(), "Hangar");
    EXPECT_FLOAT_EQ(copy.GetTransform().GetPosition().x, 10.0f);
    EXPECT_NE(&copy, &pilot);
}

TEST_F(PrefabTest, UnknownAndReplacedPrefabs) {
    EXPECT_EQ(Resources::LoadPrefab("Pilots/Unknown"), nullptr);
    // An empty recipe is allowed and yields a plain object with the prefab's name.
    Resources::RegisterPrefab("Pilots/Swap", Prefab("Old", {}));
    const Prefab* kept = Resources::LoadPrefab("Pilots/Swap");
    Resources::RegisterPrefab("Pilots/Swap", Prefab("New", {}));
    // Registering a path again replaces the prefab in place, so pointers handed out earlier stay
    // valid and produce the new content.
    EXPECT_EQ(Resources::LoadPrefab("Pilots/Swap"), kept);
    EXPECT_EQ(Object::Instantiate(*kept).GetName(), "New(Clone)");
}

TEST_F(PrefabTest, FailingRecipeLeavesNoObjectBehind) {
    const Prefab failing("Broken", [](GameObject& object) {
        // Something is added before the throw, so that there is a half-built object to clean up.
        object.AddComponent<Jetpack>();
        throw std::runtime_error("recipe failed");
    });
    EXPECT_THROW(Object::Instantiate(failing), std::runtime_error);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0u);
}

}  // namespace
}  // namespace engine::test
