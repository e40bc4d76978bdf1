#pragma once
// The scoreboard and the end-of-round banner of the gameplay HUD: Build builds their layout onto the HUD
// canvas (content/Ui/HudScoreboard.json: the scoreboard centred with its game-over place, header strip,
// spectate button and the survival panel, the banner across the top third, the connection dialogs above the
// centre; the rows, team headers, join buttons and slots from their own layouts) and InstallBindings binds
// the scoreboard objects, the shared model (the project's when it has one) and injects the banner.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "hud/scoreboard/ScoreboardSource.h"

namespace skyrend::hud {

class ScoreboardViewV2;
class SurvivalScoreboardView;
class GameEnd;
class SpectatorListView;
class ScoreboardHeaderView;
class ReconnectDialog;
class DisconnectPauseDialog;
class HudLayouts;

// The scoreboard layout's views, declared on its root ("ScoreboardParts").
struct ScoreboardParts {
    ScoreboardViewV2* View = nullptr;
    SurvivalScoreboardView* SurvivalView = nullptr;
    engine::Transform* GameOverLocation = nullptr;
    GameEnd* End = nullptr;
    SpectatorListView* Spectators = nullptr;  // the spectators' line under the scoreboard's panel
    ScoreboardHeaderView* Header = nullptr;   // the mode, map, mutator and timer strip above it
    ReconnectDialog* Reconnect = nullptr;
    DisconnectPauseDialog* PauseDialog = nullptr;
};

struct ScoreboardObjects : ScoreboardParts {
    std::shared_ptr<HudLayouts> Layouts;  // what they were built from, with the rows' templates
};

class ScoreboardInstaller {
public:
    static constexpr int ScoreboardElementPoolSize = 8;
    static constexpr const char* Layout = "HudScoreboard";
    // The rows' layouts and their copies' names.
    static constexpr const char* EntryLayout = "HudScoreboardEntry";
    static constexpr const char* EntryName = "ScoreboardEntry";
    static constexpr const char* HeaderLayout = "HudScoreboardTeamHeader";
    static constexpr const char* HeaderName = "ScoreboardTeamHeader";
    static constexpr const char* JoinButtonLayout = "HudScoreboardJoinButton";
    static constexpr const char* JoinButtonName = "ScoreboardJoinButton";
    static constexpr const char* PlaceholderLayout = "HudScoreboardPlaceholder";
    static constexpr const char* PlaceholderName = "ScoreboardPlaceholder";

    // Over the project's layouts, else the HUD's own (HudLayouts::Make).
    static ScoreboardObjects Build(engine::GameObject& hudRoot);
    static ScoreboardObjects Build(engine::GameObject& hudRoot, std::shared_ptr<HudLayouts> layouts);
    // The match is read from `source`; without one the scoreboard stays empty and the banner does nothing.
    static void InstallBindings(zarvo::IContainer& container, const ScoreboardObjects& objects,
                                std::shared_ptr<online::ISkyrendClientService> source);

    // The rows' template over a set of the HUD's own layouts, for pools made without a HUD.
    static const engine::Prefab& EntryTemplate();
};

// The project's scoreboard model: one for the whole run, so the standings outlive the gameplay scene.
class ScoreboardDataInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
