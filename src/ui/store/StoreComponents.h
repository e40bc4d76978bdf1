#pragma once
// The store's layout components: the screen "StoreScreen" (with the "MenuScreen" fields, its sections,
// tabs and the layouts of its category view and tile kinds), "StoreCategory", "StoreEntry",
// "StoreBundleImageContainer", "ShardDoublerStoreEntry" and the offer pop-up's "OfferPopupView". Their fields
// are listed in content/Ui/Components.json.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace skyrend::ui {

class StoreContext;
class UiBuildContext;
class UiComponentRegistry;

void RegisterStoreComponents(UiComponentRegistry& registry);
// The store's shared services from the build container, with the tile and category pools over the layouts
// the fields name ("Small", "Large", "SingleItemBundle", "DoubleItemBundle", "TripleItemBundle", "Category").
std::shared_ptr<StoreContext> MakeStoreContext(const nlohmann::json& fields, UiBuildContext& context);

}  // namespace skyrend::ui
