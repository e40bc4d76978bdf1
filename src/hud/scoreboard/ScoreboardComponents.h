#pragma once
// The scoreboard's layout components (content/Ui/HudScoreboard.json and its rows' layouts): the scoreboard's
// view with its header strip and spectators' line, its rows, team headers and join buttons, the survival
// panel and its wave blocks, the end-of-round banner and the connection dialogs.

namespace skyrend::ui {
class UiComponentRegistry;
}

namespace skyrend::hud {

void RegisterScoreboardComponents(ui::UiComponentRegistry& registry);

}  // namespace skyrend::hud
