/*
 * Builds the scoreboard's objects onto the HUD root and wires them, with their controllers, into
 * the container. Build comes first and returns the parts together with the layouts their templates
 * live in. InstallBindings takes that result, fills the views' fields and binds what is present.
 * The parts meet through the game-end signal, which the banner, the header and the scoreboard
 * controller receive. A part that is missing is skipped, but the scoreboard controller is bound in
 * any case.
 */
#include "hud/scoreboard/ScoreboardInstaller.h"

#include <vector>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/content/Atlases.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Installers.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/menu/SpectatorListView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ReconnectDialogs.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/HudServices.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::hud {

// Made on the first call and kept until the program ends, so a row factory may hold its address.
// InstallBindings falls back on it when the objects carry no layouts.
const engine::Prefab& ScoreboardInstaller::EntryTemplate() {
    static const engine::Prefab prefab = OwnRowTemplate(EntryLayout, EntryName);
    return prefab;
}

// Makes layouts for this one build; they live on through the Layouts field of the result.
ScoreboardObjects ScoreboardInstaller::Build(engine::GameObject& hudRoot) {
    return Build(hudRoot, HudLayouts::Make());
}

ScoreboardObjects ScoreboardInstaller::Build(engine::GameObject& hudRoot,
                                             std::shared_ptr<HudLayouts> layouts) {
    ScoreboardObjects made;
    // Set before the build can fail, so even the early return carries the layouts, and
    // InstallBindings can still take its row template from them.
    made.Layouts = layouts;
    if (!layouts->BuildOnto(Layout, hudRoot)) return made;
    TakeParts<ScoreboardParts>(hudRoot, made);
    // Headers, join buttons and slots hang from the list's top edge, made from their rows' layouts.
    if (made.View != nullptr) {
        // The view keeps addresses inside the layouts, not copies, so the layouts must outlive it.
        // The result's Layouts field shares their ownership.
        made.View->HeaderTemplate = &layouts->RowTemplate(HeaderLayout, HeaderName);
        made.View->JoinButtonTemplate = &layouts->RowTemplate(JoinButtonLayout, JoinButtonName);
        made.View->PlaceholderTemplate = &layouts->RowTemplate(PlaceholderLayout, PlaceholderName);
    }
    return made;
}

// The signals and services of the views are fetched at once, so they must be bound before this
// call. The header and scoreboard controllers fetch most of theirs later, when the container makes
// them.
void ScoreboardInstaller::InstallBindings(zarvo::IContainer& container, const ScoreboardObjects& o,
                                          std::shared_ptr<online::ISkyrendClientService> source) {
    // Bound ahead of the parts because GameEnd fetches it within this same call.
    container.BindSelf<GameEndCompletedSignal>();
    // The model outlives the scene where the project holds it.
    std::shared_ptr<ScoreboardData> data = container.Get<ScoreboardData>();
    // A model found in the container is used as it is, with the scores and configuration it holds.
    // Otherwise a new one is bound here and goes no further than this container.
    if (!data) {
        data = std::make_shared<ScoreboardData>();
        container.Bind<ScoreboardData>().AsSingle(data);
    }
    std::shared_ptr<const zarvo::CustomColors> colours = container.Get<zarvo::CustomColors>();
    // The rows' template lives with the layouts, which `o` keeps in the bindings below.
    const engine::Prefab& row = o.Layouts ? o.Layouts->RowTemplate(EntryLayout, EntryName) : EntryTemplate();
    // The factory gets the template's address, so the prefab must outlive the pool. Both choices
    // above refer to a stored prefab, not to a temporary.
    auto rows = std::make_shared<ScoreboardEntryFactory>(&row, ScoreboardElementPoolSize);
    rows->Initialize();
    if (o.View != nullptr) {
        // The fields are filled before the view is bound, so the container is handed a view that
        // is ready for use.
        o.View->EntryFactory = rows;
        o.View->Colors = colours;
        o.View->BadgeAtlas = container.Get<app::BadgeAtlas>();
        o.View->RequestJoinSignal = container.Get<vireo::RequestJoinSignal>();
        o.View->RequestSpectateSignal = container.Get<online::RequestSpectateSignal>();
        container.Bind<ScoreboardViewV2>().AsSingle(*o.View).NonLazy();
    }
    // The survival panel gets no binding of its own; the scoreboard controller receives it as a
    // plain pointer below.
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
        // The banner and the scoreboard controller read the match from the source the caller
        // passes, while the header, the spectator list and the reconnect controller take their
        // client from the container.
        end.Source = source;
        end.Localization = container.Get<zarvo::ILocalization>();
        // Only a bare pointer is kept, so the audio service must outlive the banner.
        end.AudioService = container.Get<app::AudioService>().get();
        // Without a sound library the banner's sound fields keep the values they had.
        if (auto sounds = container.Get<app::AudioEventLibrary>()) {
            end._roundOverVO = sounds->Assigned("Hud.RoundOver");
            end._victorySfx = sounds->Assigned("Hud.VictorySfx");
            end._victoryVO = sounds->Assigned("Hud.VictoryVO");
            end._defeatSfx = sounds->Assigned("Hud.DefeatSfx");
            end._defeatVO = sounds->Assigned("Hud.DefeatVO");
            end._drawSfx = sounds->Assigned("Hud.DrawSfx");
            end._drawVO = sounds->Assigned("Hud.DrawVO");
            end._survivalSfx = sounds->Assigned("Hud.SurvivalSfx");
            end._survivalVO = sounds->Assigned("Hud.SurvivalVO");
        }
        container.Bind<GameEnd>().AsSingle(end).NonLazy();
    }
    // One of the two dialogs is enough; the controller then gets null for the other.
    if (o.Reconnect != nullptr || o.PauseDialog != nullptr) {
        std::shared_ptr<online::ISkyrendClientService> client =
            container.Get<online::ISkyrendClientService>();
        zarvo::BindMade<ReconnectController>(container, [o, client](zarvo::IContainer& c) {
            return std::make_shared<ReconnectController>(
                c.Get<zarvo::IZarvoLog>(), o.Reconnect, o.PauseDialog, c.Get<vireo::ReconnectingSignal>(),
                c.Get<vireo::ReconnectedSignal>(), c.Get<vireo::DisconnectedSignal>(),
                c.Get<online::PauseTimerChangedSignal>(), c.Get<online::PauseStateChangedSignal>(),
                [client]() -> std::optional<game::ModePauseState> {
                    // The core and the mode are looked up on each call, not held, so the answer
                    // follows the client's current game. No client, no game or no mode gives an
                    // empty result, which differs from a pause state that says the game is
                    // running.
                    const game::SkyrendGameCore* core = client ? client->GameInstance() : nullptr;
                    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
                    if (mode == nullptr) return std::nullopt;
                    return mode->PauseState();
                });
        }).NonLazy();
    }
    // The banner sits on the HUD canvas; the project's routine runner outlives it.
    zarvo::ZarvoBehaviour* runner = container.Get<zarvo::CoroutineStarter>().get();
    // Without a project runner the banner runs the routines, and they then depend on its lifetime.
    // If the banner is missing too, the runner stays null.
    if (runner == nullptr) runner = o.End;
    // The objects are captured by value because the caller's own may be gone when the container
    // makes the controller. The model is captured as well, so the controller gets the one chosen
    // above.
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

// Run on a container that outlasts the scenes, this makes InstallBindings find a model and skip
// making its own. Two matches in a row then share one model, as long as the scene's container can
// reach this binding.
void ScoreboardDataInstaller::InstallBindings(zarvo::IContainer& container) {
    container.Bind<ScoreboardData>().AsSingle(std::make_shared<ScoreboardData>());
}

}  // namespace skyrend::hud
