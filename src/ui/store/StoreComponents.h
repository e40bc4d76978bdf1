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

// A field naming a published sound event, read into the event (through the build's event library); empty
// without the event or the library.
std::shared_ptr<const app::AudioEvent> UiAudioEventValue(const nlohmann::json& value,
                                                         const UiBuildContext& context);
template <class T, class C>
requires std::derived_from<T, C>
void AudioEventField(LayoutOf<T>& t, std::string key, std::shared_ptr<const app::AudioEvent> C::*member) {
    t.Custom(std::move(key), "string",
             [member](T& component, const nlohmann::json& value, UiBuildContext& context) {
                 component.*member = UiAudioEventValue(value, context);
             });
}

// The build container's S for a member that only reads it (the container binds S, not const S); left empty
// without a container or a binding. Runs in its place among the build's steps.
template <class T, class S, class C>
requires std::derived_from<T, C>
void InjectReadOnly(LayoutOf<T>& t, std::shared_ptr<const S> C::*member) {
    t.OnBuild([member](T& component, UiBuildContext& context) { component.*member = context.Injected<S>(); });
}

}  // namespace skyrend::ui
