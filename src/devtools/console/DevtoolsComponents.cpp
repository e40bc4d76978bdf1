#include "devtools/console/DevtoolsComponents.h"

#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::devtools {

namespace {

using ui::LayoutOf;
using ui::UiBuildContext;

void DescribeDebugMenuItem(LayoutOf<DebugMenuItem>& t) {
    t.Field("Button", &DebugMenuItem::_button);
    t.Field("Name", &DebugMenuItem::_name);
    t.Field("Favorite", &DebugMenuItem::_favoriteLayout);
    t.Field("Image", &DebugMenuItem::_image);
}

void DescribeDebugView(LayoutOf<DebugView>& t) {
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
    t.Layout("Item", &DebugView::_itemLayout);
    t.Layout("CategoryItem", &DebugView::_categoryTemplate);
    t.Field("FavoritesTooltip", &DebugView::_favoritesTooltip);
    t.Field("AllColor", &DebugView::_allCategoryColor);
    t.Field("FavoritesColor", &DebugView::_favoriteCategoryColor);
    t.Custom("CategoryColors", "any", [](DebugView& view, const nlohmann::json& value, UiBuildContext&) {
        view._categoryColors.clear();
        if (!value.is_array()) return;
        for (const nlohmann::json& colour : value)
            if (colour.is_string()) view._categoryColors.push_back(ui::UiColorValue(colour));
    });
    t.Field("DoubleTapMin", &DebugView::_doubleTapScreenRatio);
    t.Field("DoubleTapMax", &DebugView::_doubleTapScreenMaxRatio);
    t.Field("DoubleTapDuration", &DebugView::_doubleTapMaxDuration);
}

}  // namespace

void RegisterDevtoolsComponents(ui::UiComponentRegistry& registry) {
    registry.Declare<DebugMenuItem>("DebugMenuItem", &DescribeDebugMenuItem);
    registry.Declare<DebugView>("DebugView", &DescribeDebugView);
}

}  // namespace skyrend::devtools
