/*
 * Binds the console's components to the UI layout system. Each Describe function ties layout keys
 * to a component's members and lists the services it takes by injection, and
 * RegisterDevtoolsComponents declares each component under the name layouts use. The values set
 * here are what the components' Awake methods and later code read, so a key and its member have to
 * be changed together.
 */
#include "devtools/console/DevtoolsComponents.h"

#include "app/audio/MusicSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/APISettings.h"
#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugView.h"
#include "devtools/console/DevDisplays.h"
#include "devtools/console/NetworkMonitorGraph.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "netcode/client/GameClient.h"
#include "netcode/service/VireoSignals.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::devtools {

namespace {

using ui::LayoutOf;
using ui::UiBuildContext;

// One component serves two kinds of button: DebugView looks for it both on command buttons and on
// category buttons.
void DescribeDebugMenuItem(LayoutOf<DebugMenuItem>& t) {
    t.Field("Button", &DebugMenuItem::_button);
    t.Field("Name", &DebugMenuItem::_name);
    t.Field("Favorite", &DebugMenuItem::_favoriteLayout);
    t.Field("Image", &DebugMenuItem::_image);
}

void DescribeDebugView(LayoutOf<DebugView>& t) {
    // DebugView needs this before its Awake: without Layouts, AddCategory returns early and the
    // "All" and "Favorites" buttons are not made.
    t.Inject(&DebugView::Layouts);
    t.Field("QuitButton", &DebugView::_quitButton);
    t.Field("SearchInput", &DebugView::_searchInput);
    t.Field("MenuContainer", &DebugView::_debugMenuContainer);
    t.Field("ItemContainer", &DebugView::_mainMenuItemContainer);
    t.Field("CategoryContainer", &DebugView::_categoriesItemContainer);
    t.Field("MainMenu", &DebugView::_mainMenuCanvasGroup);
    t.Field("Panel", &DebugView::_debugViewCanvasGroup);
    t.Field("Frame", &DebugView::_overallCanvasGroup);
    t.Field("Menus", &DebugView::_menusCanvasGroup);
    t.Field("CanvasTransform", &DebugView::_canvasTransform);
    t.Field("LogPanel", &DebugView::_logPanel);
    t.Field("LogScroll", &DebugView::_logScrollRect);
    t.Field("LogText", &DebugView::_logText);
    t.Field("LogButton", &DebugView::_logButton);
    t.Field("CopyButton", &DebugView::_copyButton);
    // These two hold layout names, not objects, and have defaults in DebugView. Whichever layouts
    // are named, the object made from them must carry a DebugMenuItem, or DebugView gets no button
    // from it.
    t.Layout("Item", &DebugView::_itemLayout);
    t.Layout("CategoryItem", &DebugView::_categoryTemplate);
    t.Field("FavoritesTooltip", &DebugView::_favoritesTooltip);
    t.Field("AllColor", &DebugView::_allCategoryColor);
    t.Field("FavoritesColor", &DebugView::_favoriteCategoryColor);
    t.Custom("CategoryColors", "any", [](DebugView& view, const nlohmann::json& value, UiBuildContext&) {
        // Cleared first, so the list is replaced and not extended; a value that is not an array
        // leaves it empty, and named categories then get no colour of their own.
        view._categoryColors.clear();
        if (!value.is_array()) return;
        for (const nlohmann::json& colour : value)
            if (colour.is_string()) view._categoryColors.push_back(ui::UiColorValue(colour));
    });
    // Both corners are viewport fractions and default to zero. Leaving them out makes an empty
    // region, and the double tap then never opens the console.
    t.Field("DoubleTapMin", &DebugView::_doubleTapScreenRatio);
    t.Field("DoubleTapMax", &DebugView::_doubleTapScreenMaxRatio);
    // DebugView's Awake hands this to the double-tap gate once, so a value set later has no effect
    // on it.
    t.Field("DoubleTapDuration", &DebugView::_doubleTapMaxDuration);
}

void DescribeNetworkMonitorGraph(LayoutOf<NetworkMonitorGraph>& t) {
    t.Inject(&NetworkMonitorGraph::Layouts);
    t.Inject(&NetworkMonitorGraph::GameClient);
    t.Inject(&NetworkMonitorGraph::ToggleNetworkMonitorSignal);
    t.Inject(&NetworkMonitorGraph::GameplayActiveSignal);
    t.Inject(&NetworkMonitorGraph::UserSettingsData);
    // The only key of this component marked as required.
    t.Field("Graphs", &NetworkMonitorGraph::_graphs).Required();
    t.Field("Figures", &NetworkMonitorGraph::_figures);
    t.Layout("Row", &NetworkMonitorGraph::_rowLayout);
}

void DescribeNetworkMonitorGraphRow(LayoutOf<NetworkMonitorGraphRow>& t) {
    t.Field("Image", &NetworkMonitorGraphRow::_image);
    t.Field("Label", &NetworkMonitorGraphRow::_label);
}

// Nothing to bind, but the declaration below still takes a describe function.
void DescribeTextureImage(LayoutOf<TextureImage>&) {}

void DescribeFpsMenu(LayoutOf<FPSDebugMenu>& t) {
    // Either text may be absent: the panel's Update tests each one before writing, so a layout can
    // show the frame rate without the memory figure.
    t.Field("FpsText", &FPSDebugMenu::_fpsText);
    t.Field("MemoryText", &FPSDebugMenu::_memoryText);
}

void DescribeOverlay(LayoutOf<Overlay>& t) {
    t.Inject(&Overlay::PlayerCache);
    // The text line is marked required while the version line is not; Overlay skips its version
    // steps when that one is null.
    t.Field("Text", &Overlay::_text).Required();
    t.Field("Version", &Overlay::_versionNumber);
    // The version line: the API's game version.
    t.OnBuild([](Overlay& overlay, UiBuildContext& context) {
        const auto api = context.Injected<data::APISettings>();
        // A game version of 12 gives "Skyrend v12", and missing API settings give "Skyrend v0"
        // instead of failing. Overlay's Awake copies the string to the version line, so it has to
        // be in place by then.
        overlay.Version = "Skyrend v" + std::to_string(api ? api->GameVersion : 0);
    });
}

}  // namespace

// The strings are component names and need not match the class or the layout: Overlay is declared
// as "DebugOverlay", and FPSDebugMenu keeps its class name although its layout is called
// "DebugFpsMenu". Renaming one here breaks the layouts that use it.
void RegisterDevtoolsComponents(ui::UiComponentRegistry& registry) {
    registry.Declare<DebugMenuItem>("DebugMenuItem", &DescribeDebugMenuItem);
    registry.Declare<DebugView>("DebugView", &DescribeDebugView);
    registry.Declare<NetworkMonitorGraph>("NetworkMonitorGraph", &DescribeNetworkMonitorGraph);
    registry.Declare<NetworkMonitorGraphRow>("NetworkMonitorGraphRow", &DescribeNetworkMonitorGraphRow);
    registry.Declare<TextureImage>("TextureImage", &DescribeTextureImage);
    registry.Declare<FPSDebugMenu>("FPSDebugMenu", &DescribeFpsMenu);
    registry.Declare<Overlay>("DebugOverlay", &DescribeOverlay);
}

}  // namespace skyrend::devtools
