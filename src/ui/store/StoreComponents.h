#pragma once
// The store's layout components: the screen "StoreScreen" (with the "MenuScreen" fields, its sections,
// tabs and the layouts of its category view and tile kinds), "StoreCategory", "StoreEntry",
// "StoreBundleImageContainer" and "ShardDoublerStoreEntry". Their fields are listed in
// content/Ui/Components.json.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterStoreComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
