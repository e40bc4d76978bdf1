/*
 * Sets up a camera and a holder object, then checks the quad that FullScreenQuad builds once the
 * holder is active: its size from the camera's field of view and distance, its shared material,
 * that it is built once, and that it goes with its holder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/ObjectRef.h"
#include "hud/overlays/FullScreenQuad.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

struct QuadRig {
    explicit QuadRig(engine::Vector3 cameraPosition) {
        engine::GameObject& eye = engine::GameObject::Create("Camera");
        eye.GetTransform().SetPosition(cameraPosition);
        camera = &eye.AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        holder = &engine::GameObject::Create("Mask");
        // Inactive until the fields are set, so the component does not start with a null camera or
        // material.
        holder->SetActive(false);
        quad = &holder->AddComponent<FullScreenQuad>();
        quad->_camera = camera;
        quad->_stencilMat = material;
        quad->_startingPosition = {1.0f, 2.0f, 0.0f};
        holder->SetActive(true);
        engine->Step(1.0f / 60.0f);
    }
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Unlit/Color");
    engine::Camera* camera = nullptr;
    engine::GameObject* holder = nullptr;
    FullScreenQuad* quad = nullptr;
};

TEST(FullScreenQuad, CoversTheViewAtThePointsDistanceOnceWithTheSharedMaterial) {
    QuadRig rig({1.0f, 2.0f, -10.0f});
    const engine::ObjectRef<engine::GameObject> built = rig.quad->Quad();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetName(), "FullScreenQuad");
    EXPECT_EQ(built->GetTransform().GetPosition().y, 2.0f);
    // The view's height at distance d is 2 * d * tan(fov / 2). The camera is 10 units from the
    // starting point and half of 60 degrees is 30, which gives about 11.55.
    const float h = 2.0f * 10.0f * std::tan(30.0f * 0.017453292519943295f);
    const float w = h * rig.camera->Aspect();
    const auto& vertices = built->GetComponent<engine::MeshFilter>()->mesh->Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    // Vertices 0 and 2 are opposite corners, so these four checks pin down both the size and the
    // centring.
    EXPECT_FLOAT_EQ(vertices[0].x, -w / 2.0f);
    EXPECT_FLOAT_EQ(vertices[0].y, -h / 2.0f);
    EXPECT_FLOAT_EQ(vertices[2].x, w / 2.0f);
    EXPECT_FLOAT_EQ(vertices[2].y, h / 2.0f);
    EXPECT_EQ(built->GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), rig.material);

    rig.engine->Step(1.0f / 60.0f);
    EXPECT_EQ(rig.quad->Quad(), built.Get());  // built once
    // The quad is an object of its own, so its going has to be checked; the ObjectRef tests false
    // once the step has carried out the destruction.
    engine::Object::Destroy(*rig.holder);
    rig.engine->Step(1.0f / 60.0f);
    EXPECT_FALSE(built);
}

TEST(FullScreenQuad, ACameraAtThePointBuildsNothing) {
    // The camera sits exactly on the starting point, and a distance of 0 would give a quad with no
    // height or width.
    QuadRig rig({1.0f, 2.0f, 0.0f});
    EXPECT_EQ(rig.quad->Quad(), nullptr);
}

}  // namespace
}  // namespace skyrend::hud
