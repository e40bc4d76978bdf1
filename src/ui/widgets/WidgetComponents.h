#pragma once
// The menus' widgets as layout components: PressedButton, ZarvoToggle, ZarvoToggleGroup,
// PooledScrollList, ScrollCarousel, ImageCarousel, ScrollSnap and SelectionButton
// (content/Ui/Components.json lists their fields).

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterWidgetComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
