#pragma once
// The round state's part of the gameplay HUD: the round bars' templates in code (the team deathmatch and
// capture-the-nuke bars: the clock between the friendly and enemy scores; the survival bar: wave, enemy
// marks, variants, the base's health and the clock) and the game-mode UI controller that makes the mode's
// bar under the HUD once the arena is in, prepares the mode intro and selects the scoreboard's column set.

#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "foundation/di/IContainer.h"
#include "hud/roundstate/GameModeUIController.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class ModeIntroView;
class TeamCountdownView;
class RoundStateBarView;
class SurvivalStateBarView;

// The bars (their layouts) under `parent`: references set, signals not; nullptr (logged) when the layout
// cannot be read.
RoundStateBarView* BuildTeamDeathmatchBar(engine::GameObject& parent);
RoundStateBarView* BuildCaptureTheNukeBar(engine::GameObject& parent);
SurvivalStateBarView* BuildSurvivalBar(engine::GameObject& parent);

struct RoundStateInstaller {
    static constexpr int EnemyMarks = 10;  // enemy marks of the survival bar
    static constexpr const char* TeamDeathmatchBarLayout = "HudTeamDeathmatchBar";
    static constexpr const char* CaptureTheNukeBarLayout = "HudCaptureTheNukeBar";
    static constexpr const char* SurvivalBarLayout = "HudSurvivalBar";

    // Binds the controller (non-lazy) with the bars' templates; `fuelFrenzyBar` makes the fuel frenzy bar,
    // `scoreboard` is the scoreboard's column-set hook, by default the scene's ScoreboardControllerV2 (either
    // may be empty).
    static void InstallBindings(zarvo::IContainer& container, engine::GameObject* hudRoot,
                                ModeIntroView* intro, TeamCountdownView* teamCountdown,
                                GameModeUIController::BarTemplate fuelFrenzyBar,
                                std::function<void(ScoreboardConfigFamily)> scoreboard = {});
};

}  // namespace skyrend::hud
