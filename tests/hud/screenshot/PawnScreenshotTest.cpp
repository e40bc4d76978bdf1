// A loopback match against bots drawn for real in a window from the published content, the pilots' views
// carrying the HUD's parts as in the gameplay scene. After some seconds of play the camera is put over the
// local pilot, then over a bot, and each view is written as PNG for a person to look at. Probe points check
// that the local pilot is drawn where its view stands, that its health bar floats above it in its fill
// colour, and that a bot's name tag is drawn over the bot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "hud/gameplay/HudPawnParts.h"
#include "hud/overlays/HealthBarMeter.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/world/PresentedMatch.h"

namespace skyrend::hud {
namespace {

using namespace engine::screenshot;
using presentation::PawnFacade;
using presentation::PawnView;

// Far from every colour of the art.
const engine::Color Background{1.0f, 0.0f, 1.0f, 1.0f};
constexpr float Tolerance = 40.0f / 255.0f;
// Half the view's height in world units: a pilot is some forty pixels tall.
constexpr float CameraSize = 4.5f;
constexpr std::size_t Pixels = static_cast<std::size_t>(Width) * Height * 4;

bool Near(engine::Color got, engine::Color want) {
    return std::abs(got.r - want.r) <= Tolerance && std::abs(got.g - want.g) <= Tolerance &&
           std::abs(got.b - want.b) <= Tolerance;
}

std::string Show(engine::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool InkedNear(const std::vector<std::uint8_t>& pixels, const engine::Camera& camera, engine::Vector3 at,
               float reach) {
    return engine::screenshot::InkedNear(pixels, camera, at, reach, Background, Tolerance);
}

PawnView* ViewOf(const PawnFacade& facade) {
    return dynamic_cast<PawnView*>(facade.View());
}

// Drawn now: alive, spawned, out of its ghost time, its pilot loaded and shown.
bool Shown(const PawnFacade& facade) {
    const PawnView* view = ViewOf(facade);
    return facade.Entity() != nullptr && view != nullptr && facade.IsAlive() && facade.HasSpawned &&
           view->Renderer != nullptr && view->Renderer->IsEnabled();
}

class PawnScreenshotTest : public ::testing::Test {
protected:
    using Match = online::test::LoopbackMatch;

    PawnFacade* LocalPawn(Match& match) {
        return dynamic_cast<PawnFacade*>(match.Service->LocalPawnFacade());
    }

    // A shown bot whose name tag is up.
    PawnFacade* TaggedBot(Match& match) {
        for (const online::PawnEntry& entry : match.Service->PawnFacades()) {
            auto* pawn = dynamic_cast<PawnFacade*>(entry.Pawn);
            if (pawn == nullptr || pawn == LocalPawn(match) || !Shown(*pawn)) continue;
            if (ViewOf(*pawn)->Widgets.NameTag() != nullptr && ViewOf(*pawn)->Widgets.NameTag()->IsActive())
                return pawn;
        }
        return nullptr;
    }

    // The camera over `at`; the frame that follows is captured.
    static std::vector<std::uint8_t> CaptureOver(Match& match, engine::SdlBackend& sdl,
                                                 engine::Camera& camera, engine::Vector3 at) {
        camera.GetTransform().SetPosition({at.x, at.y, -10.0f});
        return CaptureFrame(sdl, [&match] { match.Frame(); });
    }

    engine::AnimationSystem animation;
};

TEST_F(PawnScreenshotTest, TheLocalPilotIsDrawnWithItsHealthBarAndABotWithItsNameTag) {
    OPEN_WINDOW_CONFIG_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>(), &animation);
    engine::SdlBackend& sdl = *window->sdl;
    // Stepped: each frame is 1/60 s of the room's, the network's and the engine's time.
    presentation::test::PresentedMatch presented{
        online::test::LoopbackMatchOptions{.DurationSeconds = 90, .Stepped = true},
        std::move(window->config)};
    Match& match = presented.match;
    ASSERT_TRUE(match.ArenasLoaded);
    const auto& log = *match.Content.log;
    presentation::RegisterPawnTemplates();
    engine::GameObject::Create("Pawn installers")
        .AddComponent<HudPawnPresentationInstaller>()
        .InstallBindings(match.Container);
    match.AfterFrame = [&match] { match.RespawnWhenDead(); };

    engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    cameraObject->SetTag("MainCamera");
    engine::Camera& camera = *cameraObject->GetComponent<engine::Camera>();
    camera.orthographicSize = CameraSize;
    camera.backgroundColor = Background;

    ASSERT_TRUE(match.ConnectAndStart(40)) << ::testing::PrintToString(log.Lines());
    match.Service->DelayedInitialize();
    match.Netcode->SetSpawnFacades(true);
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            return LocalPawn(match) != nullptr && Shown(*LocalPawn(match)) && TaggedBot(match) != nullptr;
        },
        40))
        << "the local pilot and a tagged bot are shown";
    // Some seconds of play; the local pilot respawns when it dies.
    ASSERT_FALSE(match.FrameUntil([] { return false; }, 3.0));
    ASSERT_TRUE(
        match.FrameUntil([&] { return LocalPawn(match) != nullptr && Shown(*LocalPawn(match)); }, 10));

    // The local pilot: its body where its view stands, and its bar above it in the bar's own fill colour.
    PawnView& local = *ViewOf(*LocalPawn(match));
    const engine::Vector3 at = local.GetTransform().GetPosition();
    const std::vector<std::uint8_t> mine = CaptureOver(match, sdl, camera, at);
    ASSERT_EQ(mine.size(), Pixels);
    Save(mine, "local-pilot.png");
    EXPECT_TRUE(InkedNear(mine, camera, local.Renderer->GetBounds().center, 0.3f))
        << "the local pilot's body";
    EXPECT_EQ(local.Widgets.NameTag(), nullptr) << "the local pilot has no name tag";
    auto* bar = dynamic_cast<HealthBarMeter*>(local.Widgets.HealthBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsActive());
    ASSERT_NE(bar->_healthFillImage, nullptr);
    EXPECT_GT(bar->_healthSlider->value(), 0.0f);
    // The fill starts at the bar's left end: probed a little inside it, the drawn health colour.
    const engine::Vector3 barAt = bar->Transform().GetPosition();
    const float halfWidth = bar->_barTransform->GetSizeDelta().x * bar->Transform().GetLossyScale().x * 0.5f;
    const engine::Color fill = PixelAt(mine, camera, {barAt.x - halfWidth * 0.8f, barAt.y, 0.0f});
    EXPECT_TRUE(Near(fill, bar->_healthFillImage->color))
        << Show(fill) << " where the health fill " << Show(bar->_healthFillImage->color) << " is drawn";
    EXPECT_GT(barAt.y, at.y + 1.0f) << "the bar floats above the pilot";

    // A bot: its name tag over it.
    PawnFacade* bot = TaggedBot(match);
    if (bot == nullptr) {
        ASSERT_TRUE(match.FrameUntil([&] { return TaggedBot(match) != nullptr; }, 10));
        bot = TaggedBot(match);
    }
    PawnView& other = *ViewOf(*bot);
    const std::vector<std::uint8_t> theirs =
        CaptureOver(match, sdl, camera, other.GetTransform().GetPosition());
    ASSERT_EQ(theirs.size(), Pixels);
    Save(theirs, "bot-pilot.png");
    const engine::Vector3 tag = other.Widgets.NameTag()->Transform().GetPosition();
    EXPECT_GT(tag.y, other.GetTransform().GetPosition().y + 0.5f) << "the tag is above the bot";
    EXPECT_TRUE(InkedNear(theirs, camera, tag, 0.2f)) << "the bot's name tag";
    EXPECT_TRUE(InkedNear(theirs, camera, other.Renderer->GetBounds().center, 0.3f)) << "the bot's body";
    EXPECT_FALSE(log.Contains("Failed to open"));
}

}  // namespace
}  // namespace skyrend::hud
