// The combat feed drawn for real in a window, as the gameplay scene composes the HUD: the local pilot alive,
// two awards from the server (a kill and an assist), a medal and a kill in the log. The picture is written as
// hud-kill-feed.png for a person to look at and checked at probe points: the feed's newest lines with their
// yellow points, the running score counted to the burst's total, the medal's badge in the medal row above
// them, and the kill log's row top right.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/content/Atlases.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/Medal.h"
#include "data/staticdata/StaticData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Container.h"
#include "game/entities/PlayerEntity.h"
#include "hud/feed/AwardMedal.h"
#include "hud/feed/KillFeed.h"
#include "hud/feed/ScrollingKillLog.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/state/HudStateTestSupport.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

using namespace engine::screenshot;

constexpr float Scale = static_cast<float>(Width) / 1920.0f;
constexpr engine::Color Magenta{1.0f, 0.0f, 1.0f, 1.0f};

// Pixels of `colour` (within a tolerance) in the reference-unit box.
int CountNear(const std::vector<std::uint8_t>& pixels, float left, float bottom, float right, float top,
              engine::Color colour, float tolerance) {
    int count = 0;
    for (int y = static_cast<int>(bottom * Scale); y < static_cast<int>(top * Scale); ++y) {
        for (int x = static_cast<int>(left * Scale); x < static_cast<int>(right * Scale); ++x) {
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
            if (std::abs(p[0] / 255.0f - colour.r) < tolerance &&
                std::abs(p[1] / 255.0f - colour.g) < tolerance &&
                std::abs(p[2] / 255.0f - colour.b) < tolerance)
                ++count;
        }
    }
    return count;
}

template <class... Signals>
void BindSignals(zarvo::IContainer& container) {
    (container.BindSelf<Signals>(), ...);
}

TEST(FeedScreenshotTest, TheKillFeedShowsTheAwardsUnderTheRunningScoreAndTheLogNamesTheKill) {
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.05f, 0.05f, 0.08f, 1.0f};

    // The client service's signals the HUD hears, in the project; the gameplay scene's container under it.
    zarvo::Container project;
    BindSignals<online::GameStateChangedSignal, online::GameTimerChangedSignal,
                online::LocalPawnCreatedSignal, online::ShowLoadingScreenSignal,
                online::InGameMenuToggledSignal, online::JoinRequestGrantedSignal,
                online::LocalPlayerKilledSignal, online::GameKillAwardSignal, online::GameMedalSignal,
                online::PawnKilledSignal, vireo::RequestLoadoutSignal>(project);
    project.Bind<zarvo::CustomColors>().AsSingle(
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load()));
    // One medal's record and its badge: a plain magenta square, a colour nothing else on the HUD has.
    auto statics = std::make_shared<data::StaticData>();
    statics->Medals.emplace();
    auto medal = std::make_shared<data::Medal>();
    medal->ID = static_cast<std::int32_t>(game::AwardMedalType::DoubleKill);
    medal->Name = "Double kill";
    medal->Asset = "MedalDoubleKill";
    statics->Medals->push_back(medal);
    auto staticData = std::make_shared<data::DataService>(std::make_shared<skyrend::test::RecordingLog>());
    staticData->Configure(statics);
    project.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(staticData));
    auto badgeTexture = std::make_shared<engine::Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) badgeTexture->SetPixel(x, y, Magenta);
    badgeTexture->Apply();
    auto badges = std::make_shared<engine::SpriteAtlas>();
    auto badge = engine::Sprite::Create(badgeTexture, {0.0f, 0.0f, 8.0f, 8.0f});
    badge->name = medal->Asset;
    badges->Add(badge);
    project.Bind<app::MedalsAtlas>().AsSingle(std::make_shared<app::MedalsAtlas>(badges));
    zarvo::Container scene{&project};
    auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
    installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
    installer.InstallBindings(scene);
    scene.CreateNoNLazyObjects();

    // The local pilot alive and spawned.
    test::FakePawn& pawn = test::MakePawn();
    project.Get<online::LocalPawnCreatedSignal>()->Fire(static_cast<online::IClientPawn*>(&pawn));
    scene.Get<GameplayUIStateChangeSignal>()->Fire(GameplayUIState::Spawned);
    // Two awards of the server; a kill in the log.
    project.Get<online::GameKillAwardSignal>()->Fire(game::AwardActionType::Kill, 100, 0);
    project.Get<online::GameKillAwardSignal>()->Fire(game::AwardActionType::Assist, 50, 0);
    game::PlayerEntity shooter, victim;
    shooter.PlayerID = 1;
    shooter.PlayerName = "Ace";
    victim.PlayerID = 2;
    victim.PlayerName = "Rook";
    project.Get<online::PawnKilledSignal>()->Fire(&victim, &shooter, online::KillInfo{});
    for (int i = 0; i < 60; ++i) window.engine->Step(1.0f / 60.0f);
    // A medal half a second before the picture: shown at once, still in its place (its points go to the feed
    // a second after it).
    project.Get<online::GameMedalSignal>()->Fire(game::AwardMedalType::DoubleKill, 25);
    for (int i = 0; i < 30; ++i) window.engine->Step(1.0f / 60.0f);

    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "hud-kill-feed.png");

    std::vector<AwardKill*> lines;
    for (AwardKill* line : engine::FindObjectsOfType<AwardKill>())
        if (line->Active()) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    AwardScore* score = engine::FindObjectOfType<AwardScore>();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->CurrentScore(), 150);
    EXPECT_EQ(score->_text->GetText(), "150");
    const zarvo::CustomColors colours = zarvo::CustomColors::Load();
    const engine::Color yellow{colours.Yellow().r, colours.Yellow().g, colours.Yellow().b, 1.0f};
    // The feed's lines (650..1270 x 700..800, two of 44 under the score's top at 799): their yellow points.
    EXPECT_GT(CountNear(picture, 650.0f, 700.0f, 1270.0f, 800.0f, yellow, 0.12f), 6) << "the lines' points";
    // Their dark backing left of the text.
    EXPECT_GT(CountNear(picture, 655.0f, 760.0f, 700.0f, 795.0f, {0.06f, 0.07f, 0.11f, 1.0f}, 0.08f), 10)
        << "the newest line's backing";
    // The running score above them (840..1080 x 808..878), orange.
    EXPECT_GT(CountNear(picture, 840.0f, 808.0f, 1080.0f, 878.0f, {0.95f, 0.6f, 0.1f, 1.0f}, 0.15f), 10)
        << "the running score";
    // The kill log's row under the top right corner: the names, in the enemy's colour (no local team yet).
    ScrollingKillLog* log = engine::FindObjectOfType<ScrollingKillLog>();
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->Entries().size(), 1u);
    const engine::Color red{colours.Red().r, colours.Red().g, colours.Red().b, 1.0f};
    EXPECT_GT(CountNear(picture, 1360.0f, 900.0f, 1880.0f, 945.0f, red, 0.15f), 6) << "the kill log's names";
    // The medal's badge (90 units square) at the medal row's left end, its centre 85.6 units under the row.
    AwardMedal* shown = engine::FindObjectOfType<AwardMedal>();
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(CountNear(picture, 620.0f, 846.0f, 700.0f, 926.0f, Magenta, 0.1f), 400) << "the medal's badge";
    EXPECT_EQ(CountNear(picture, 1100.0f, 700.0f, 1300.0f, 1000.0f, Magenta, 0.1f), 0) << "one badge only";
    scene.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
