#pragma once
// The store's layout components, each declared once with its fields beside its registration: the screen
// "StoreScreen" (with the "MenuScreen" fields, its sections, tabs and the layouts of its category view and
// tile kinds), "StoreCategory", "StoreEntry", "StoreBundleImageContainer", "ShardDoublerStoreEntry" and the
// offer pop-up's "OfferPopupView".

#include <concepts>
#include <memory>
#include <string>

#include "ui/layout/UiDeclaration.h"

namespace skyrend::app {
class AudioEvent;
}

namespace skyrend::ui {

class StoreContext;

void RegisterStoreComponents(UiComponentRegistry& registry);

// The layouts the store context's pools copy; a pool of an empty name makes nothing.
struct StoreTileLayouts {
    std::string Category;
    std::string Small;
    std::string Large;
    std::string SingleItemBundle;
    std::string DoubleItemBundle;
    std::string TripleItemBundle;
};
// The store's shared services from the build container, with the tile and category pools over `layouts`.
std::shared_ptr<StoreContext> MakeStoreContext(UiBuildContext& context, const StoreTileLayouts& layouts = {});

}  // namespace skyrend::ui
