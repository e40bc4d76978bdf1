/*
 * Fills in the countdown's sounds and binds a GameModeUIController whose bar templates are
 * closures. A template runs when the controller wants its bar: it instantiates a layout under the
 * given parent, hands the view its signals and the match, and calls Initialize last. The score
 * bars share one filling step, and both they and the survival bar end in a common one. A layout
 * that can't be read travels through these steps as nullptr. Services and signals are looked up
 * while the controller is made, so later bars reuse the same ones.
 */
#include "hud/roundstate/RoundStateInstaller.h"

#include <string>
#include <string_view>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/content/Atlases.h"
#include "data/staticdata/IDataService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/BindHelpers.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "hud/gameplay/HudLayouts.h"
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

// The bar's layout under `parent`, and its view; nullptr (logged) when the layout cannot be read.
template <class View>
View* BuildBar(engine::GameObject& parent, std::string_view layout) {
    // The view is looked up on the layout's root object, so the layout must carry the View
    // component there.
    engine::GameObject* bar = HudLayouts::Make()->Instantiate(layout, parent.GetTransform());
    return bar != nullptr ? bar->GetComponent<View>() : nullptr;
}

// The battle-ball match as the bomb respawn timer reads it.
BombRespawnInfo BombRespawnOf(const online::ISkyrendClientService* client) {
    // Without a client or a running game the defaults go back untouched; HasGame turns true only
    // once a core is found, so a caller can tell no game from a game in another mode.
    BombRespawnInfo info;
    const game::SkyrendGameCore* core = client != nullptr ? client->GameInstance() : nullptr;
    if (core == nullptr) return info;
    info.HasGame = true;
    // The cast gives null for any other mode, which leaves IsBattleBall, the time left and the
    // state at their defaults while the goal limit and local team are still filled in.
    if (const auto* battle = dynamic_cast<const game::GameModeBattleBall*>(core->GameMode())) {
        info.IsBattleBall = true;
        info.BombRespawnTimeLeft = battle->BombRespawnTimeLeft();
        info.State = battle->State();
    }
    if (const game::SessionEntity* session = core->Session) info.GoalLimit = session->GoalLimit;
    // The client needs no second null test here, because a core can only have come from a client
    // that exists.
    if (const game::PlayerEntity* local = client->LocalPlayer()) info.LocalTeam = local->Team;
    return info;
}

}  // namespace

RoundStateBarView* BuildTeamDeathmatchBar(engine::GameObject& parent) {
    return BuildBar<RoundStateBarView>(parent, RoundStateInstaller::TeamDeathmatchBarLayout);
}

RoundStateBarView* BuildCaptureTheNukeBar(engine::GameObject& parent) {
    return BuildBar<RoundStateBarView>(parent, RoundStateInstaller::CaptureTheNukeBarLayout);
}

SurvivalStateBarView* BuildSurvivalBar(engine::GameObject& parent) {
    return BuildBar<SurvivalStateBarView>(parent, RoundStateInstaller::SurvivalBarLayout);
}

void RoundStateInstaller::InstallBindings(zarvo::IContainer& container, engine::GameObject* hudRoot,
                                          ModeIntroView* intro, TeamCountdownView* teamCountdown,
                                          GameModeUIController::BarTemplate fuelFrenzyBar,
                                          std::function<void(ScoreboardConfigFamily)> scoreboard) {
    // Kept for the bars made later: the closures below copy this shared pointer and so hold the
    // service for as long as they live.
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    const std::shared_ptr<app::AudioEventLibrary> sounds = container.Get<app::AudioEventLibrary>();
    // An absent sound library gives an empty event, so callers need no test of their own.
    const auto slot = [sounds](std::string_view name) {
        return sounds ? sounds->Assigned(name) : std::shared_ptr<const app::AudioEvent>{};
    };
    if (teamCountdown != nullptr) {
        // The view gets a plain pointer and no share in the service, so the service has to outlive
        // the view's use of it.
        teamCountdown->AudioService = container.Get<app::AudioService>().get();
        teamCountdown->CountdownIntroAudioEvent = slot("Hud.TeamCountdownIntro");
        teamCountdown->CountdownIntroBattleBallAudioEvent = slot("Hud.TeamCountdownIntroBattleBall");
    }
    // Every mode's intro plays the one sting; there are no voice lines.
    const GameModeUIController::IntroAudio introSound{slot("Hud.ModeIntro"), nullptr};
    // Captured by copy, because the function and the closures inside it can run after
    // InstallBindings has returned and its locals and parameters are gone.
    zarvo::BindMade<GameModeUIController>(container, [=](zarvo::IContainer& c) {
        auto controller = std::make_shared<GameModeUIController>();
        controller->ModeIntro = intro;
        controller->ContentRoot = hudRoot;
        controller->Match = c.Get<online::ISkyrendClientService>();
        controller->ArenaLoadedSignal = c.Get<online::ArenaLoadedSignal>();
        controller->SceneLoader = c.Get<vireo::ISceneLoader>();
        controller->CustomColors = c.Get<zarvo::CustomColors>();
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->DataService = c.Get<data::IDataService>();
        controller->GameModeIcons = c.Get<app::GameModeSpriteAtlas>();
        // One chained assignment gives all five modes the same sting.
        controller->FreeForAllIntro = controller->TeamDeathmatchIntro = controller->CaptureTheNukeIntro =
            controller->FuelFrenzyIntro = controller->SurvivalIntro = introSound;
        controller->ApplyScoreboardConfig = scoreboard;
        // Without a hook of its own the mode's column set goes to the scene's scoreboard.
        if (!scoreboard) {
            // Held weakly, so the hook does not keep the scoreboard alive; it is locked on each
            // call, and once the scoreboard is gone a column-set change does nothing.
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
                             cozy = c.Get<CozyBarActiveSignal>()](auto* made) -> zarvo::ZarvoBehaviour* {
            // Passes a failed build on as nullptr. The parameter is a template because the two
            // view types have these fields by the same names but through no shared base.
            if (made == nullptr) return nullptr;
            auto& bar = *made;
            bar.GameStateChangedSignal = states;
            bar.GameTimerChangedSignal = timer;
            bar.TimerStoppedChangedSignal = stopped;
            bar.CozyBarActiveSignal = cozy;
            bar.Match = client;
            // Checked when the bar is made and not when the binding is installed, since the
            // countdown may have been destroyed in between.
            bar.TeamCountdown = engine::AliveOrNull(teamCountdown);
            // Must come after the assignments: SurvivalStateBarView, for one, subscribes to its
            // signals and reads the match in Initialize, so a signal set later would go unheard.
            bar.Initialize();
            return &bar;
        };
        const auto scoreBar = [=, round = c.Get<online::RoundChangedSignal>(),
                               teamScores = c.Get<online::TeamScoreChangedSignal>(),
                               players = c.Get<online::PlayerCreatedSignal>(),
                               kills = c.Get<online::PawnKilledSignal>(),
                               phases = c.Get<GameplayUIStateChangeSignal>()](RoundStateBarView* made) {
            // Going through common gives the null result the same pointer type as the normal
            // return; a bare nullptr would make the lambda's two deduced return types differ.
            if (made == nullptr) return common(made);
            RoundStateBarView& bar = *made;
            bar.RoundChangedSignal = round;
            bar.TeamScoreChangedSignal = teamScores;
            bar.PlayerCreatedSignal = players;
            bar.PawnKilledSignal = kills;
            bar.GameplayUIStateChangeSignal = phases;
            // The score bar's own signals are in place by now, so common can add the shared ones
            // and initialize the bar.
            return common(&bar);
        };
        controller->TeamDeathmatchBar = [=](engine::GameObject& parent) {
            return scoreBar(BuildTeamDeathmatchBar(parent));
        };
        controller->CaptureTheNukeBar =
            [=, picked = c.Get<online::BombPickedUpSignal>(), dropped = c.Get<online::BombDroppedSignal>(),
             scored = c.Get<online::BombScoredSignal>(), reset = c.Get<online::BombResetSignal>(),
             teamScores = c.Get<online::TeamScoreChangedSignal>()](engine::GameObject& parent) {
                RoundStateBarView* made = BuildCaptureTheNukeBar(parent);
                // Leaves before the component lookups below, which need a real bar; scoreBar turns
                // the null view into a null behaviour.
                if (made == nullptr) return scoreBar(made);
                RoundStateBarView& bar = *made;
                // Sits on the same object as the bar view, so the capture-the-nuke layout has to
                // carry this component and the respawn timer beside it.
                auto* holder = bar.GetGameObject().GetComponent<BombTeamDisplayController>();
                holder->BombPickedUpSignal = picked;
                holder->BombDroppedSignal = dropped;
                holder->BombScoredSignal = scored;
                holder->BombResetSignal = reset;
                // A function and not a stored team, so the answer follows the local player as it
                // is at the time of asking; nullopt means there is no local player yet.
                holder->LocalTeam = [client]() -> std::optional<game::GameTeam> {
                    const game::PlayerEntity* local = client ? client->LocalPlayer() : nullptr;
                    if (local == nullptr) return std::nullopt;
                    return local->Team;
                };
                // The holder display is started by hand after its signals and team lookup are set,
                // because common initializes just the bar view.
                holder->Initialize();
                auto* respawn = bar.GetGameObject().GetComponent<BombRespawnTimer>();
                respawn->TeamScoreChangedSignal = teamScores;
                respawn->TeamCountdown = engine::AliveOrNull(teamCountdown);
                // Unlike the bar's Match, this is a function that builds a fresh snapshot on each
                // call, so the timer sees the current time left and state.
                respawn->Match = [client] { return BombRespawnOf(client.get()); };
                respawn->Initialize();
                // The bar view itself comes last, after both of its companion components are
                // running.
                return scoreBar(&bar);
            };
        controller->SurvivalBar = [=, waves = c.Get<online::WaveChangedSignal>(),
                                   enemies = c.Get<online::WaveEnemiesLeftSignal>(),
                                   variants = c.Get<online::WaveVariantsChangedSignal>(),
                                   health = c.Get<presentation::SurvivalBaseHealthChangedSignal>(),
                                   entering = c.Get<presentation::SurvivalBaseEnemyEnteringSignal>(),
                                   logger = c.Get<zarvo::IZarvoLog>()](engine::GameObject& parent) {
            SurvivalStateBarView* made = BuildSurvivalBar(parent);
            // Skips scoreBar, which takes a RoundStateBarView; the survival bar has no team scores
            // or rounds to follow.
            if (made == nullptr) return common(made);
            SurvivalStateBarView& bar = *made;
            bar.WaveChangedSignal = waves;
            bar.WaveEnemiesLeftSignal = enemies;
            bar.WaveVariantsChangedSignal = variants;
            bar.SurvivalBaseHealthChangedSignal = health;
            bar.SurvivalBaseEnemyEnteringSignal = entering;
            bar.Logger = logger;
            return common(&bar);
        };
        return controller;
    }).NonLazy();
}

}  // namespace skyrend::hud
