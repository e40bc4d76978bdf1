#include "ui/menus/MenuComponents.h"

#include "app/scenes/MenuPlay.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/CanvasFitting.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/menus/MenuView.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

ScreenId ScreenField(const json& fields, std::string_view key) {
    return ScreenIdFromName(UiBuildContext::String(fields, key)).value_or(ScreenId::Back);
}

}  // namespace

void ReadMenuScreen(MenuView& view, ScreenId id, const json& fields, UiBuildContext& context) {
    view._id = id;
    view._hideNavigation = UiBuildContext::Bool(fields, "HideNavigation", view._hideNavigation);
    view._showCurrency = UiBuildContext::Bool(fields, "ShowCurrency", false);
    view._showPlayerAvatar = UiBuildContext::Bool(fields, "ShowPlayerAvatar", false);
    view._backgroundTrigger = UiBuildContext::String(fields, "BackgroundTrigger");
    view._announcesAssetsLoaded = UiBuildContext::Bool(fields, "AnnouncesAssetsLoaded", false);
    view.RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
    view.MenuAssetsLoadedSignal = context.Injected<app::MenuAssetsLoadedSignal>();
    context.Defer([&view, &context, fields] {
        view._canvas = context.ComponentField<engine::ui::Canvas>(fields, "Canvas");
    });
}

void ReadMenuScreen(MenuView& view, const json& fields, UiBuildContext& context) {
    ReadMenuScreen(view, ScreenField(fields, "Screen"), fields, context);
}

void RegisterMenuComponents(UiComponentRegistry& registry) {
    registry.Register("MenuScreen",
                      [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
                          ReadMenuScreen(object.AddComponent<MenuView>(), fields, context);
                      });
    registry.Register(
        "MenusNavButton", [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
            auto& button = object.AddComponent<MenusNavButton>();
            button._menu = ScreenField(fields, "Screen");
            button._alertBadge = context.NodeField(fields, "AlertBadge");
            button.RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
            context.Defer([&button, &context, fields] {
                button._alertCountText = context.ComponentField<engine::ui::Text>(fields, "AlertCount");
            });
        });
    registry.Register("MenusBackButton",
                      [](engine::GameObject& object, const json&, UiBuildContext& context) {
                          object.AddComponent<MenusBackButton>().BackButtonPressedSignal =
                              context.Injected<app::BackButtonPressedSignal>();
                      });
    registry.Register("MenuPlay",
                      [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
                          auto& play = object.AddComponent<app::MenuPlay>();
                          context.Defer([&object, &play, &context, fields] {
                              play.Label = context.ComponentField<engine::ui::Text>(fields, "Label");
                              // The button on its object presses it (both go with the object).
                              if (auto* button = object.GetComponent<engine::ui::Button>())
                                  button->onClick.Add([&play] { play.Press(); });
                          });
                      });
    registry.Register("UIMargin", [](engine::GameObject& object, const json&, UiBuildContext& context) {
        object.AddComponent<UIMargin>().MenuChangedSignal = context.Injected<app::MenuChangedSignal>();
    });
    registry.Register("CanvasSafeArea", [](engine::GameObject& object, const json&, UiBuildContext&) {
        object.AddComponent<CanvasSafeArea>()._uiArea = &engine::ui::EnsureRectTransform(object);
    });
    registry.Register(
        "GamepadCursor", [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
            auto& cursor = object.AddComponent<GamepadCursor>();
            cursor._standardColor = UiBuildContext::Color(fields, "StandardColor", cursor._standardColor);
            cursor._hoverColor = UiBuildContext::Color(fields, "HoverColor", cursor._hoverColor);
            context.Defer([&cursor, &context, fields] {
                cursor._cursorImage = context.ComponentField<engine::ui::Image>(fields, "Image");
            });
        });
    registry.Register("CanvasAspectRatio", [](engine::GameObject& object, const json&, UiBuildContext&) {
        auto* scaler = object.GetComponent<engine::ui::CanvasScaler>();
        if (scaler == nullptr) scaler = &object.AddComponent<engine::ui::CanvasScaler>();
        object.AddComponent<CanvasAspectRatio>()._canvasScaler = scaler;
    });
}

}  // namespace skyrend::ui
