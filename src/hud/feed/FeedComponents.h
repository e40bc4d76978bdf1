#pragma once
// The combat feed's layout components (content/Ui/HudFeed.json and its rows' layouts): the screen flash, the
// running score, the kill log and the kill announcer, the feed's lines, the medals' badges and the kill log's
// lines.

namespace skyrend::ui {
class UiComponentRegistry;
}

namespace skyrend::hud {

void RegisterFeedComponents(ui::UiComponentRegistry& registry);

}  // namespace skyrend::hud
