#include "hud/scoreboard/ScoreboardInstaller.h"

#include <iterator>
#include <vector>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/boot/BootUi.h"
#include "app/content/Atlases.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Installers.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "hud/feed/HudLabel.h"
#include "hud/menu/SpectatorListView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ReconnectDialogs.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSkin.h"
#include "localization/catalogue/Loc.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

namespace {

using app::bootui::Child;

constexpr engine::Color BannerColour{0.95f, 0.6f, 0.1f, 1.0f};
constexpr engine::Color RowColour{0.14f, 0.15f, 0.2f, 1.0f};
constexpr engine::Color InkColour{0.1f, 0.1f, 0.12f, 1.0f};
constexpr engine::Vector2 PanelSize{1100.0f, 900.0f};
constexpr engine::Vector2 RowSize{1000.0f, 72.0f};

engine::ui::Text& Centred(engine::GameObject& parent, const char* name, engine::Vector2 size,
                          engine::Vector2 position, int fontSize) {
    return HudLabel(parent, name, {0.5f, 0.5f}, size, position, fontSize, engine::TextAnchor::MiddleCenter);
}

// An object of the list: anchored and pivoted at its top centre, so that its place is its offset down.
engine::ui::RectTransform& ListItem(engine::GameObject& root, engine::Vector2 size) {
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(root);
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta(size);
    return rect;
}

// Labels for every column a row or header may show, against its right edge.
std::vector<engine::ui::Text*> Columns(engine::GameObject& parent, int fontSize) {
    std::vector<engine::ui::Text*> labels;
    for (int i = 0; i < ScoreboardColumnCount; ++i) {
        labels.push_back(&HudLabel(parent, "Column", {1.0f, 0.5f}, {ScoreboardEntryView::ColumnWidth, 50.0f},
                                   {}, fontSize, engine::TextAnchor::MiddleCenter));
        labels.back()->GetGameObject().SetActive(false);
    }
    return labels;
}

engine::ui::Button& TextButton(engine::GameObject& parent, const char* name, const char* text,
                               engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    engine::GameObject& object = Child(parent, name, anchor, size, position);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = BannerColour;
    auto& button = object.AddComponent<engine::ui::Button>();
    button.targetGraphic = &image;
    Centred(object, "Label", size, {}, 28).color = InkColour;
    object.GetComponentInChildren<engine::ui::Text>()->SetText(text);
    return button;
}

// The mode, map, mutator and timer strip along the panel's top edge, shown with the panel.
ScoreboardHeaderView& HeaderStrip(engine::GameObject& panel) {
    engine::GameObject& strip =
        Child(panel, "ScoreboardHeader", {0.5f, 1.0f}, {1200.0f, 56.0f}, {0.0f, 32.0f});
    SkinnedPanel(strip.AddComponent<engine::ui::Image>());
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

// One wave's block of the survival panel.
SurvivalScoreboardWaveResultView& WaveBlock(engine::GameObject& panel, int index) {
    constexpr engine::Vector2 Size{190.0f, 330.0f};
    engine::GameObject& block =
        Child(panel, "Wave", {0.5f, 0.5f}, Size, {(static_cast<float>(index) - 2.0f) * 205.0f, 20.0f});
    block.AddComponent<engine::ui::Image>().color = RowColour;
    auto& view = block.AddComponent<SurvivalScoreboardWaveResultView>();
    view.WaveNumberText = &Centred(block, "WaveNumber", {180.0f, 40.0f}, {0.0f, 135.0f}, 28);
    view.WaveNumberText->color = BannerColour;
    view.KillsCaption = &Centred(block, "KillsCaption", {180.0f, 30.0f}, {0.0f, 95.0f}, 20);
    view.KillsScoreText = &Centred(block, "Kills", {180.0f, 30.0f}, {0.0f, 68.0f}, 26);
    view.MedalsCaption = &Centred(block, "MedalsCaption", {180.0f, 30.0f}, {0.0f, 35.0f}, 20);
    view.MedalsScoreText = &Centred(block, "Medals", {180.0f, 30.0f}, {0.0f, 8.0f}, 26);
    engine::GameObject& time = Child(block, "Time", {0.5f, 0.5f}, {180.0f, 60.0f}, {0.0f, -40.0f});
    view.TimeBlock = &time;
    view.TimeCaption = &Centred(time, "TimeCaption", {180.0f, 30.0f}, {0.0f, 15.0f}, 20);
    view.TimeScoreText = &Centred(time, "TimeBonus", {180.0f, 30.0f}, {0.0f, -12.0f}, 26);
    engine::GameObject& result = Child(block, "Result", {0.5f, 0.5f}, {180.0f, 80.0f}, {0.0f, -110.0f});
    view.ResultBlock = &result;
    view.ResultGroup = &result.AddComponent<engine::ui::CanvasGroup>();
    view.MultiplierText = &Centred(result, "Multiplier", {180.0f, 36.0f}, {0.0f, 18.0f}, 30);
    view.MultiplierText->color = BannerColour;
    view.WaveTotalText = &Centred(result, "WaveTotal", {180.0f, 36.0f}, {0.0f, -18.0f}, 28);
    view.InProgressMark = &Centred(block, "InProgress", {180.0f, 30.0f}, {0.0f, -140.0f}, 22).GetGameObject();
    view.InProgressMark->GetComponent<engine::ui::Text>()->SetText("...");
    view.FailedMark = &Centred(block, "Failed", {180.0f, 30.0f}, {0.0f, -140.0f}, 26).GetGameObject();
    view.FailedMark->GetComponent<engine::ui::Text>()->SetText("X");
    view.FailedMark->GetComponent<engine::ui::Text>()->color = {0.9f, 0.25f, 0.2f, 1.0f};
    block.SetActive(false);
    return view;
}

}  // namespace

const engine::Prefab& ScoreboardInstaller::EntryTemplate() {
    static const engine::Prefab prefab("ScoreboardEntry", [](engine::GameObject& root) {
        ListItem(root, RowSize);
        auto& background = root.AddComponent<engine::ui::Image>();
        background.raycastTarget = false;
        engine::GameObject& placement = Child(root, "Placement", {0.0f, 0.5f}, {60.0f, 60.0f}, {40.0f, 0.0f});
        engine::ui::Text& place = Centred(placement, "Number", {60.0f, 60.0f}, {}, 32);
        place.color = BannerColour;
        placement.SetActive(false);
        auto& badge = Child(root, "Badge", {0.0f, 0.5f}, {52.0f, 52.0f}, {104.0f, 0.0f})
                          .AddComponent<engine::ui::Image>();
        badge.preserveAspect = true;
        badge.SetEnabled(false);
        engine::ui::Text& clan = HudLabel(root, "ClanTag", {0.0f, 0.5f}, {110.0f, 50.0f}, {190.0f, 0.0f}, 22,
                                          engine::TextAnchor::MiddleCenter);
        engine::ui::Text& name = HudLabel(root, "Name", {0.0f, 0.5f}, {260.0f, 50.0f}, {380.0f, 0.0f}, 30,
                                          engine::TextAnchor::MiddleLeft);
        // The status marks between the name and the columns.
        engine::ui::Text& ready = HudLabel(root, "Ready", {0.0f, 0.5f}, {40.0f, 34.0f}, {530.0f, 14.0f}, 26,
                                           engine::TextAnchor::MiddleCenter);
        ready.SetText("\xE2\x9C\x93");
        ready.GetGameObject().SetActive(false);
        engine::ui::Text& host = HudLabel(root, "Host", {0.0f, 0.5f}, {60.0f, 26.0f}, {530.0f, -18.0f}, 14,
                                          engine::TextAnchor::MiddleCenter);
        host.SetText("HOST");
        host.GetGameObject().SetActive(false);
        std::vector<engine::ui::Text*> columns = Columns(root, 30);
        root.SetActive(false);
        auto& row = root.AddComponent<ScoreboardEntryView>();
        row.Background = &background;
        row.BadgeIcon = &badge;
        row.NameText = &name;
        row.ClanTagText = &clan;
        row.PlacementContainer = &placement;
        row.PlacementText = &place;
        row.ReadyMark = &ready.GetGameObject();
        row.HostMark = &host.GetGameObject();
        row.ColumnTexts = std::move(columns);
        root.SetActive(true);
    });
    return prefab;
}

const engine::Prefab& ScoreboardInstaller::HeaderTemplate() {
    static const engine::Prefab prefab("ScoreboardTeamHeader", [](engine::GameObject& root) {
        ListItem(root, RowSize);
        engine::ui::Text& name = HudLabel(root, "TeamName", {0.0f, 0.5f}, {420.0f, 60.0f}, {230.0f, 0.0f}, 36,
                                          engine::TextAnchor::MiddleLeft);
        engine::GameObject& scoreBox =
            Child(root, "ScoreContainer", {0.5f, 0.5f}, {140.0f, 60.0f}, {-40.0f, 0.0f});
        engine::ui::Text& score = Centred(scoreBox, "Score", {140.0f, 60.0f}, {}, 44);
        std::vector<engine::ui::Text*> titles = Columns(root, 22);
        auto& header = root.AddComponent<ScoreboardTeamHeader>();
        header.TeamNameText = &name;
        header.ScoreContainer = &scoreBox;
        header.ScoreText = &score;
        header.TitleTexts = std::move(titles);
    });
    return prefab;
}

const engine::Prefab& ScoreboardInstaller::JoinButtonTemplate() {
    static const engine::Prefab prefab("ScoreboardJoinButton", [](engine::GameObject& root) {
        ListItem(root, {RowSize.x, 60.0f});
        auto& image = root.AddComponent<engine::ui::Image>();
        auto& button = root.AddComponent<engine::ui::Button>();
        button.targetGraphic = &image;
        Centred(root, "Label", {RowSize.x, 60.0f}, {}, 30).SetText(Loc::TranslateOrKey("scoreboard.join"));
        auto& join = root.AddComponent<ScoreboardJoinButton>();
        join.Button = &button;
        join.Image = &image;
    });
    return prefab;
}

const engine::Prefab& ScoreboardInstaller::PlaceholderTemplate() {
    static const engine::Prefab prefab("ScoreboardPlaceholder", [](engine::GameObject& root) {
        ListItem(root, RowSize);
        auto& slot = root.AddComponent<engine::ui::Image>();
        slot.color = {RowColour.r, RowColour.g, RowColour.b, 0.45f};
        slot.raycastTarget = false;
    });
    return prefab;
}

ScoreboardObjects ScoreboardInstaller::Build(engine::GameObject& hudRoot) {
    ScoreboardObjects made;

    // The game-over place: off until the end-of-round banner has finished.
    engine::GameObject& anchor =
        Child(hudRoot, "ScoreboardGameOverLocation", {0.5f, 0.5f}, {}, {0.0f, -40.0f});
    made.GameOverLocation = &anchor.GetTransform();

    engine::GameObject& board = Child(hudRoot, "Scoreboard", {0.5f, 0.5f}, {}, {});
    engine::GameObject& panel = Child(board, "Panel", {0.5f, 0.5f}, PanelSize, {0.0f, -20.0f});
    SkinnedPanel(panel.AddComponent<engine::ui::Image>());
    made.View = &board.AddComponent<ScoreboardViewV2>();
    made.View->Panel = &panel;
    // Headers, rows, buttons and slots hang from the list's top edge.
    made.View->ListParent =
        &Child(panel, "List", {0.5f, 1.0f}, {RowSize.x, 0.0f}, {0.0f, -20.0f}).GetTransform();
    made.View->HeaderTemplate = &HeaderTemplate();
    made.View->JoinButtonTemplate = &JoinButtonTemplate();
    made.View->PlaceholderTemplate = &PlaceholderTemplate();
    made.View->SpectateButton =
        &TextButton(panel, "SpectateButton", "Spectate", {1.0f, 0.0f}, {240.0f, 56.0f}, {-150.0f, 40.0f});
    made.View->SpectateButton->GetGameObject().SetActive(false);
    made.Spectators = &board.AddComponent<SpectatorListView>();
    made.Spectators->Text = &HudLabel(panel, "Spectators", {0.5f, 0.0f}, {760.0f, 40.0f}, {-150.0f, 40.0f},
                                      24, engine::TextAnchor::MiddleLeft);
    made.Header = &HeaderStrip(panel);
    made.View->Display(false);

    // The survival panel: the headline, five wave blocks, the total and resume and quit.
    engine::GameObject& survival = Child(hudRoot, "SurvivalScoreboard", {0.5f, 0.5f}, {}, {});
    engine::GameObject& survivalPanel = Child(survival, "Panel", {0.5f, 0.5f}, {1100.0f, 560.0f}, {});
    SkinnedPanel(survivalPanel.AddComponent<engine::ui::Image>());
    made.SurvivalView = &survival.AddComponent<SurvivalScoreboardView>();
    made.SurvivalView->Panel = &survivalPanel;
    made.SurvivalView->HeadlineText =
        &Centred(survivalPanel, "Headline", {1000.0f, 60.0f}, {0.0f, 235.0f}, 44);
    made.SurvivalView->HeadlineText->color = BannerColour;
    for (int i = 0; i < SurvivalScoreboardView::MaxWaves; ++i)
        made.SurvivalView->WaveResults.push_back(&WaveBlock(survivalPanel, i));
    engine::GameObject& total = Child(survivalPanel, "Total", {0.5f, 0.0f}, {500.0f, 60.0f}, {0.0f, 50.0f});
    made.SurvivalView->TotalScoreBlock = &total;
    made.SurvivalView->TotalScoreText = &Centred(total, "TotalScore", {500.0f, 60.0f}, {}, 44);
    total.SetActive(false);
    made.SurvivalView->ResumeButton =
        &TextButton(survivalPanel, "Resume", "Resume", {0.5f, 0.0f}, {220.0f, 56.0f}, {-130.0f, 50.0f});
    made.SurvivalView->QuitButton =
        &TextButton(survivalPanel, "Quit", "Quit", {0.5f, 0.0f}, {220.0f, 56.0f}, {130.0f, 50.0f});
    made.SurvivalView->Display(false);
    anchor.SetActive(false);

    // The banner: the outcome over the two headline scores and the results line.
    engine::GameObject& end = Child(hudRoot, "GameEnd", {0.5f, 0.66f}, {}, {});
    engine::GameObject& banner = Child(end, "Banner", {0.5f, 0.5f}, {1400.0f, 260.0f}, {});
    SkinnedPanel(banner.AddComponent<engine::ui::Image>());
    engine::ui::Text& title = Centred(banner, "Outcome", {900.0f, 140.0f}, {0.0f, 45.0f}, 110);
    title.color = BannerColour;
    engine::ui::Text& friendly = Centred(banner, "FriendlyScore", {220.0f, 120.0f}, {-560.0f, 45.0f}, 90);
    friendly.color = {0.35f, 0.65f, 1.0f, 1.0f};
    engine::ui::Text& enemy = Centred(banner, "EnemyScore", {220.0f, 120.0f}, {560.0f, 45.0f}, 90);
    enemy.color = {1.0f, 0.4f, 0.3f, 1.0f};
    engine::ui::Text& results = Centred(banner, "Results", {1300.0f, 60.0f}, {0.0f, -80.0f}, 40);
    made.End = &end.AddComponent<GameEnd>();
    made.End->Banner = &banner;
    made.End->FriendlyScoreText = &friendly;
    made.End->EnemyScoreText = &enemy;
    made.End->ResultsText = &results;
    made.End->SurvivalTexts = {&title};
    made.End->OutcomeText = &title;
    auto& animator = end.AddComponent<engine::Animator>();
    animator.SetController(FlagController({{"Victory", engine::AnimatorParameterType::Trigger},
                                           {"Defeat", engine::AnimatorParameterType::Trigger},
                                           {"Draw", engine::AnimatorParameterType::Trigger},
                                           {"Survival", engine::AnimatorParameterType::Trigger}}));
    made.End->Animator = &animator;

    // The connection dialogs: a panel with its line, shown by opacity alone.
    const auto dialog = [&hudRoot](const char* name, float y, const char* text) -> engine::GameObject& {
        engine::GameObject& object = Child(hudRoot, name, {0.5f, 0.5f}, {900.0f, 110.0f}, {0.0f, y});
        auto& group = object.AddComponent<engine::ui::CanvasGroup>();
        group.alpha = 0.0f;
        group.interactable = false;
        group.blocksRaycasts = false;
        SkinnedPanel(object.AddComponent<engine::ui::Image>());
        Centred(object, "Text", {860.0f, 60.0f}, {0.0f, 10.0f}, 36).SetText(text);
        return object;
    };
    engine::GameObject& reconnect = dialog("ReconnectDialog", 330.0f, "Reconnecting...");
    engine::ui::Text& arrow = Centred(reconnect, "UploadArrow", {60.0f, 60.0f}, {400.0f, 10.0f}, 48);
    arrow.SetText("\xE2\x86\x91");
    arrow.color = BannerColour;
    arrow.GetGameObject().SetActive(false);
    made.Reconnect = &reconnect.AddComponent<ReconnectDialog>();
    made.Reconnect->CanvasGroup = reconnect.GetComponent<engine::ui::CanvasGroup>();
    made.Reconnect->UploadArrow = &arrow.GetGameObject();
    engine::GameObject& pause = dialog("DisconnectPauseDialog", 200.0f, "");
    made.PauseDialog = &pause.AddComponent<DisconnectPauseDialog>();
    made.PauseDialog->CanvasGroup = pause.GetComponent<engine::ui::CanvasGroup>();
    made.PauseDialog->TimerText = pause.GetComponentInChildren<engine::ui::Text>();
    return made;
}

void ScoreboardInstaller::InstallBindings(zarvo::IContainer& container, const ScoreboardObjects& o,
                                          std::shared_ptr<online::ISkyrendClientService> source) {
    container.BindSelf<GameEndCompletedSignal>();
    // The model outlives the scene where the project holds it.
    std::shared_ptr<ScoreboardData> data = container.Get<ScoreboardData>();
    if (!data) {
        data = std::make_shared<ScoreboardData>();
        container.Bind<ScoreboardData>().AsSingle(data);
    }
    std::shared_ptr<const zarvo::CustomColors> colours = container.Get<zarvo::CustomColors>();
    auto rows = std::make_shared<ScoreboardEntryFactory>(&EntryTemplate(), ScoreboardElementPoolSize);
    rows->Initialize();
    if (o.View != nullptr) {
        o.View->EntryFactory = rows;
        o.View->Colors = colours;
        o.View->BadgeAtlas = container.Get<app::BadgeAtlas>();
        o.View->RequestJoinSignal = container.Get<vireo::RequestJoinSignal>();
        o.View->RequestSpectateSignal = container.Get<online::RequestSpectateSignal>();
        container.Bind<ScoreboardViewV2>().AsSingle(*o.View).NonLazy();
    }
    if (o.SurvivalView != nullptr) o.SurvivalView->NavigationBar = container.Get<NavigationBarSignal>();
    if (o.Header != nullptr) {
        container.Bind<ScoreboardHeaderView>().AsSingle(*o.Header);
        zarvo::BindMade<ScoreboardHeaderController>(container, [header = o.Header](zarvo::IContainer& c) {
            auto controller = std::make_shared<ScoreboardHeaderController>(header);
            controller->GameModeChangedSignal = c.Get<online::GameModeChangedSignal>();
            controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
            controller->GameTimerChangedSignal = c.Get<online::GameTimerChangedSignal>();
            controller->GameEndCompletedSignal = c.Get<GameEndCompletedSignal>();
            controller->NavigationBarSignal = c.Get<NavigationBarSignal>();
            controller->Match = c.Get<online::ISkyrendClientService>();
            controller->GameModeSpriteAtlas = c.Get<app::GameModeSpriteAtlas>();
            controller->DataService = c.Get<data::IDataService>();
            return controller;
        }).NonLazy();
    }
    if (o.Spectators != nullptr) {
        o.Spectators->SpectateListChangedSignal = container.Get<online::SpectateListChangedSignal>();
        o.Spectators->ClientService = container.Get<online::ISkyrendClientService>();
        container.Bind<SpectatorListView>().AsSingle(*o.Spectators).NonLazy();
    }
    if (o.End != nullptr) {
        GameEnd& end = *o.End;
        end.GameStateChangedSignal = container.Get<online::GameStateChangedSignal>();
        end.GameTimerChangedSignal = container.Get<online::GameTimerChangedSignal>();
        end.GameEndCompletedSignal = container.Get<GameEndCompletedSignal>();
        end.Source = source;
        end.Localization = container.Get<zarvo::ILocalization>();
        end.AudioService = container.Get<app::AudioService>().get();
        if (auto sounds = container.Get<app::AudioEventLibrary>())
            end._roundOverVO = sounds->Assigned("Hud.RoundOver");
        container.Bind<GameEnd>().AsSingle(end).NonLazy();
    }
    if (o.Reconnect != nullptr || o.PauseDialog != nullptr) {
        std::shared_ptr<online::ISkyrendClientService> client =
            container.Get<online::ISkyrendClientService>();
        zarvo::BindMade<ReconnectController>(container, [o, client](zarvo::IContainer& c) {
            return std::make_shared<ReconnectController>(
                c.Get<zarvo::IZarvoLog>(), o.Reconnect, o.PauseDialog, c.Get<vireo::ReconnectingSignal>(),
                c.Get<vireo::ReconnectedSignal>(), c.Get<vireo::DisconnectedSignal>(),
                c.Get<online::PauseTimerChangedSignal>(), c.Get<online::PauseStateChangedSignal>(),
                [client]() -> std::optional<game::ModePauseState> {
                    const game::SkyrendGameCore* core = client ? client->GameInstance() : nullptr;
                    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
                    if (mode == nullptr) return std::nullopt;
                    return mode->PauseState();
                });
        }).NonLazy();
    }
    // The banner sits on the HUD canvas; the project's routine runner outlives it.
    zarvo::ZarvoBehaviour* runner = container.Get<zarvo::CoroutineStarter>().get();
    if (runner == nullptr) runner = o.End;
    zarvo::BindMade<ScoreboardControllerV2>(container, [o, source, runner, data](zarvo::IContainer& c) {
        auto controller =
            std::make_shared<ScoreboardControllerV2>(o.GameOverLocation, o.SurvivalView, o.View);
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->Source = source;
        controller->Data = data;
        controller->ActivateScoreboardSignal = c.Get<input::ActivateScoreboardSignal>();
        controller->GameEndCompletedSignal = c.Get<GameEndCompletedSignal>();
        controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        controller->WaveChangedSignal = c.Get<online::WaveChangedSignal>();
        controller->GameKillAwardSignal = c.Get<online::GameKillAwardSignal>();
        controller->CoroutineStarter = runner;
        return controller;
    }).NonLazy();
}

void ScoreboardDataInstaller::InstallBindings(zarvo::IContainer& container) {
    container.Bind<ScoreboardData>().AsSingle(std::make_shared<ScoreboardData>());
}

}  // namespace skyrend::hud
