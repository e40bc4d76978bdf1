#pragma once
// The scoreboard and the end-of-round banner of the gameplay HUD, made in code: Build adds them under the
// HUD canvas (the scoreboard centred with its game-over place and header strip, the banner across the top
// third) and InstallBindings binds the scoreboard objects and injects the banner.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "foundation/di/IContainer.h"
#include "hud/scoreboard/ScoreboardSource.h"

namespace skyrend::hud {

class ScoreboardViewV2;
class SurvivalScoreboardView;
class GameEnd;
class SpectatorListView;
class ScoreboardHeaderView;

struct ScoreboardObjects {
    ScoreboardViewV2* View = nullptr;
    SurvivalScoreboardView* SurvivalView = nullptr;
    engine::Transform* GameOverLocation = nullptr;
    GameEnd* End = nullptr;
    SpectatorListView* Spectators = nullptr;  // the spectators' line under the scoreboard's panel
    ScoreboardHeaderView* Header = nullptr;   // the mode, map, mutator and timer strip above it
};

class ScoreboardInstaller {
public:
    static constexpr int ScoreboardElementPoolSize = 8;

    static ScoreboardObjects Build(engine::GameObject& hudRoot);
    // `source` reads the match; without one the scoreboard stays empty and the banner names a draw.
    static void InstallBindings(zarvo::IContainer& container, const ScoreboardObjects& objects,
                                std::shared_ptr<IScoreboardSource> source);

    static const engine::Prefab& EntryTemplate();
};

}  // namespace skyrend::hud
