// The touch controls over a whole offline match: fingers on the engine's input become the touch service's
// events, the touch HUD routes them to its sticks, the touch device turns the move stick into the local
// pilot's steps on the loopback server, and the local pawn's view shows the move ring the HUD's parts
// made for it, following the stick.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "game/ai/BotPlayerEntity.h"
#include "hud/controls/MoveRing.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/gameplay/HudPawnParts.h"
#include "input/GameplayInputInstaller.h"
#include "netcode/service/EntityManifest.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnSceneTestSupport.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/pawns/PawnView.h"
#include "support/PublishedContent.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::hud {
namespace {

using engine::TouchPhase;

class TouchHudMatchTest : public ::testing::Test {
protected:
    // Screen pixels: inside the move stick's area (bottom left), and one stick's travel to its right.
    static constexpr engine::Vector2 MoveTouch{300.0f, 300.0f};
    static constexpr float StickTravel = 130.0f;

    TouchHudMatchTest() {
        presentation::RegisterPawnTemplates();
        booted = content.Boot([this] { match.Engine.Step(0.016f); });
        // The pilots' presentation with the HUD's parts, as the project binds it.
        presentation::test::ComposePawnScene<HudPawnPresentationInstaller>(match, content, scene, classes);
        zarvo::IContainer& project = match.Container;

        // The touch HUD on a screen-sized overlay canvas, and the gameplay input with the touch device
        // over it, as a touch screen composes them.
        engine::GameObject& canvasObject = engine::GameObject::Create("HUD");
        engine::ui::EnsureRectTransform(canvasObject).SetSizeDelta({1280.0f, 720.0f});
        canvasObject.AddComponent<engine::ui::Canvas>().PlaceRoot(1280, 720);
        touch = &BuildTouchHud(canvasObject, [] { return engine::Time::ScaledTime(); });
        input::GameplayInput::Parts parts;
        parts.Logger = match.Content.log;
        parts.Service = match.Service;
        parts.Input = &fingers;
        parts.UseTouch = true;
        parts.LocalPawnCreated = project.Get<online::LocalPawnCreatedSignal>();
        parts.LocalPawnDestroyed = project.Get<online::LocalPawnDestroyedSignal>();
        parts.PauseStateChanged = project.Get<online::PauseStateChangedSignal>();
        parts.InGameMenuToggled = project.Get<online::InGameMenuToggledSignal>();
        parts.PhaseChanged = std::make_shared<input::GameplayUIPhaseSignal>();
        parts.Hud.MoveStick = touch->MoveStick();
        parts.Hud.PrimaryStick = touch->PrimaryStick();
        parts.Hud.SecondaryStick = touch->SecondaryStick();
        parts.Hud.MobileHud = &touch->GetGameObject();
        gameplay = std::make_shared<input::GameplayInput>(std::move(parts));
        touch->TouchInputService =
            std::shared_ptr<input::ITouchInputService>(gameplay, gameplay->TouchService());
        touch->Initialize();
        controls = std::make_unique<PawnControlsScope>(
            scene.Get<PawnControlsLink>(), touch,
            std::shared_ptr<const input::GamepadInput>(gameplay, gameplay->Gamepad()), gameplay->Settings());
        match.AfterFrame = [this] {
            const float now = engine::Time::UnscaledTime();
            fingers.BeginFrame(now);
            gameplay->Tick(now);
        };
    }
    ~TouchHudMatchTest() override {
        match.AfterFrame = nullptr;
        // The touch device goes before the sticks it reads.
        touch->Dispose();
        controls.reset();
        gameplay->Dispose();
        gameplay.reset();
        zarvo::ProjectContext::SetSceneContainer(nullptr);
    }

    presentation::PawnFacade* LocalFacade() const {
        return dynamic_cast<presentation::PawnFacade*>(match.Service->LocalPawnFacade());
    }
    MoveRing* LocalMoveRing() const {
        presentation::PawnFacade* facade = LocalFacade();
        auto* view = facade != nullptr ? dynamic_cast<presentation::PawnView*>(facade->View()) : nullptr;
        return view != nullptr ? view->GetGameObject().GetComponentInChildren<MoveRing>(true) : nullptr;
    }
    std::string Log() const { return ::testing::PrintToString(match.Content.log->Lines()); }

    vireo::EntityRegistry classes;
    online::test::LoopbackMatch match{online::test::LoopbackMatchOptions{.DurationSeconds = 60}};
    skyrend::test::PublishedContent content;
    bool booted = false;
    zarvo::Container scene;
    engine::InputSystem fingers;
    TouchHUDPackage* touch = nullptr;
    std::shared_ptr<input::GameplayInput> gameplay;
    std::unique_ptr<PawnControlsScope> controls;
};

TEST_F(TouchHudMatchTest, AFingerOnTheMoveStickMovesTheLocalPilotAndItsMoveRingFollows) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content.Log->Lines());
    ASSERT_TRUE(match.ConnectAndStart(30)) << Log();
    gameplay->Initialize();  // the gameplay scene's start hands the core its input
    match.Netcode->SetSpawnFacades(true);
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            match.RespawnWhenDead();
            game::PawnEntity* pawn = match.LocalPawn();
            return pawn != nullptr && pawn->IsAlive() && LocalMoveRing() != nullptr;
        },
        30))
        << Log();
    // The HUD's phase service says so once the pilot is in play.
    gameplay->OnGameplayUIStateChange(input::GameplayUIState::Spawned);
    MoveRing* ring = LocalMoveRing();
    EXPECT_FALSE(ring->InUse());
    EXPECT_FALSE(ring->Arrow->IsEnabled());

    // Down in the move area, then a stick's full travel to the right.
    fingers.QueueTouch(7, TouchPhase::Began, MoveTouch);
    match.Frame();
    fingers.QueueTouch(7, TouchPhase::Moved, MoveTouch + engine::Vector2{StickTravel, 0.0f});
    match.Frame();
    EXPECT_TRUE(touch->MoveStickView->InUse());
    EXPECT_NEAR(touch->MoveStick()->Value().x, 1.0f, 1e-3f);
    EXPECT_TRUE(ring->InUse());
    EXPECT_TRUE(ring->Arrow->IsEnabled()) << "shown with the local pawn";
    EXPECT_GT(ring->Arrow->GetTransform().GetLocalPosition().x, 0.0f);

    const float start = match.LocalPawn()->Position().X;
    float farthest = start;
    match.FrameUntil(
        [&] {
            if (game::PawnEntity* pawn = match.LocalPawn()) farthest = std::max(farthest, pawn->Position().X);
            return farthest > start + 1.0f;
        },
        3.0);
    EXPECT_TRUE(gameplay->Container().State.MoveRight);
    EXPECT_GT(farthest, start + 1.0f) << "the pilot moved right";

    fingers.QueueTouch(7, TouchPhase::Ended, MoveTouch + engine::Vector2{StickTravel, 0.0f});
    match.Frame();
    EXPECT_FALSE(touch->MoveStickView->InUse());
    EXPECT_FALSE(ring->InUse());
    EXPECT_FALSE(ring->Arrow->IsEnabled());
    EXPECT_TRUE(match.FrameUntil([&] { return !gameplay->Container().State.MoveRight; }, 1.0))
        << "the pilot's next step stops pushing right";
}

}  // namespace
}  // namespace skyrend::hud
