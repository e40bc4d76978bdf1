#include "hud/roundstate/RoundStateInstaller.h"

#include <string>

#include "app/audio/AudioService.h"
#include "app/boot/BootUi.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/BindHelpers.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/roundstate/BombDisplays.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/roundstate/RoundStateBarView.h"
#include "hud/roundstate/SurvivalStateBarView.h"
#include "hud/roundstate/TeamCountdownView.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSkin.h"
#include "localization/catalogue/Loc.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/world/SurvivalBaseFacade.h"

namespace skyrend::hud {

namespace {

using app::bootui::Child;

constexpr engine::Color BarColour{0.06f, 0.07f, 0.11f, 0.88f};
constexpr engine::Color FriendlyColour{0.25f, 0.6f, 1.0f, 1.0f};
constexpr engine::Color EnemyColour{1.0f, 0.3f, 0.25f, 1.0f};
constexpr engine::Color ClockColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color HealthColour{0.3f, 0.85f, 0.35f, 1.0f};
constexpr engine::Color TrailColour{0.95f, 0.6f, 0.1f, 1.0f};

engine::ui::Image& Fill(engine::GameObject& object, engine::Color colour) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = colour;
    image.raycastTarget = false;
    return image;
}

engine::ui::Text& Label(engine::GameObject& parent, const char* name, engine::Vector2 size,
                        engine::Vector2 position, int fontSize, engine::Color colour) {
    engine::ui::Text& label = app::bootui::Label(parent, name, size, position, fontSize);
    label.color = colour;
    return label;
}

// A horizontal bar of `size` whose fill follows the slider's value.
engine::ui::Slider& Bar(engine::GameObject& parent, const char* name, engine::Vector2 size,
                        engine::Vector2 position, engine::Color colour, engine::Color backing) {
    engine::GameObject& bar = Child(parent, name, {0.5f, 0.5f}, size, position);
    if (backing.a > 0.0f) Fill(bar, backing);
    engine::GameObject& fill = Child(bar, "Fill", {0.0f, 0.5f}, {0.0f, 0.0f}, {});
    Fill(fill, colour);
    auto& slider = bar.AddComponent<engine::ui::Slider>();
    slider.fillRect = fill.GetComponent<engine::ui::RectTransform>();
    slider.SetInteractable(false);
    slider.SetValueWithoutNotify(0.0f);
    return slider;
}

RoundStateBarView& BuildScoreBar(engine::GameObject& parent, const char* name) {
    engine::GameObject& bar = Child(parent, name, {0.5f, 1.0f}, {560.0f, 96.0f}, {0.0f, -64.0f});
    SkinnedPanel(Fill(bar, BarColour));
    auto& view = bar.AddComponent<RoundStateBarView>();
    view.ClockText = &Label(bar, "Clock", {200.0f, 80.0f}, {}, 60, ClockColour);
    view.FriendlyScore = &Label(bar, "FriendlyScore", {150.0f, 80.0f}, {-190.0f, 0.0f}, 60, FriendlyColour);
    view.EnemyScore = &Label(bar, "EnemyScore", {150.0f, 80.0f}, {190.0f, 0.0f}, 60, EnemyColour);
    view.ClockText->SetText("0:00");
    view.FriendlyScore->SetText("0");
    view.EnemyScore->SetText("0");
    bar.SetActive(false);
    return view;
}

// The battle-ball match as the bomb respawn timer reads it.
BombRespawnInfo BombRespawnOf(const online::ISkyrendClientService* client) {
    BombRespawnInfo info;
    const game::SkyrendGameCore* core = client != nullptr ? client->GameInstance() : nullptr;
    if (core == nullptr) return info;
    info.HasGame = true;
    if (const auto* battle = dynamic_cast<const game::GameModeBattleBall*>(core->GameMode())) {
        info.IsBattleBall = true;
        info.BombRespawnTimeLeft = battle->BombRespawnTimeLeft();
        info.State = battle->State();
    }
    if (const game::SessionEntity* session = core->Session) info.GoalLimit = session->GoalLimit;
    if (const game::PlayerEntity* local = client->LocalPlayer()) info.LocalTeam = local->Team;
    return info;
}

}  // namespace

RoundStateBarView& BuildTeamDeathmatchBar(engine::GameObject& parent) {
    return BuildScoreBar(parent, "RoundStateBar");
}

RoundStateBarView& BuildCaptureTheNukeBar(engine::GameObject& parent) {
    RoundStateBarView& view = BuildScoreBar(parent, "CaptureTheNukeRoundStateBar");
    engine::GameObject& bar = view.GetGameObject();
    // Under the bar: who holds the bomb, and the seconds until the next one spawns.
    auto& holder = bar.AddComponent<BombTeamDisplayController>();
    holder.FriendlyText = &Label(bar, "FriendlyBomb", {300.0f, 36.0f}, {-130.0f, -70.0f}, 26, FriendlyColour);
    holder.FriendlyText->SetText("Your team has the bomb");
    holder.EnemyText = &Label(bar, "EnemyBomb", {300.0f, 36.0f}, {130.0f, -70.0f}, 26, EnemyColour);
    holder.EnemyText->SetText("The enemy has the bomb");
    engine::GameObject& timer =
        Child(bar, "BombRespawnTimer", {0.5f, 0.5f}, {120.0f, 50.0f}, {0.0f, -110.0f});
    SkinnedPanel(Fill(timer, BarColour));
    auto& respawn = bar.AddComponent<BombRespawnTimer>();
    respawn.ContentRoot = &timer;
    respawn.TimerText = &Label(timer, "Seconds", {120.0f, 50.0f}, {}, 36, ClockColour);
    timer.SetActive(false);
    return view;
}

SurvivalStateBarView& BuildSurvivalBar(engine::GameObject& parent) {
    engine::GameObject& bar =
        Child(parent, "SurvivalStateBar", {0.5f, 1.0f}, {760.0f, 170.0f}, {0.0f, -100.0f});
    SkinnedPanel(Fill(bar, BarColour));
    engine::GameObject& health = Child(bar, "BaseHealth", {0.5f, 0.5f}, {700.0f, 40.0f}, {0.0f, -55.0f});
    engine::ui::Slider& trail =
        Bar(health, "Trail", {700.0f, 28.0f}, {}, TrailColour, {0.12f, 0.13f, 0.18f, 1.0f});
    engine::ui::Slider& fill = Bar(health, "Health", {700.0f, 28.0f}, {}, HealthColour, {});
    engine::GameObject& warning = Child(health, "Warning", {0.5f, 0.5f}, {700.0f, 28.0f}, {});
    engine::ui::Image& warningImage = Fill(warning, {1.0f, 0.15f, 0.1f, 0.0f});
    warningImage.type = engine::ui::Image::Type::Filled;
    warningImage.fillMethod = engine::ui::Image::FillMethod::Horizontal;
    health.SetActive(false);
    bar.SetActive(false);
    auto& view = bar.AddComponent<SurvivalStateBarView>();
    view.HealthBarObject = &health;
    view.HealthSlider = &fill;
    view.TweenSlider = &trail;
    view.WarningBarImage = &warningImage;
    view.HealthText = &Label(health, "HealthText", {300.0f, 36.0f}, {}, 26, ClockColour);
    view.ClockText = &Label(bar, "Clock", {160.0f, 64.0f}, {0.0f, 40.0f}, 50, ClockColour);
    view.WaveNumber = &Label(bar, "Wave", {220.0f, 50.0f}, {-250.0f, 44.0f}, 36, TrailColour);
    view.VariantLabel = &Label(bar, "Variants", {700.0f, 30.0f}, {0.0f, -4.0f}, 22, ClockColour);
    engine::GameObject& marks = Child(bar, "EnemyMarks", {0.5f, 0.5f}, {220.0f, 30.0f}, {250.0f, 44.0f});
    for (int i = 0; i < RoundStateInstaller::EnemyMarks; ++i) {
        engine::GameObject& mark = Child(marks, "Mark", {0.5f, 0.5f}, {16.0f, 26.0f},
                                         {-99.0f + 22.0f * static_cast<float>(i), 0.0f});
        engine::GameObject& shown = Child(mark, "Shown", {0.5f, 0.5f}, {16.0f, 26.0f}, {});
        Fill(shown, EnemyColour);
        shown.SetActive(false);
        auto& animator = mark.AddComponent<engine::Animator>();
        animator.SetController(FlagController({"Visible"}));
        auto& look = mark.AddComponent<AnimatorFlagObject>();
        look.Animator = &animator;
        look.Parameter = engine::Animator::StringToHash("Visible");
        look.Target = &shown;
        view.EnemyBars.push_back(&animator);
    }
    view.ClockText->SetText("0:00");
    return view;
}

void RoundStateInstaller::InstallBindings(zarvo::IContainer& container, engine::GameObject* hudRoot,
                                          ModeIntroView* intro, TeamCountdownView* teamCountdown,
                                          GameModeUIController::BarTemplate fuelFrenzyBar,
                                          std::function<void(ScoreboardConfigFamily)> scoreboard) {
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    if (teamCountdown != nullptr) teamCountdown->AudioService = container.Get<app::AudioService>().get();
    zarvo::BindMade<GameModeUIController>(container, [=](zarvo::IContainer& c) {
        auto controller = std::make_shared<GameModeUIController>();
        controller->ModeIntro = intro;
        controller->ContentRoot = hudRoot;
        controller->Match = c.Get<online::ISkyrendClientService>();
        controller->ArenaLoadedSignal = c.Get<online::ArenaLoadedSignal>();
        controller->SceneLoader = c.Get<vireo::ISceneLoader>();
        controller->CustomColors = c.Get<zarvo::CustomColors>();
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->ApplyScoreboardConfig = scoreboard;
        // Without a hook of its own the mode's column set goes to the scene's scoreboard.
        if (!scoreboard) {
            std::weak_ptr<ScoreboardControllerV2> board = c.Get<ScoreboardControllerV2>();
            controller->ApplyScoreboardConfig =
                [board, colours = c.Get<zarvo::CustomColors>()](ScoreboardConfigFamily family) {
                    if (const std::shared_ptr<ScoreboardControllerV2> live = board.lock())
                        live->ApplyConfig(ScoreboardConfigFor(family, colours.get()));
                };
        }
        controller->FuelFrenzyBar = fuelFrenzyBar;
        // The signals both kinds of bar follow.
        const auto common = [=, states = c.Get<online::GameStateChangedSignal>(),
                             timer = c.Get<online::GameTimerChangedSignal>(),
                             stopped = c.Get<online::TimerStoppedChangedSignal>(),
                             cozy = c.Get<CozyBarActiveSignal>()](auto& bar) -> zarvo::ZarvoBehaviour* {
            bar.GameStateChangedSignal = states;
            bar.GameTimerChangedSignal = timer;
            bar.TimerStoppedChangedSignal = stopped;
            bar.CozyBarActiveSignal = cozy;
            bar.Match = client;
            bar.TeamCountdown = engine::AliveOrNull(teamCountdown);
            bar.Initialize();
            return &bar;
        };
        const auto scoreBar = [=, round = c.Get<online::RoundChangedSignal>(),
                               teamScores = c.Get<online::TeamScoreChangedSignal>(),
                               players = c.Get<online::PlayerCreatedSignal>(),
                               kills = c.Get<online::PawnKilledSignal>(),
                               phases = c.Get<GameplayUIStateChangeSignal>()](RoundStateBarView& bar) {
            bar.RoundChangedSignal = round;
            bar.TeamScoreChangedSignal = teamScores;
            bar.PlayerCreatedSignal = players;
            bar.PawnKilledSignal = kills;
            bar.GameplayUIStateChangeSignal = phases;
            return common(bar);
        };
        controller->TeamDeathmatchBar = [=](engine::GameObject& parent) {
            return scoreBar(BuildTeamDeathmatchBar(parent));
        };
        controller->CaptureTheNukeBar =
            [=, picked = c.Get<online::BombPickedUpSignal>(), dropped = c.Get<online::BombDroppedSignal>(),
             scored = c.Get<online::BombScoredSignal>(), reset = c.Get<online::BombResetSignal>(),
             teamScores = c.Get<online::TeamScoreChangedSignal>()](engine::GameObject& parent) {
                RoundStateBarView& bar = BuildCaptureTheNukeBar(parent);
                auto* holder = bar.GetGameObject().GetComponent<BombTeamDisplayController>();
                holder->BombPickedUpSignal = picked;
                holder->BombDroppedSignal = dropped;
                holder->BombScoredSignal = scored;
                holder->BombResetSignal = reset;
                holder->LocalTeam = [client]() -> std::optional<game::GameTeam> {
                    const game::PlayerEntity* local = client ? client->LocalPlayer() : nullptr;
                    if (local == nullptr) return std::nullopt;
                    return local->Team;
                };
                holder->Initialize();
                auto* respawn = bar.GetGameObject().GetComponent<BombRespawnTimer>();
                respawn->TeamScoreChangedSignal = teamScores;
                respawn->TeamCountdown = engine::AliveOrNull(teamCountdown);
                respawn->Match = [client] { return BombRespawnOf(client.get()); };
                respawn->Initialize();
                return scoreBar(bar);
            };
        controller->SurvivalBar = [=, waves = c.Get<online::WaveChangedSignal>(),
                                   enemies = c.Get<online::WaveEnemiesLeftSignal>(),
                                   variants = c.Get<online::WaveVariantsChangedSignal>(),
                                   health = c.Get<presentation::SurvivalBaseHealthChangedSignal>(),
                                   entering = c.Get<presentation::SurvivalBaseEnemyEnteringSignal>(),
                                   logger = c.Get<zarvo::IZarvoLog>()](engine::GameObject& parent) {
            SurvivalStateBarView& bar = BuildSurvivalBar(parent);
            bar.WaveChangedSignal = waves;
            bar.WaveEnemiesLeftSignal = enemies;
            bar.WaveVariantsChangedSignal = variants;
            bar.SurvivalBaseHealthChangedSignal = health;
            bar.SurvivalBaseEnemyEnteringSignal = entering;
            bar.Logger = logger;
            return common(bar);
        };
        return controller;
    }).NonLazy();
}

}  // namespace skyrend::hud
