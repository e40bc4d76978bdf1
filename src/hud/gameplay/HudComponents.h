#pragma once
// The HUD's layout components (content/Ui/Hud*.json; their fields are listed in content/Ui/Components.json):
// the gameplay HUD's (the gauges, the HUD view and its kill streak badge, the health overlay, the countdown,
// team countdown and mode intro cards, the respawn prompt, the daily challenges, the killer's card, the
// in-game menu's row, pause panel, chat and emoji picker, the chat's lines and the flag looks of their
// animators), the scoreboard's (RegisterScoreboardComponents) and the combat feed's (RegisterFeedComponents).

namespace skyrend::ui {
class UiComponentRegistry;
}

namespace skyrend::hud {

void RegisterHudComponents(ui::UiComponentRegistry& registry);

}  // namespace skyrend::hud
