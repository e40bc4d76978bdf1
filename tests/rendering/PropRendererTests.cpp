/*
 * Checks the service that gives each prop's material a copy of the camera projection carrying the
 * prop's own depth. An arena-loaded signal or a scene change rebuilds its list of props, and
 * LateTick then writes one matrix for each listed prop that has a renderer. The tests therefore
 * add props, step once, raise a signal and only then tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderingTestSupport.h"
#include "engine/Shader.h"
#include "rendering/PropRenderer.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation {
namespace {

class PropRendererTest : public ::testing::Test {
protected:
    Prop& AddProp(float z, std::shared_ptr<engine::Material> material) {
        engine::SpriteRenderer& renderer = fixture.AddSprite("prop", {0.0f, 0.0f, z});
        // Set as the shared material, so the tests can read the written matrix through their own
        // pointer to it.
        renderer.SetSharedMaterial(std::move(material));
        return renderer.GetGameObject().AddComponent<Prop>();
    }
    // Reads the depth back from element (3, 3) of the matrix, or -1 if none was written. The depth
    // is the negated z: a prop at z -3 gives 3.
    static float Depth(const engine::Material& material) {
        const auto* value = material.Sheet().Find(Prop::CustomProjectionMatrixID);
        return value != nullptr ? std::get<engine::Matrix4x4>(*value).At(3, 3) : -1.0f;
    }

    test::RenderingFixture fixture;
    engine::Camera& camera = fixture.AddCamera();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<test::SceneLoaderStub> loader = std::make_shared<test::SceneLoaderStub>();
    std::shared_ptr<online::ArenaLoadedSignal> arenaLoaded = std::make_shared<online::ArenaLoadedSignal>();
    // Declared last because it takes the camera, log, loader and signal above. It is also
    // destroyed first, while they still exist.
    PropRenderer props{std::make_shared<test::FixedCameras>(&camera), log, loader, arenaLoaded};
};

TEST_F(PropRendererTest, EachPropGetsTheCameraProjectionWithItsDepth) {
    auto far = std::make_shared<engine::Material>("Sprites/Default");
    auto near = std::make_shared<engine::Material>("Sprites/Default");
    AddProp(-3.0f, far);
    AddProp(0.0f, near);
    fixture.Step();  // the props take their renderers
    arenaLoaded->Fire();
    ASSERT_EQ(props.Props().size(), 2u);
    props.LateTick();
    EXPECT_EQ(Depth(*far), 3.0f);
    EXPECT_EQ(Depth(*near), 0.0f);
    engine::Matrix4x4 expected = camera.GetProjectionMatrix();
    const auto& matrix = std::get<engine::Matrix4x4>(*far->Sheet().Find(Prop::CustomProjectionMatrixID));
    // The scale terms stay those of the camera. The depth takes the place of element (3, 3).
    EXPECT_EQ(matrix.At(0, 0), expected.At(0, 0));
    EXPECT_EQ(matrix.At(1, 1), expected.At(1, 1));
}

TEST_F(PropRendererTest, PropsSharingAMaterialLeaveTheLastOnesDepthAndPropsWithoutARendererAreSkipped) {
    auto shared = std::make_shared<engine::Material>("Sprites/Default");
    AddProp(-2.0f, shared);
    AddProp(-5.0f, shared);
    engine::GameObject::Create("bare").AddComponent<Prop>();
    fixture.Step();
    arenaLoaded->Fire();
    // The bare prop is counted in the list. It is passed over only when the matrices are written,
    // and without a log entry.
    ASSERT_EQ(props.Props().size(), 3u);
    props.LateTick();
    // A material holds one matrix, so the write for z -5 replaces the 2 left by the first prop.
    EXPECT_EQ(Depth(*shared), 5.0f);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(PropRendererTest, TheListIsRebuiltOnArenaLoadsAndSceneChangesOnly) {
    AddProp(-1.0f, std::make_shared<engine::Material>("Sprites/Default"));
    fixture.Step();
    arenaLoaded->Fire();
    EXPECT_EQ(props.Props().size(), 1u);
    AddProp(-2.0f, std::make_shared<engine::Material>("Sprites/Default"));
    fixture.Step();
    // A new prop and a new frame do not touch the list. It waits for the next signal.
    EXPECT_EQ(props.Props().size(), 1u);
    loader->SceneChanged().Raise(std::string("Menus"), std::string("Gameplay"));
    EXPECT_EQ(props.Props().size(), 2u);
    props.Dispose();
    EXPECT_TRUE(props.Props().empty());
    // Both props are still in the scene, so a subscription left in place after Dispose would fill
    // the list again.
    arenaLoaded->Fire();
    EXPECT_TRUE(props.Props().empty());
}

TEST(PropRendererReferencesTest, MissingReferencesAreLoggedAndTheServiceKeepsRunning) {
    test::RenderingFixture fixture;
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    PropRenderer props(nullptr, log, nullptr, nullptr);
    // The log itself is supplied, and the other three references are null. The messages are
    // compared in order, with the signal reported before the loader although it is the later
    // argument.
    EXPECT_EQ(log->Texts(), (std::vector<std::string>{"_sceneCameras failed to be injected into PropRenderer",
                                                      "_arenaLoadedSignal failed to be injected",
                                                      "_sceneLoader failed to be injected"}));
    // Nothing is asserted from here on: the calls only have to return with every reference
    // missing.
    props.InitProps();
    props.LateTick();
    props.Dispose();
}

}  // namespace
}  // namespace skyrend::presentation
