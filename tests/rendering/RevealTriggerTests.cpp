#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "RenderingTestSupport.h"
#include "engine/Mesh.h"
#include "rendering/RevealTrigger.h"
#include "rendering/TargetCamera.h"

namespace skyrend::presentation {
namespace {

class RevealTriggerTest : public ::testing::Test {
protected:
    RevealTriggerTest() {
        // The two materials differ in alpha alone, so Alpha reads 1 for the opaque look, 0 for the
        // transparent one and something between during a fade.
        opaque->SetMainColor({1, 1, 1, 1});
        transparent->SetMainColor({1, 1, 1, 0});
    }
    RevealTrigger& AddTrigger(float radius, engine::Rect rect) {
        engine::GameObject& object = engine::GameObject::Create("foreground");
        // Kept inactive until the fields are set, so the trigger first becomes active with its
        // mesh, materials and camera in place.
        object.SetActive(false);
        auto& mesh = object.AddComponent<engine::MeshRenderer>();
        mesh.SetSharedMaterial(opaque);
        auto& trigger = object.AddComponent<RevealTrigger>();
        trigger._meshToHide = &mesh;
        trigger._opaqueMaterial = opaque;
        trigger._transparentMaterial = transparent;
        trigger._triggerRadius = radius;
        trigger._triggerRect = rect;
        trigger._materialSwapFadeTime = 0.5f;
        // Takes the pointer as it is now, so AddCamera must run before AddTrigger. Later changes
        // to camera->At still reach the trigger, since both share one object.
        trigger.Camera = camera;
        object.SetActive(true);
        return trigger;
    }
    // The gameplay camera following the local pawn at `playerAt`.
    void AddCamera(engine::Vector3 playerAt) {
        camera = std::make_shared<test::TargetCamera>();
        camera->At = playerAt;
    }
    float Alpha(const RevealTrigger& trigger) const {
        return trigger._meshToHide->GetSharedMaterial()->GetMainColor().a;
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            fixture.Step(0.05f);
        }
    }

    test::RenderingFixture fixture;
    std::shared_ptr<test::TargetCamera> camera;
    std::shared_ptr<engine::Material> opaque = std::make_shared<engine::Material>("Unlit/Color");
    std::shared_ptr<engine::Material> transparent = std::make_shared<engine::Material>("Unlit/Color");
};

TEST_F(RevealTriggerTest, ThePlayerInsideTheAreaRevealsWhatIsBehind) {
    struct Case {
        const char* name;
        float radius;
        engine::Vector3 player;
        bool revealed;
    };
    // The rectangle spans -1 to 1 on both axes. The player at x = 2.5 is outside it, so only the
    // radius of 3 can reveal that case.
    const Case cases[] = {
        {"inside the rectangle", 0.0f, {0.5f, 0.5f, 0}, true},
        {"outside the rectangle", 0.0f, {1.5f, 0, 0}, false},
        {"inside the radius", 3.0f, {2.5f, 0, 0}, true},
        {"outside the radius", 3.0f, {3.5f, 0, 0}, false},
    };
    AddCamera({});
    for (const Case& c : cases) {
        camera->At = c.player;
        RevealTrigger& trigger = AddTrigger(c.radius, {-1.0f, -1.0f, 2.0f, 2.0f});
        Run(0.2f);
        EXPECT_FALSE(trigger.WasVisible()) << c.name << ": the first test waits a check interval";
        // One second in total leaves room for the first check and the whole 0.5 s fade, which is
        // why the alpha can be compared exactly.
        Run(0.8f);
        EXPECT_EQ(trigger.WasVisible(), c.revealed) << c.name;
        EXPECT_EQ(Alpha(trigger), c.revealed ? 0.0f : 1.0f) << c.name;
        engine::Object::Destroy(trigger.GetGameObject());
    }
}

TEST_F(RevealTriggerTest, WithoutAGameplayCameraTheMeshEndsTransparent) {
    // The rectangle lies far from the origin and the radius is 0, so the reveal comes from the
    // null camera and not from a position.
    RevealTrigger& trigger = AddTrigger(0.0f, {100.0f, 100.0f, 1.0f, 1.0f});
    Run(0.3f);
    EXPECT_TRUE(trigger.WasVisible());
    const float midway = Alpha(trigger);
    EXPECT_GT(midway, 0.0f);
    Run(0.7f);
    EXPECT_EQ(Alpha(trigger), 0.0f);
}

TEST_F(RevealTriggerTest, ForcedTransparencyAnswersRevealedAndTheLookCanSwitchAtOnce) {
    AddCamera({50.0f, 0, 0});
    RevealTrigger& trigger = AddTrigger(1.0f, {});
    Run(1.0f);
    EXPECT_EQ(Alpha(trigger), 1.0f);
    trigger.ForceTransparency = true;
    Run(1.0f);
    EXPECT_EQ(Alpha(trigger), 0.0f);

    // No frame is stepped between these calls and their checks, so the swap must be immediate. The
    // material pointers are compared, not just their alpha.
    trigger.SetTransparencyNow(false);
    EXPECT_EQ(trigger._meshToHide->GetSharedMaterial(), opaque);
    trigger.SetTransparencyNow(true);
    EXPECT_EQ(trigger._meshToHide->GetSharedMaterial(), transparent);
}

}  // namespace
}  // namespace skyrend::presentation
