// The HUD's aim ring as the desktop device's reticle in the gameplay scene's container: the input finds
// the ring the HUD binds, shows it with the pilot in play, puts it under the cursor through the scene
// camera, fills it from the weapon signals, and lets go of it when its object goes.

#include <gtest/gtest.h>

#include <memory>

#include "camera/SceneCameras.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "hud/controls/AimRingTemplate.h"
#include "input/GameplayInputInstaller.h"
#include "input/GameplaySceneTestSupport.h"
#include "presentation/pawns/PawnSignals.h"
#include "support/PlatformEvents.h"

namespace skyrend::hud::test {
namespace {

class AimRingDesktopTest : public ::testing::Test, protected input::test::GameplayInputScene {
protected:
    engine::Camera* camera = nullptr;
    AimRing* ring = nullptr;
    std::shared_ptr<input::GameplayInput> built;
    input::test::PawnFacadeDouble facade;

    void SetUp() override {
        container.BindSelf<presentation::WeaponChargeChangedSignal>();

        // The scene camera alone, as the gameplay scene has it: it also draws the world-space UI.
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        cameraObject.GetTransform().SetPosition({3.0f, 2.0f, -10.0f});
        auto& cameras = cameraObject.AddComponent<presentation::SceneCameras>();
        cameras.SetCameras(camera, nullptr);
        container.Bind<input::IGameplayCameras>().AsSingle(cameras);

        // What the HUD's installer binds, then the input's.
        ring = &BuildAimRing(engine::GameObject::Create("AimRing"));
        container.Bind<input::IAimRing>().AsSingle(*ring);
        auto& installer = engine::GameObject::Create("Input").AddComponent<input::GameplayInputInstaller>();
        installer.Input = &input;
        installer.UsePhaseSignal<input::GameplayUIPhaseSignal>();
        installer.UseWeaponChargeSignal<presentation::WeaponChargeChangedSignal>();
        installer.InstallBindings(container);
        container.CreateNoNLazyObjects();
        built = container.Get<input::GameplayInput>();
    }
    void TearDown() override {
        built.reset();
        container.Dispose();
    }

    bool Shown() const { return ring->Arrow->IsEnabled() && ring->Fill->IsEnabled(); }
};

TEST_F(AimRingDesktopTest, ThePilotInPlayShowsTheHudsRingUnderTheCursorInPlaceOfThePointer) {
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(log->Contains("_aimRing not valid!")) << "the input found the HUD's ring";
    Frame();  // the ring starts: hidden
    EXPECT_FALSE(Shown());

    facade.Offset = 0.25f;
    Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(&facade));
    Fire<input::GameplayUIPhaseSignal>(input::GameplayUIState::Spawned);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(input.CursorVisible()) << "the reticle takes the pointer's place";

    Frame({skyrend::test::MouseMove(712.0f, 432.0f)});
    Frame();
    const engine::Vector3 under =
        camera->ScreenToWorldPoint({input.MousePosition().x, input.MousePosition().y, 0.0f});
    for (const engine::SpriteRenderer* sprite : {ring->Arrow, ring->Fill}) {
        const engine::Vector3 at = sprite->GetTransform().GetPosition();
        EXPECT_NEAR(at.x, under.x, 1e-4f);
        EXPECT_NEAR(at.y, under.y + 0.25f, 1e-4f) << "lifted to the muzzle";
        EXPECT_EQ(at.z, 0.0f);
    }
    EXPECT_NEAR(under.x, 4.0f, 1e-3f) << "in the arena under the cursor, not in screen pixels";

    Fire<input::GameplayUIPhaseSignal>(input::GameplayUIState::Dead);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(input.CursorVisible());
    EXPECT_FALSE(log->Contains("not valid"));
}

TEST_F(AimRingDesktopTest, TheWeaponSignalsFillTheRingUntilItsObjectGoes) {
    Frame();
    Fire<presentation::WeaponChargeChangedSignal>(true, 0.5f);
    EXPECT_FLOAT_EQ(ring->Arc(), 0.5f);
    // While aiming with nothing charged the ring shows the cooldown the refill announces.
    Fire<input::WeaponCooldownChangedSignal>(true, 0.25f);
    ring->ShowAmmoIndicator(true);
    Fire<presentation::WeaponChargeChangedSignal>(true, 0.0f);
    EXPECT_FLOAT_EQ(ring->Arc(), 0.25f);
    // A partly used burst shows its rest instead of the charge.
    Fire<input::UpdateWeaponFillSignal>(true, 0.6f);
    Fire<presentation::WeaponChargeChangedSignal>(true, 0.0f);
    EXPECT_FLOAT_EQ(ring->Arc(), 0.6f);

    // The HUD goes before the input: the input keeps running without its reticle.
    engine::Object::DestroyImmediate(ring->GetGameObject());
    ring = nullptr;
    Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(&facade));
    Fire<input::GameplayUIPhaseSignal>(input::GameplayUIState::Spawned);
    Fire<presentation::WeaponChargeChangedSignal>(true, 1.0f);
    Frame({skyrend::test::MouseMove(100.0f, 100.0f)});
    Frame();
    EXPECT_TRUE(built->Controller().CanControlPawn());
}

}  // namespace
}  // namespace skyrend::hud::test
