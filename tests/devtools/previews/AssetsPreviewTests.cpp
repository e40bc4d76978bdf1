// The asset preview in the game's composition, headless: once the static data answered and the content
// services started, each press makes or destroys one copy of the pilot's high-res or low-res model through
// the menus' and the match's own makers, and the pilots' bundle references go back with the copies; no
// button does anything before the answer. The effects scene's loader leaves for "Boot" when its switch is
// on.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/content/AssetBundleService.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "app/scenes/SceneNames.h"
#include "devtools/previews/AssetsPreview.h"
#include "devtools/previews/Previews.h"
#include "devtools/previews/VisualPreviews.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "presentation/pawns/IPawnView.h"
#include "skyrend/composition/ShippedBundleData.h"
#include "support/ComposedMenus.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"

namespace skyrend::devtools {
namespace {

// The installed content, set before the game is composed.
struct InstalledContent {
    // Held as a member for the whole test, so the variable stays set for as long as the fixture
    // lives.
    engine::test::ScopedEnv ContentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
};

// The order of the bases matters: C++ constructs them left to right, so the content folder is in
// the environment before the ComposedMenusTest base is constructed, and it is destroyed after that
// base. Swapping them would set the variable too late for anything that base does while it is
// constructed.
class AssetsPreviewTest : private InstalledContent, public test::ComposedMenusTest {
protected:
    // Loads the asset preview and steps until its buttons are open and its records are in.
    LoadAssetsTest* Open() {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a pointer.
        EXPECT_EQ(PreparePreview("Assets", {.BundlePlatform = app::BundlePlatformName()}),
                  std::optional<std::string>(AssetsPreviewScene));
        engine::SceneManager::LoadScene(AssetsPreviewScene);
        LoadAssetsTest* test = nullptr;
        // At most 600 frames, the same bound Until uses for 10 s of game time.
        for (int frame = 0; frame < 600; ++frame) {
            Frame();
            // Looked up again each frame, since the component may not exist yet. All three
            // conditions are needed: the flag opens the buttons, and the two records are what the
            // high-res and the low-res load work from.
            test = engine::FindObjectOfType<LoadAssetsTest>();
            if (test != nullptr && test->_init && test->_visualAsset != nullptr && test->_LRAsset != nullptr)
                return test;
        }
        // The failure is recorded here, but the test goes on, so each caller has to assert that
        // the pointer is not null.
        ADD_FAILURE() << "the preview never opened its buttons";
        return nullptr;
    }

    // Key down and key up each get a frame of their own. The release is processed before the
    // method returns, so two calls in a row with the same key count as two presses.
    void Press(engine::KeyCode key) {
        _input.QueueKey(key, true);
        Frame();
        _input.QueueKey(key, false);
        Frame();
    }

    // Steps until `done` holds, for at most 10 s of game time.
    template <class Done>
    bool Until(Done done) {
        // The condition is tested before each frame, so nothing is stepped when it holds already.
        // It is asked once more for the result, so `done` has to be repeatable.
        for (int frame = 0; frame < 600 && !done(); ++frame) Frame();
        return done();
    }

    // The references held on every loaded bundle, summed.
    int References() const {
        // The counts are read from the concrete service. If the container holds another
        // implementation the cast gives null and the sum is 0.
        const auto service =
            std::dynamic_pointer_cast<app::AssetBundleService>(_project.Get<app::IAssetBundleService>());
        int sum = 0;
        if (service)
            for (const auto& [name, bundle] : service->LoadedAssetBundles()) sum += bundle.ReferenceCount();
        return sum;
    }

    // A reference reads as false once its object is destroyed, so entries can outlive their copies
    // and still be counted correctly.
    static int Alive(const std::vector<engine::ObjectRef<engine::GameObject>>& copies) {
        int count = 0;
        for (const auto& copy : copies) count += copy ? 1 : 0;
        return count;
    }
};

TEST_F(AssetsPreviewTest, EachPressMakesOrDestroysOneCopyAndTheBundleReferencesGoBack) {
    LoadAssetsTest* test = Open();
    ASSERT_NE(test, nullptr);
    // Without the concrete service References() would return 0 throughout, so the cast is checked
    // before any count is compared.
    ASSERT_TRUE(std::dynamic_pointer_cast<app::AssetBundleService>(_project.Get<app::IAssetBundleService>()));
    // The composed menus may hold bundles of their own, so later counts are taken as differences
    // from this one.
    const int before = References();
    float value = 0.0f;
    // Captured by reference, so assigning to `value` steers where the next copy goes: 0 gives x -2
    // and 1 gives x 2.
    test->Random = [&value] { return value; };

    Press(engine::KeyCode::H);
    // The copy arrives through a callback some frames after the press, hence the wait.
    ASSERT_TRUE(Until([&] { return test->_HRAssets.size() == 1; }));
    engine::GameObject* high = test->_HRAssets.back().Get();
    ASSERT_NE(high, nullptr);
    EXPECT_NE(high->GetComponent<ui::MenuAvatar>(), nullptr) << "the menus' pilot";
    EXPECT_EQ(high->GetTransform().GetPosition(), (engine::Vector3{-2.0f, 0.0f, 0.0f}));
    // The cost of one copy becomes the unit for the rest of the test. If a copy held 2 references,
    // the three copies below would hold 6, then 4 after K and 2 after J.
    const int oneCopy = References() - before;
    EXPECT_GT(oneCopy, 0) << "a copy holds its bundles";

    value = 1.0f;
    // The second press comes without waiting for the first load, so two loads may be under way
    // together and each must still deliver its own copy.
    Press(engine::KeyCode::L);
    Press(engine::KeyCode::L);
    ASSERT_TRUE(Until([&] { return test->_LRAssets.size() == 2; }));
    // A reference of its own, taken by value: it outlives the entry in the list and can show
    // afterwards that the object itself was destroyed.
    const engine::ObjectRef<engine::GameObject> low = test->_LRAssets.back();
    ASSERT_TRUE(low);
    EXPECT_NE(low->GetComponentInChildren<presentation::IPawnView>(true), nullptr) << "the match's rig";
    EXPECT_EQ(low->GetTransform().GetPosition(), (engine::Vector3{2.0f, 0.0f, 2.0f}));
    EXPECT_EQ(References() - before, 3 * oneCopy);
    EXPECT_EQ(test->_HRAssets.size(), 1u);

    // No wait here, unlike after a load: the copy and its references must be gone within the
    // frames of the press.
    Press(engine::KeyCode::K);
    EXPECT_EQ(test->_LRAssets.size(), 1u);
    EXPECT_EQ(Alive(test->_LRAssets), 1);
    EXPECT_FALSE(low) << "the last copy went";
    EXPECT_EQ(References() - before, 2 * oneCopy);
    Press(engine::KeyCode::J);
    EXPECT_TRUE(test->_HRAssets.empty());
    // One low-res copy is still standing, so the count returns to one unit and not to the
    // baseline.
    EXPECT_EQ(References() - before, oneCopy);
    Press(engine::KeyCode::J);
    EXPECT_EQ(References() - before, oneCopy) << "no copy left: nothing to give back";
}

TEST_F(AssetsPreviewTest, UnloadAllDestroysEveryCopyAndGivesBackEachReference) {
    LoadAssetsTest* test = Open();
    ASSERT_NE(test, nullptr);
    const int before = References();
    // The button handlers are called directly, which starts all three loads before a single frame
    // is stepped.
    test->LoadLRAsset();
    test->LoadLRAsset();
    test->LoadHRAsset();
    ASSERT_TRUE(Until([&] { return test->_LRAssets.size() == 2 && test->_HRAssets.size() == 1; }));
    // The references are copied out first, because the unload empties both lists and nothing would
    // be left to check.
    const std::vector<engine::ObjectRef<engine::GameObject>> copies{test->_LRAssets[0], test->_LRAssets[1],
                                                                    test->_HRAssets[0]};
    ASSERT_EQ(Alive(copies), 3);
    // Proves that the copies raised the count; without this the equality at the end could hold
    // trivially.
    ASSERT_GT(References(), before);

    Press(engine::KeyCode::U);
    EXPECT_TRUE(test->_LRAssets.empty());
    EXPECT_TRUE(test->_HRAssets.empty());
    EXPECT_EQ(Alive(copies), 0);
    EXPECT_EQ(References(), before);
}

// Counts what the makers are asked.
struct CountingPilots final : ui::IMenuPilots {
    int Loads = 0;
    // Answers yes for each pilot, so a missing avatar cannot be the reason why no load is counted.
    bool HasAvatar(std::int32_t) const override { return true; }
    // The callback is not called, so a load is only counted and no copy comes of it.
    void LoadAvatarMenu(std::int32_t, Loaded) override { ++Loads; }
    void ReleaseMenuAvatar(std::int32_t, ui::MenuAvatar*) override {}
    std::optional<ui::MenuWeapon> Weapon(std::int32_t) const override { return std::nullopt; }
    bool HasWeaponVisual(std::int32_t) const override { return false; }
};
struct CountingVisuals final : presentation::IPawnVisuals {
    int Loads = 0;
    bool LoadInGameAvatar(std::int32_t, ViewLoaded) override {
        ++Loads;
        // Reports the load as accepted although no view will be delivered.
        return true;
    }
    void ReleaseInGameAvatar(std::int32_t, presentation::IPawnView&) override {}
    presentation::WeaponVisualRecord GetWeaponVisualData(std::int32_t) const override { return nullptr; }
};

TEST_F(AssetsPreviewTest, NoButtonActsBeforeTheStaticDataAnswered) {
    const app::AvatarVisualData avatar;
    auto pilots = std::make_shared<CountingPilots>();
    auto visuals = std::make_shared<CountingVisuals>();
    // Built by hand instead of through Open(), so that `_init` is still false when the buttons are
    // tried.
    auto& test = engine::GameObject::Create("LoadAssetsTest").AddComponent<LoadAssetsTest>();
    test.MenuPilots = pilots;
    test.PawnVisuals = visuals;
    // Both records are filled in, which leaves the flag as the one condition not met.
    test._visualAsset = &avatar;
    test._LRAsset = &avatar;
    engine::GameObject& copy = engine::GameObject::Create("Copy");
    // A copy placed by hand gives the unload calls something they could wrongly destroy.
    test._LRAssets.emplace_back(&copy);

    test.LoadHRAsset();
    test.LoadLRAsset();
    test.UnloadLRAvatar();
    test.UnloadAll();
    EXPECT_EQ(pilots->Loads + visuals->Loads, 0);
    EXPECT_EQ(test._LRAssets.size(), 1u);
    EXPECT_TRUE(engine::ObjectRef<engine::GameObject>(&copy));

    // The same calls with only the flag changed: the counts of 1 show that the zero above came
    // from the flag and not from the doubles.
    test._init = true;
    test.LoadHRAsset();
    test.LoadLRAsset();
    EXPECT_EQ(pilots->Loads, 1);
    EXPECT_EQ(visuals->Loads, 1);
}

TEST_F(AssetsPreviewTest, TheEffectsSceneLeavesForBootWhenItsLoaderSwitchIsOn) {
    ASSERT_TRUE(PreparePreview("Effects"));
    engine::SceneManager::LoadScene(EffectsPreviewScene);
    Frame();
    const auto* loader = engine::FindObjectOfType<VfxTestLoader>();
    ASSERT_NE(loader, nullptr) << "the effects scene holds the loader";
    EXPECT_FALSE(loader->_goStraightToBootScene) << "off by default";

    // Prepared a second time because the switch is an option of the preparation; the scene is then
    // loaded afresh with it.
    ASSERT_TRUE(PreparePreview("Effects", {.BundlePlatform = {}, .EffectsGoStraightToBoot = true}));
    engine::SceneManager::LoadScene(EffectsPreviewScene);
    // The first frame brings up the scene with its loader, as above; the second leaves room for
    // the move to Boot.
    Frame();
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetName(), app::scenes::Boot);
    // The effects scene must be unloaded, not merely stop being the active one.
    EXPECT_EQ(engine::SceneManager::GetSceneByName(EffectsPreviewScene), nullptr);
}

}  // namespace
}  // namespace skyrend::devtools
