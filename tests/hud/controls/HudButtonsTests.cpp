// The perk button and the weapon slot images as the gameplay HUD's installer binds them in a scene
// container: the button follows the phase and listens to the charge signal the pawn facades pull from the
// scene, each image its own slot's confirmed weapon; its perk-ready sparks play while the perk is ready,
// drawn by the UI in the button's space, coloured by the HUD view.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/content/AssetBundleArchive.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/Container.h"
#include "foundation/di/Installers.h"
#include "hud/controls/HudButtonSources.h"
#include "hud/controls/HudButtons.h"
#include "hud/controls/ReadyPerkPlayer.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/overlay/ChargeIndicator.h"
#include "hud/overlays/HUDView.h"
#include "presentation/pawns/PawnSignals.h"
#include "support/FakeVisualData.h"
#include "support/PublishedContent.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// The gameplay HUD as its installer binds it in a scene container.
struct InstalledHud {
    // Declared first, so it is constructed before the scene object that holds the installer and
    // destroyed after both containers.
    engine::Engine engine;
    zarvo::Container project;
    // A child of the project container, so it is declared after it and goes away before it.
    zarvo::Container scene{&project};
    GameplayHudInstaller& installer =
        engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();

    InstalledHud() {
        // The built objects are handed over before the bindings are installed, and the non-lazy
        // objects are created last, once the bindings they may ask for exist.
        installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
        installer.InstallBindings(scene);
        scene.CreateNoNLazyObjects();
    }
    ~InstalledHud() {
        // The destructor's body runs before the members are destroyed, so both containers are
        // disposed while the engine and its objects still exist, child before parent.
        scene.Dispose();
        project.Dispose();
    }
};

TEST(HudButtonsTest, TheHudsPerkButtonShowsWhileSpawnedAndTheSlotImagesFollowTheirOwnSlot) {
    InstalledHud installed;
    zarvo::Container& scene = installed.scene;
    GameplayHudInstaller& installer = installed.installer;

    std::shared_ptr<PerkButtonDisplay> perk = scene.Get<PerkButtonDisplay>();
    ASSERT_TRUE(perk);
    // Compares the pointers, not the contents: a second signal instance of the same type would
    // leave the button deaf to the pawns' charge.
    EXPECT_EQ(perk->PawnPerkChargeChangedSignal, scene.Get<presentation::PawnPerkChargeChangedSignal>())
        << "the signal the scene's pawn facades fire";
    ASSERT_NE(perk->PerkIcon, nullptr);
    EXPECT_FALSE(perk->PerkIcon->IsEnabled()) << "no local pilot, no perk: no blank icon";
    auto phase = scene.Get<GameplayUIStateChangeSignal>();
    EXPECT_FALSE(perk->IsVisible());
    phase->Fire(GameplayUIState::Spawned);
    EXPECT_TRUE(perk->IsVisible());
    phase->Fire(GameplayUIState::Dead);
    EXPECT_FALSE(perk->IsVisible());

    // Each image is looked up below its own gauge's object, so two images bound to the same slot
    // would show up in the last two checks.
    auto* primary =
        installer.Objects.PrimaryGauge->GetGameObject().GetComponentInChildren<EquippedWeaponImage>();
    auto* secondary =
        installer.Objects.SecondaryGauge->GetGameObject().GetComponentInChildren<EquippedWeaponImage>();
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(secondary, nullptr);
    auto record = std::make_shared<app::WeaponVisualData>();
    record->SetID(12);
    // The flag false names the secondary slot, so the record must reach that image and leave the
    // primary one empty.
    scene.Get<UpdateWeaponImageSignal>()->Fire(false, record);
    EXPECT_EQ(primary->Shown(), nullptr);
    EXPECT_EQ(secondary->Shown(), record.get());
}

TEST(HudButtonsTest, TheHudsPerkButtonPlaysThePublishedControllerWithItsTwoFlags) {
    engine::Engine engine;
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    skyrend::test::PublishedContent content(skyrend::test::PublishedContent::Recorded{}, log);
    zarvo::Container project;
    zarvo::Container scene{&project};
    // The published content's services are bound before the installer runs, so the button built
    // from this scene can load its controller through them.
    scene.Bind<zarvo::CoroutineStarter>().AsSingle(content.Routines);
    scene.Bind<app::ResourceService>().AsSingle(content.Resources);
    scene.Bind<zarvo::IZarvoLog>().AsSingle(std::static_pointer_cast<zarvo::IZarvoLog>(log));
    auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
    installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
    installer.InstallBindings(scene);
    scene.CreateNoNLazyObjects();

    std::shared_ptr<PerkButtonDisplay> perk = scene.Get<PerkButtonDisplay>();
    ASSERT_TRUE(perk && perk->Animator);
    engine::Animator& animator = *perk->Animator;
    // The controller arrives over some frames rather than at once. The loop steps up to ten frames
    // and stops as soon as it is there; the assertion below then prints the log if it never came.
    for (int i = 0; i < 10 && !animator.Controller(); ++i) engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(animator.Controller()) << ::testing::PrintToString(log->Lines());
    // The flag is driven both ways, so a parameter that merely happened to start with the expected
    // value would not pass.
    perk->SetCooldownActive(true, 0.0f);
    EXPECT_TRUE(animator.GetBool("Cooldown"));
    perk->SetCooldownActive(false, 0.0f);
    EXPECT_FALSE(animator.GetBool("Cooldown"));
    EXPECT_FALSE(animator.GetBool("Enabled")) << "no perk to use";
    // This test has no InstalledHud to clean up for it, so it disposes the containers itself, the
    // child first and both ahead of the engine.
    scene.Dispose();
    project.Dispose();
}

TEST(HudButtonsTest, ThePerkReadySparksPlayWhileThePerkIsReadyInTheButtonsSpaceInTheHudViewsColour) {
    InstalledHud installed;
    zarvo::Container& scene = installed.scene;
    std::shared_ptr<PerkButtonDisplay> perk = scene.Get<PerkButtonDisplay>();
    const auto hud = scene.Get<HUDView>();
    ASSERT_TRUE(perk && hud && hud->PerkReadyVfx);
    engine::ParticleSystem& sparks = *hud->PerkReadyVfx;
    auto* drawn = sparks.GetGameObject().GetComponent<engine::ui::UIParticles>();
    ASSERT_NE(drawn, nullptr) << "the UI draws the sparks";
    EXPECT_EQ(drawn->particleSystem, &sparks);
    EXPECT_FALSE(sparks.IsEnabled()) << "no camera draws them";
    // Gives the button a local player with a usable perk. The shared pointer handed out also keeps
    // that player alive for as long as the button holds the service.
    perk->Client = test::ReadyPerkPlayer::Service();
    const auto frames = [&installed](int count) {
        for (int i = 0; i < count; ++i) installed.engine.Step(1.0f / 60.0f);
    };
    const auto phase = scene.Get<GameplayUIStateChangeSignal>();
    const auto charge = scene.Get<presentation::PawnPerkChargeChangedSignal>();

    phase->Fire(GameplayUIState::Spawned);
    // Half a second at 60 frames a second: time enough for sparks to appear if they were wrongly
    // playing.
    frames(30);
    EXPECT_FALSE(sparks.IsPlaying()) << "no charge: not ready";
    EXPECT_EQ(sparks.ParticleCount(), 0);

    // A charge of 100 with a tier of 100 fills exactly one tier, the least that makes the perk
    // available.
    charge->Fire(test::ReadyPerkPlayer::ID, 100, 100);
    ASSERT_TRUE(perk->IsAvailable());
    frames(30);
    EXPECT_TRUE(sparks.IsPlaying());
    EXPECT_TRUE(sparks.IsEmitting());
    // Sized to the system's maximum, so the copy has room for all live particles.
    std::vector<engine::Particle> live(static_cast<std::size_t>(sparks.maxParticles));
    const int count = sparks.GetParticles(live);
    // Half a second at about 36 a second gives some 18 sparks; the bound of 5 leaves room for a
    // slow start and for sparks already gone.
    EXPECT_GT(count, 5) << "about 36 a second";
    // Born inside the rim, flown outwards for less than a second: around the button's centre.
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at = live[static_cast<std::size_t>(i)].position;
        EXPECT_LT(std::hypot(at.x, at.y), HudButtons::PerkButtonSize) << at.x << ", " << at.y;
        EXPECT_EQ(live[static_cast<std::size_t>(i)].startColor.a, 1.0f) << "white while the HUD shows";
    }
    EXPECT_EQ(sparks.startColor.colorMin, engine::Color::White());

    // Hidden HUD: new sparks start with every channel 0.
    phase->Fire(GameplayUIState::Dead);
    const engine::Color none{0.0f, 0.0f, 0.0f, 0.0f};
    // No frame is stepped after the phase changes: the start colour has to follow the signal
    // itself.
    EXPECT_EQ(sparks.startColor.colorMin, none);
    EXPECT_EQ(sparks.startColor.colorMax, none);
    phase->Fire(GameplayUIState::Spawned);

    // Spent: the sparks stop and the live ones run out.
    charge->Fire(test::ReadyPerkPlayer::ID, 0, 100);
    ASSERT_FALSE(perk->IsAvailable());
    // One frame lets the system see that the perk is spent and stop emitting, while sparks born
    // earlier may still be alive.
    frames(1);
    EXPECT_FALSE(sparks.IsEmitting());
    // Another full second outlasts the sparks, which live for less than that, so the count must
    // reach zero and playing must end.
    frames(60);
    EXPECT_EQ(sparks.ParticleCount(), 0);
    EXPECT_FALSE(sparks.IsPlaying());
}

constexpr auto& TwoByTwo = skyrend::test::FakeVisualData::TwoByTwoPng;

// Downloaded outline bytes become a sprite of the whole image only when they decode.
TEST(HudButtonsTest, ADeliveredOutlineIsASpriteOfTheWholeImageAndBytesThatDoNotDecodeAreNone) {
    engine::Engine engine;
    // Built from a pair of iterators because a PNG contains zero bytes, at which a string made
    // from a plain character pointer would end.
    const app::BundleAsset png{"RifleOutline", "Texture", std::string(TwoByTwo.begin(), TwoByTwo.end())};
    const std::shared_ptr<engine::Sprite> sprite = DecodeOutline(&png);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetRect().width, 2.0f);
    EXPECT_EQ(sprite->GetRect().height, 2.0f);
    EXPECT_EQ(sprite->name, "RifleOutline");
    const app::BundleAsset garbage{"Broken", "Texture", std::string("\x01\x02\x03")};
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep a readable
    // header but lose the pixels. Decoding must fail on the missing data, not just on a wrong
    // signature.
    const app::BundleAsset cut{"Cut", "Texture", png.Bytes.substr(0, 40)};
    // The cast gives the null entry the same pointer type as the other two, which the braced list
    // needs to have one element type.
    for (const app::BundleAsset* asset : {&garbage, &cut, static_cast<const app::BundleAsset*>(nullptr)})
        EXPECT_FALSE(DecodeOutline(asset)) << (asset != nullptr ? asset->Name : "none");
}

}  // namespace
}  // namespace skyrend::hud
