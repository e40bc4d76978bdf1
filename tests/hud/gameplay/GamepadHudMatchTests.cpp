// A gamepad over a whole offline match on the desktop: the pad's sticks and triggers on the engine's input
// switch the UI's input selection to the gamepad, the gamepad device turns them into the local pilot's
// steps on the loopback server (move, aim, fire), and the local pawn's aim ring, there only while a pad is
// connected, follows the aim stick.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "hud/controls/AimRing.h"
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

using engine::GamepadAxis;

class GamepadHudMatchTest : public ::testing::Test {
protected:
    static constexpr int Pad = 1;

    GamepadHudMatchTest() {
        presentation::RegisterPawnTemplates();
        booted = content.Boot([this] { match.Engine.Step(0.016f); });
        presentation::test::ComposePawnScene<HudPawnPresentationInstaller>(match, content, scene, classes);
        input::GameplayInput::Parts parts = test::MatchInputParts(match, devices);
        parts.UIInput = ui;
        gameplay = std::make_shared<input::GameplayInput>(std::move(parts));
        controls = std::make_unique<PawnControlsScope>(
            scene.Get<PawnControlsLink>(), nullptr,
            std::shared_ptr<input::GamepadInput>(gameplay, gameplay->Gamepad()), gameplay->Settings());
        match.AfterFrame = [this] {
            const float now = engine::Time::UnscaledTime();
            devices.BeginFrame(now);
            ui->Tick();
            gameplay->Tick(now);
        };
    }
    ~GamepadHudMatchTest() override {
        match.AfterFrame = nullptr;
        steps.reset();
        controls.reset();
        gameplay->Dispose();
        gameplay.reset();
        zarvo::ProjectContext::SetSceneContainer(nullptr);
    }

    AimRing* LocalAimRing() const {
        auto* facade = dynamic_cast<presentation::PawnFacade*>(match.Service->LocalPawnFacade());
        auto* view = facade != nullptr ? dynamic_cast<presentation::PawnView*>(facade->View()) : nullptr;
        return view != nullptr ? view->GetGameObject().GetComponentInChildren<AimRing>(true) : nullptr;
    }
    std::string Log() const { return ::testing::PrintToString(match.Content.log->Lines()); }
    void Axis(GamepadAxis axis, float value) { devices.QueueGamepadAxis(Pad, axis, value); }
    // Frames until a step pulled from now on holds; the limit is simulated time (the match is stepped).
    template <class Holds>
    bool Pulled(Holds holds, double seconds = 10.0) {
        const std::size_t from = steps->Steps.size();
        return match.FrameUntil([&] { return steps->AnySince(from, holds); }, seconds);
    }

    vireo::EntityRegistry classes;
    online::test::LoopbackMatch match{
        online::test::LoopbackMatchOptions{.DurationSeconds = 60, .Stepped = true}};
    skyrend::test::PublishedContent content;
    bool booted = false;
    zarvo::Container scene;
    engine::InputSystem devices;
    std::shared_ptr<engine::ui::UIInputController> ui =
        std::make_shared<engine::ui::UIInputController>(nullptr, nullptr, devices);
    std::shared_ptr<input::GameplayInput> gameplay;
    std::unique_ptr<PawnControlsScope> controls;
    std::unique_ptr<test::PulledSteps> steps;
};

TEST_F(GamepadHudMatchTest, APadMovesAimsAndFiresTheLocalPilotAndItsAimRingFollows) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content.Log->Lines());
    ASSERT_TRUE(match.ConnectAndStart(30)) << Log();
    gameplay->Initialize();
    match.Netcode->SetSpawnFacades(true);
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            match.RespawnWhenDead();
            game::PawnEntity* pawn = match.LocalPawn();
            return pawn != nullptr && pawn->IsAlive() && LocalAimRing() != nullptr;
        },
        30))
        << Log();
    gameplay->OnGameplayUIStateChange(input::GameplayUIState::Spawned);
    steps = std::make_unique<test::PulledSteps>(*match.Service, gameplay->Controller());
    AimRing* ring = LocalAimRing();
    EXPECT_FALSE(ring->GetGameObject().ActiveInHierarchy()) << "no pad yet: only the desktop reticle aims";

    devices.QueueGamepadConnected(Pad, "pad", engine::GamepadFamily::Xbox, 0);
    match.Frame();
    EXPECT_TRUE(ring->GetGameObject().ActiveInHierarchy()) << "the pad's aim ring comes with the pad";

    // The left stick to the right: the input selection turns to the pad, and the pilot moves right.
    Axis(GamepadAxis::LeftX, 1.0f);
    // Read while the stick is held: a downed pilot's input is cleared, and the bots may down him on the way.
    EXPECT_TRUE(match.FrameUntil([&] { return gameplay->Container().State.MoveRight; }, 3.0));
    EXPECT_TRUE(gameplay->Controller().IsGamepadConnected());
    EXPECT_TRUE(test::LocalPilotTravels(match, {1.0f, 0.0f})) << "the pilot moved right";
    Axis(GamepadAxis::LeftX, 0.0f);
    EXPECT_TRUE(Pulled([](const game::PlayerInputState& s) { return !s.MoveRight; }));

    // The right stick straight up aims up (90 degrees from +x in the step) and the aim ring follows it.
    Axis(GamepadAxis::RightY, 1.0f);
    EXPECT_TRUE(Pulled([](const game::PlayerInputState& s) { return std::abs(s.Angle - 90.0f) < 1.0f; }))
        << "the pilot aims up";
    EXPECT_TRUE(ring->InUse());
    EXPECT_GT(ring->Arrow->GetTransform().GetLocalPosition().y, 0.0f);

    // The right trigger fires.
    Axis(GamepadAxis::RightTrigger, 1.0f);
    EXPECT_TRUE(Pulled([](const game::PlayerInputState& s) { return s.Fire; })) << "the pilot fires";
    Axis(GamepadAxis::RightTrigger, 0.0f);
    Axis(GamepadAxis::RightY, 0.0f);
    EXPECT_TRUE(match.FrameUntil([&] { return !ring->InUse(); }, 5.0))
        << "the released aim stick recentres the ring";

    devices.QueueGamepadDisconnected(Pad);
    match.Frame();
    EXPECT_FALSE(ring->GetGameObject().ActiveInHierarchy()) << "the pad's aim ring goes with the pad";
}

}  // namespace
}  // namespace skyrend::hud
