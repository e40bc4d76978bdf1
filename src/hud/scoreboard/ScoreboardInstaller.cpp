#include "hud/scoreboard/ScoreboardInstaller.h"

#include <iterator>
#include <vector>

#include "app/audio/AudioService.h"
#include "app/boot/BootUi.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Installers.h"
#include "hud/feed/HudLabel.h"
#include "hud/menu/SpectatorListView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/HudServices.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::hud {

namespace {

using app::bootui::Child;

constexpr engine::Color PanelColour{0.06f, 0.07f, 0.11f, 0.9f};
constexpr engine::Color BannerColour{0.95f, 0.6f, 0.1f, 1.0f};
constexpr engine::Vector2 RowSize{560.0f, 40.0f};
constexpr float ColumnWidth = 90.0f;
constexpr ScoreboardColumn ShownColumns[] = {ScoreboardColumn::Score, ScoreboardColumn::Kills,
                                             ScoreboardColumn::Deaths, ScoreboardColumn::Assists};

engine::ui::Text& Centred(engine::GameObject& parent, const char* name, engine::Vector2 size,
                          engine::Vector2 position, int fontSize) {
    return HudLabel(parent, name, {0.5f, 0.5f}, size, position, fontSize, engine::TextAnchor::MiddleCenter);
}

ScoreboardTeamHeader& Header(engine::GameObject& panel, const char* name, game::GameTeam team, float x) {
    engine::GameObject& object = Child(panel, name, {0.5f, 1.0f}, {RowSize.x, 56.0f}, {x, -50.0f});
    auto& background = object.AddComponent<engine::ui::Image>();
    engine::ui::Text& teamName = HudLabel(object, "TeamName", {0.0f, 0.5f}, {360.0f, 50.0f}, {190.0f, 0.0f},
                                          32, engine::TextAnchor::MiddleLeft);
    engine::ui::Text& score = Centred(object, "Score", {120.0f, 50.0f}, {210.0f, 0.0f}, 36);
    auto& header = object.AddComponent<ScoreboardTeamHeader>();
    header.Team = team;
    header.Background = &background;
    header.TeamNameText = &teamName;
    header.ScoreText = &score;
    return header;
}

// The mode, map, mutator and timer strip along the panel's top edge, shown with the panel.
ScoreboardHeaderView& HeaderStrip(engine::GameObject& panel) {
    engine::GameObject& strip =
        Child(panel, "ScoreboardHeader", {0.5f, 1.0f}, {1200.0f, 56.0f}, {0.0f, 32.0f});
    strip.AddComponent<engine::ui::Image>().color = PanelColour;
    auto& header = strip.AddComponent<ScoreboardHeaderView>();
    header.GameModeIcon = &Child(strip, "ModeIcon", {0.0f, 0.5f}, {44.0f, 44.0f}, {34.0f, 0.0f})
                               .AddComponent<engine::ui::Image>();
    header.GameModeIcon->preserveAspect = true;
    header.GameModeIcon->SetEnabled(false);  // shown once the mode's icon arrives
    const auto left = engine::TextAnchor::MiddleLeft;
    // One line each: a long mode name runs on rather than wrapping out of the strip.
    header.GameModeText = &HudLabel(strip, "Mode", {0.0f, 0.5f}, {300.0f, 50.0f}, {220.0f, 0.0f}, 26, left);
    header.MapText = &HudLabel(strip, "Map", {0.0f, 0.5f}, {300.0f, 50.0f}, {530.0f, 0.0f}, 28, left);
    header.MutatorText = &HudLabel(strip, "Mutator", {0.0f, 0.5f}, {260.0f, 50.0f}, {820.0f, 0.0f}, 24, left);
    for (engine::ui::Text* text : {header.GameModeText, header.MapText, header.MutatorText}) {
        text->settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    }
    header.TimerText = &HudLabel(strip, "Timer", {1.0f, 0.5f}, {220.0f, 50.0f}, {-130.0f, 0.0f}, 30,
                                 engine::TextAnchor::MiddleRight);
    return header;
}

engine::Transform& List(engine::GameObject& panel, const char* name, float x) {
    // Rows hang from the list's top edge.
    return Child(panel, name, {0.5f, 1.0f}, {RowSize.x, 0.0f}, {x, -100.0f}).GetTransform();
}

}  // namespace

const engine::Prefab& ScoreboardInstaller::EntryTemplate() {
    static const engine::Prefab prefab("ScoreboardEntry", [](engine::GameObject& root) {
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(root);
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetSizeDelta(RowSize);
        auto& background = root.AddComponent<engine::ui::Image>();
        engine::ui::Text& clan = HudLabel(root, "ClanTag", {0.0f, 0.5f}, {80.0f, 36.0f}, {45.0f, 0.0f}, 20,
                                          engine::TextAnchor::MiddleCenter);
        engine::ui::Text& name = HudLabel(root, "Name", {0.0f, 0.5f}, {200.0f, 36.0f}, {190.0f, 0.0f}, 24,
                                          engine::TextAnchor::MiddleLeft);
        std::vector<engine::ui::Text*> columns;
        float x = RowSize.x - ColumnWidth * static_cast<float>(std::size(ShownColumns)) + ColumnWidth / 2.0f;
        for (std::size_t i = 0; i < std::size(ShownColumns); ++i, x += ColumnWidth) {
            columns.push_back(&HudLabel(root, "Column", {0.0f, 0.5f}, {ColumnWidth, 36.0f}, {x, 0.0f}, 24,
                                        engine::TextAnchor::MiddleCenter));
        }
        root.SetActive(false);
        auto& row = root.AddComponent<ScoreboardEntryView>();
        row.Background = &background;
        row.NameText = &name;
        row.ClanTagText = &clan;
        row.ColumnTexts = std::move(columns);
        root.SetActive(true);
    });
    return prefab;
}

ScoreboardObjects ScoreboardInstaller::Build(engine::GameObject& hudRoot) {
    ScoreboardObjects made;

    // The game-over place: off until the end-of-round banner has finished.
    engine::GameObject& anchor =
        Child(hudRoot, "ScoreboardGameOverLocation", {0.5f, 0.5f}, {}, {0.0f, -60.0f});
    made.GameOverLocation = &anchor.GetTransform();

    engine::GameObject& board = Child(hudRoot, "Scoreboard", {0.5f, 0.5f}, {}, {});
    engine::GameObject& panel = Child(board, "Panel", {0.5f, 0.5f}, {1200.0f, 560.0f}, {});
    panel.AddComponent<engine::ui::Image>().color = PanelColour;
    made.View = &board.AddComponent<ScoreboardViewV2>();
    made.View->Panel = &panel;
    made.View->Team1Header = &Header(panel, "Team1Header", game::GameTeam::Team1, -300.0f);
    made.View->Team2Header = &Header(panel, "Team2Header", game::GameTeam::Team2, 300.0f);
    made.View->Team1List = &List(panel, "Team1List", -300.0f);
    made.View->Team2List = &List(panel, "Team2List", 300.0f);
    made.Spectators = &board.AddComponent<SpectatorListView>();
    made.Spectators->Text = &HudLabel(panel, "Spectators", {0.5f, 0.0f}, {1160.0f, 40.0f}, {0.0f, 30.0f}, 24,
                                      engine::TextAnchor::MiddleLeft);
    made.Header = &HeaderStrip(panel);
    made.View->Display(false);

    engine::GameObject& survival = Child(hudRoot, "SurvivalScoreboard", {0.5f, 0.5f}, {}, {});
    engine::GameObject& survivalPanel = Child(survival, "Panel", {0.5f, 0.5f}, {600.0f, 200.0f}, {});
    survivalPanel.AddComponent<engine::ui::Image>().color = PanelColour;
    made.SurvivalView = &survival.AddComponent<SurvivalScoreboardView>();
    made.SurvivalView->Panel = &survivalPanel;
    made.SurvivalView->ScoreText = &Centred(survivalPanel, "Score", {560.0f, 120.0f}, {}, 72);
    made.SurvivalView->Display(false);
    anchor.SetActive(false);

    engine::GameObject& end = Child(hudRoot, "GameEnd", {0.5f, 0.66f}, {}, {});
    engine::GameObject& banner = Child(end, "Banner", {0.5f, 0.5f}, {1400.0f, 200.0f}, {});
    banner.AddComponent<engine::ui::Image>().color = PanelColour;
    engine::ui::Text& title = Centred(banner, "Title", {1360.0f, 180.0f}, {}, 110);
    title.color = BannerColour;
    made.End = &end.AddComponent<GameEnd>();
    made.End->Banner = &banner;
    made.End->TitleText = &title;

    return made;
}

void ScoreboardInstaller::InstallBindings(zarvo::IContainer& container, const ScoreboardObjects& o,
                                          std::shared_ptr<IScoreboardSource> source) {
    container.BindSelf<GameEndCompletedSignal>();
    auto rows = std::make_shared<ScoreboardEntryFactory>(&EntryTemplate(), ScoreboardElementPoolSize);
    rows->Initialize();
    if (o.View != nullptr) {
        o.View->EntryFactory = rows;
        o.View->Colors = container.Get<zarvo::CustomColors>();
        container.Bind<ScoreboardViewV2>().AsSingle(*o.View).NonLazy();
    }
    if (o.Header != nullptr) {
        container.Bind<ScoreboardHeaderView>().AsSingle(*o.Header);
        zarvo::BindMade<ScoreboardHeaderController>(container, [header = o.Header](zarvo::IContainer& c) {
            auto controller = std::make_shared<ScoreboardHeaderController>(header);
            controller->GameModeChangedSignal = c.Get<online::GameModeChangedSignal>();
            controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
            controller->GameTimerChangedSignal = c.Get<online::GameTimerChangedSignal>();
            controller->GameEndCompletedSignal = c.Get<GameEndCompletedSignal>();
            controller->NavigationBarSignal = c.Get<NavigationBarSignal>();
            controller->Match = c.Get<IHudMatch>();
            controller->GameModeSpriteAtlas = c.Get<app::GameModeSpriteAtlas>();
            controller->DataService = c.Get<data::IDataService>();
            return controller;
        }).NonLazy();
    }
    if (o.Spectators != nullptr) {
        o.Spectators->SpectateListChangedSignal = container.Get<online::SpectateListChangedSignal>();
        o.Spectators->ClientService = container.Get<online::SkyrendClientService>();
        container.Bind<SpectatorListView>().AsSingle(*o.Spectators).NonLazy();
    }
    if (o.End != nullptr) {
        o.End->GameStateChangedSignal = container.Get<online::GameStateChangedSignal>();
        o.End->GameEndCompletedSignal = container.Get<GameEndCompletedSignal>();
        o.End->Match = container.Get<IHudMatch>();
        o.End->Source = source;
        o.End->AudioService = container.Get<app::AudioService>().get();
    }
    // The banner sits on the HUD canvas; the project's routine runner outlives it.
    zarvo::ZarvoBehaviour* runner = container.Get<zarvo::CoroutineStarter>().get();
    if (runner == nullptr) runner = o.End;
    zarvo::BindMade<ScoreboardControllerV2>(container, [o, source, runner](zarvo::IContainer& c) {
        auto controller =
            std::make_shared<ScoreboardControllerV2>(o.GameOverLocation, o.SurvivalView, o.View);
        controller->ActivateScoreboardSignal = c.Get<input::ActivateScoreboardSignal>();
        controller->GameEndCompletedSignal = c.Get<GameEndCompletedSignal>();
        controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        controller->Source = source;
        controller->CoroutineStarter = runner;
        return controller;
    }).NonLazy();
}

}  // namespace skyrend::hud
