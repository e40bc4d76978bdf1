#pragma once
// The scoreboard and the end-of-round banner of the gameplay HUD, made in code: Build adds them under the
// HUD canvas (the scoreboard centred with its game-over place, header strip, spectate button and the
// survival panel, the banner across the top third, the connection dialogs above the centre) and
// InstallBindings binds the scoreboard objects, the shared model (the project's when it has one) and injects
// the banner.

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

struct ScoreboardObjects {
    ScoreboardViewV2* View = nullptr;
    SurvivalScoreboardView* SurvivalView = nullptr;
    engine::Transform* GameOverLocation = nullptr;
    GameEnd* End = nullptr;
    SpectatorListView* Spectators = nullptr;  // the spectators' line under the scoreboard's panel
    ScoreboardHeaderView* Header = nullptr;   // the mode, map, mutator and timer strip above it
    ReconnectDialog* Reconnect = nullptr;
    DisconnectPauseDialog* PauseDialog = nullptr;
};

class ScoreboardInstaller {
public:
    static constexpr int ScoreboardElementPoolSize = 8;

    static ScoreboardObjects Build(engine::GameObject& hudRoot);
    // The match is read from `source`; without one the scoreboard stays empty and the banner does nothing.
    static void InstallBindings(zarvo::IContainer& container, const ScoreboardObjects& objects,
                                std::shared_ptr<online::ISkyrendClientService> source);

    static const engine::Prefab& EntryTemplate();
    static const engine::Prefab& HeaderTemplate();
    static const engine::Prefab& JoinButtonTemplate();
    static const engine::Prefab& PlaceholderTemplate();
};

// The project's scoreboard model: one for the whole run, so the standings outlive the gameplay scene.
class ScoreboardDataInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
