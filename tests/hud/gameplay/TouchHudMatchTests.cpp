// The touch controls over a whole offline match: fingers on the engine's input become the touch service's
// events, the touch HUD routes them to its sticks, the touch device turns the move stick into the local
// pilot's steps on the loopback server, and the local pawn's view shows the move ring the HUD's parts
// made for it, following the stick. The HUD's perk, dodge and jetpack buttons reach the touch device too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "hud/controls/PerkButtonDisplay.h"
#include "hud/controls/ReadyPerkPlayer.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/gameplay/HudMatchInput.h"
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

        // The touch HUD on a screen-sized overlay canvas, and the gameplay input with the touch device
        // over it, as a touch screen composes them.
        engine::GameObject& canvasObject = engine::GameObject::Create("HUD");
        engine::ui::EnsureRectTransform(canvasObject).SetSizeDelta({1280.0f, 720.0f});
        canvasObject.AddComponent<engine::ui::Canvas>().PlaceRoot(1280, 720);
        touch = BuildTouchHud(canvasObject, *HudLayouts::Own(), [] { return engine::Time::ScaledTime(); });
        if (touch == nullptr) {
            ADD_FAILURE() << "the touch controls' layout was not built";
            return;
        }
        // The perk button counts a press while its display shows the perk charged.
        perkDisplay = &engine::GameObject::Create("PerkDisplay").AddComponent<PerkButtonDisplay>();
        perkDisplay->Client = test::ReadyPerkPlayer::Service();
        perkDisplay->OnPerkChargeChanged(test::ReadyPerkPlayer::ID, 1, 1);
        touch->PerkDisplay = perkDisplay;
        input::GameplayInput::Parts parts = test::MatchInputParts(match, fingers);
        parts.UseTouch = true;
        parts.TouchDedicatedJetpackChanged = jetpackSetting;
        parts.Hud.MoveStick = touch->MoveStick();
        parts.Hud.PrimaryStick = touch->PrimaryStick();
        parts.Hud.SecondaryStick = touch->SecondaryStick();
        parts.Hud.MobileHud = &touch->GetGameObject();
        parts.Hud.TouchButtons = touch;
        gameplay = std::make_shared<input::GameplayInput>(std::move(parts));
        touch->TouchInputService =
            std::shared_ptr<input::ITouchInputService>(gameplay, gameplay->TouchService());
        touch->TouchDedicatedJetpackChangedSignal = jetpackSetting;
        touch->Initialize();
        controls = std::make_unique<PawnControlsScope>(
            scene.Get<PawnControlsLink>(), touch,
            std::shared_ptr<input::GamepadInput>(gameplay, gameplay->Gamepad()), gameplay->Settings());
        match.AfterFrame = [this] {
            const float now = engine::Time::UnscaledTime();
            fingers.BeginFrame(now);
            gameplay->Tick(now);
        };
    }
    ~TouchHudMatchTest() override {
        match.AfterFrame = nullptr;
        steps.reset();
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

    // The match running, the local pilot alive and in play, its steps recorded.
    bool PilotInPlay() {
        if (!booted || !match.ConnectAndStart(30)) return false;
        gameplay->Initialize();  // the gameplay scene's start hands the core its input
        match.Netcode->SetSpawnFacades(true);
        if (!match.FrameUntil(
                [&] {
                    match.RespawnWhenDead();
                    game::PawnEntity* pawn = match.LocalPawn();
                    return pawn != nullptr && pawn->IsAlive() && LocalMoveRing() != nullptr;
                },
                30))
            return false;
        // The HUD's phase service says so once the pilot is in play.
        gameplay->OnGameplayUIStateChange(input::GameplayUIState::Spawned);
        steps = std::make_unique<test::PulledSteps>(*match.Service, gameplay->Controller());
        return true;
    }

    vireo::EntityRegistry classes;
    online::test::LoopbackMatch match{
        online::test::LoopbackMatchOptions{.DurationSeconds = 60, .Stepped = true}};
    skyrend::test::PublishedContent content;
    bool booted = false;
    zarvo::Container scene;
    engine::InputSystem fingers;
    TouchHUDPackage* touch = nullptr;
    std::shared_ptr<input::GameplayInput> gameplay;
    std::unique_ptr<PawnControlsScope> controls;
    std::shared_ptr<input::TouchDedicatedJetpackChangedSignal> jetpackSetting =
        std::make_shared<input::TouchDedicatedJetpackChangedSignal>();
    PerkButtonDisplay* perkDisplay = nullptr;
    std::unique_ptr<test::PulledSteps> steps;
};

TEST_F(TouchHudMatchTest, AFingerOnTheMoveStickMovesTheLocalPilotAndItsMoveRingFollows) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content.Log->Lines());
    ASSERT_TRUE(PilotInPlay()) << Log();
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

    const bool movedRight = test::LocalPilotTravels(match, {1.0f, 0.0f});
    EXPECT_TRUE(gameplay->Container().State.MoveRight);
    EXPECT_TRUE(movedRight) << "the pilot moved right";

    fingers.QueueTouch(7, TouchPhase::Ended, MoveTouch + engine::Vector2{StickTravel, 0.0f});
    match.Frame();
    EXPECT_FALSE(touch->MoveStickView->InUse());
    EXPECT_FALSE(ring->InUse());
    EXPECT_FALSE(ring->Arrow->IsEnabled());
    EXPECT_TRUE(match.FrameUntil([&] { return !gameplay->Container().State.MoveRight; }, 1.0))
        << "the pilot's next step stops pushing right";
}

// The primary fire stick, bottom right: pulled up to its rim the local pilot aims up.
TEST_F(TouchHudMatchTest, AFingerPullingTheFireStickUpAimsTheLocalPilot) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content.Log->Lines());
    ASSERT_TRUE(PilotInPlay()) << Log();
    constexpr engine::Vector2 FireTouch{1020.0f, 260.0f};
    constexpr float FireTravel = 110.0f;
    const std::size_t from = steps->Steps.size();
    fingers.QueueTouch(8, TouchPhase::Began, FireTouch);
    match.Frame();
    fingers.QueueTouch(8, TouchPhase::Moved, FireTouch + engine::Vector2{0.0f, FireTravel});
    match.Frame();
    EXPECT_TRUE(touch->PrimaryStickView->InUse());
    EXPECT_TRUE(match.FrameUntil(
        [&] {
            return steps->AnySince(
                from, [](const game::PlayerInputState& s) { return std::abs(s.Angle - 90.0f) < 1.0f; });
        },
        1.0))
        << "the pilot aims up";
    fingers.QueueTouch(8, TouchPhase::Ended, FireTouch + engine::Vector2{0.0f, FireTravel});
    match.Frame();
    EXPECT_FALSE(touch->PrimaryStickView->InUse());
}

// The primary fire stick dragged through the engine's touch queue to its rim fires the local pilot's
// weapon: its steps ask for fire and its predicted pawn shoots.
TEST_F(TouchHudMatchTest, AFingerDraggingTheFireStickFiresTheLocalPilotsWeapon) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content.Log->Lines());
    ASSERT_TRUE(PilotInPlay()) << Log();
    // Out of the spawn ghosting a pilot's shots count.
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            const game::PawnEntity* pawn = match.LocalPawn();
            return pawn != nullptr && !pawn->IsGhosted;
        },
        10.0));
    constexpr engine::Vector2 FireTouch{1020.0f, 260.0f};
    const engine::Vector2 rim = FireTouch + engine::Vector2{StickTravel, 0.0f};
    const std::uint8_t shotBefore = match.LocalPawn()->ShotID();
    const std::size_t from = steps->Steps.size();
    fingers.QueueTouch(9, TouchPhase::Began, FireTouch);
    match.Frame();
    fingers.QueueTouch(9, TouchPhase::Moved, rim);
    match.Frame();
    EXPECT_TRUE(touch->PrimaryStick()->InFireZone()) << "one stick's travel reaches the rim";
    EXPECT_TRUE(match.FrameUntil(
        [&] {
            const game::PawnEntity* pawn = match.LocalPawn();
            return pawn != nullptr && pawn->ShotID() != shotBefore;
        },
        2.0))
        << "the pilot shoots";
    EXPECT_TRUE(
        steps->AnySince(from, [](const game::PlayerInputState& s) { return s.Fire && !s.IsSecondary; }));
    fingers.QueueTouch(9, TouchPhase::Ended, rim);
    match.Frame();
    EXPECT_TRUE(match.FrameUntil([&] { return !gameplay->Container().State.Fire; }, 1.0))
        << "the lifted finger stops the fire";
}

// Each button of the touch HUD makes the local pilot's next step do its thing; the jetpack button shows
// and flies only while the user's dedicated-jetpack setting is on.
TEST_F(TouchHudMatchTest, ThePerkDodgeAndJetpackButtonsDriveTheLocalPilotsSteps) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content.Log->Lines());
    ASSERT_TRUE(PilotInPlay()) << Log();
    ASSERT_NE(touch->CanvasGroup, nullptr);
    EXPECT_EQ(touch->CanvasGroup->alpha, 1.0f) << "a pilot in play sees the touch HUD";
    EXPECT_TRUE(touch->CanvasGroup->blocksRaycasts) << "and its buttons take fingers";
    engine::ui::PointerEventData pointer;
    const auto pressed = [&](auto holds) {
        const std::size_t from = steps->Steps.size();
        return match.FrameUntil([&] { return steps->AnySince(from, holds); }, 1.0);
    };

    touch->PerkButton->onClick.Invoke();
    EXPECT_TRUE(pressed([](const game::PlayerInputState& s) { return s.UsePerk; })) << "perk";
    // A pilot dodges once out of its spawn ghosting, with the dodge recharged.
    EXPECT_TRUE(match.FrameUntil(
        [&] {
            const game::PawnEntity* pawn = match.LocalPawn();
            return pawn != nullptr && !pawn->IsGhosted && pawn->CanDodge();
        },
        10.0));
    touch->DodgeButton->OnPointerDown(pointer);
    EXPECT_TRUE(pressed([](const game::PlayerInputState& s) { return s.Dodge; })) << "dodge";

    EXPECT_FALSE(touch->JetpackButton->GetGameObject().ActiveSelf()) << "the setting is off";
    jetpackSetting->Fire(true);
    EXPECT_TRUE(touch->JetpackButton->GetGameObject().ActiveSelf());
    touch->JetpackButton->OnPointerDown(pointer);
    EXPECT_TRUE(test::LocalPilotTravels(match, {0.0f, 1.0f})) << "the held jetpack button flies the pilot";
    EXPECT_TRUE(gameplay->Container().State.MoveUp);
    touch->JetpackButton->OnPointerUp(pointer);
    EXPECT_TRUE(match.FrameUntil([&] { return !gameplay->Container().State.MoveUp; }, 1.0));

    // Switched off: the button hides, and the move stick flies again.
    jetpackSetting->Fire(false);
    EXPECT_FALSE(touch->JetpackButton->GetGameObject().ActiveSelf());
    touch->JetpackButton->OnPointerDown(pointer);
    const std::size_t from = steps->Steps.size();
    match.FrameUntil([&] { return steps->Steps.size() >= from + 3; }, 1.0);
    EXPECT_FALSE(steps->AnySince(from, [](const game::PlayerInputState& s) { return s.MoveUp; }))
        << "a held button flies only with the setting on";
}

}  // namespace
}  // namespace skyrend::hud
