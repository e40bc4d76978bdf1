/*
 * Binds layout data to the menu components. The describe functions tie layout keys and injected
 * signals to members, and RegisterMenuComponents enters them in the registry under the names that
 * layouts use. A screen can be described in two ways that share one set of flags: with its id read
 * from the layout, or with its id fixed in code. The sound helpers turn an event name into an
 * event or a callable player, and give an empty result when something they need is missing.
 */
#include "ui/menus/MenuComponents.h"

#include "ui/layout/UiLayouts.h"
#include "ui/widgets/BindingIcons.h"

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/menus/CanvasFitting.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/menus/MenuView.h"

namespace skyrend::ui {

namespace {

// A required screen name: every defined screen but Back.
template <class T, class C>
void ScreenField(LayoutOf<T>& t, ScreenId C::*member) {
    t.Custom("Screen", "enum:" + ScreenIdChoices() + "!",
             [member](T& component, const nlohmann::json& value, UiBuildContext&) {
                 // A name that ScreenIdFromName does not know ends up as Back, which the
                 // controller takes as a request to return, not as a screen to show.
                 component.*member = ScreenIdFromName(value.get<std::string>()).value_or(ScreenId::Back);
             });
}

// Leaves the id out on purpose, so that each caller can set it in its own way.
void DescribeScreenFlags(LayoutOf<MenuView>& t) {
    t.Field("HideNavigation", &MenuView::_hideNavigation);
    t.Field("ShowCurrency", &MenuView::_showCurrency);
    t.Field("ShowPlayerAvatar", &MenuView::_showPlayerAvatar);
    t.Field("BackgroundTrigger", &MenuView::_backgroundTrigger);
    t.Field("Canvas", &MenuView::_canvas);
    t.Field("AnnouncesAssetsLoaded", &MenuView::_announcesAssetsLoaded);
    t.Inject(&MenuView::RequestActiveMenuSignal);
    t.Inject(&MenuView::MenuAssetsLoadedSignal);
}

void DescribeNavButton(LayoutOf<MenusNavButton>& t) {
    ScreenField(t, &MenusNavButton::_menu);
    t.Field("AlertBadge", &MenusNavButton::_alertBadge);
    t.Field("AlertCount", &MenusNavButton::_alertCountText);
    t.Inject(&MenusNavButton::RequestActiveMenuSignal);
}

void DescribeGamepadCursor(LayoutOf<GamepadCursor>& t) {
    t.Field("StandardColor", &GamepadCursor::_standardColor);
    t.Field("HoverColor", &GamepadCursor::_hoverColor);
    t.Field("Image", &GamepadCursor::_cursorImage).Required();
}

}  // namespace

std::shared_ptr<const app::AudioEvent> UiAudioEventValue(const nlohmann::json& value,
                                                         const UiBuildContext& context) {
    const std::string name = value.get<std::string>();
    const auto events = context.Injected<app::AudioEventLibrary>();
    // An empty name gives null without a lookup. The value must be a JSON string, because
    // get<std::string>() throws on other types.
    return events && !name.empty() ? events->Find(name) : nullptr;
}

std::function<void()> UiSoundValue(const nlohmann::json& value, const UiBuildContext& context) {
    const std::shared_ptr<const app::AudioEvent> sound = UiAudioEventValue(value, context);
    const auto audio = context.Injected<app::AudioService>();
    // The empty function must be tested before it is called, since calling an empty std::function
    // throws.
    if (!sound || !audio) return {};
    // The player shares ownership of the event but holds the service weakly, so it does not keep
    // the audio service alive. Once the service is gone, a call does nothing.
    return [sound, weak = std::weak_ptr<app::AudioService>(audio)] {
        if (const auto held = weak.lock())
            held->Play(sound.get(), static_cast<engine::Transform*>(nullptr), false);
    };
}

void DescribeMenuScreen(LayoutOf<MenuView>& t) {
    ScreenField(t, &MenuView::_id);
    DescribeScreenFlags(t);
}

std::function<void(LayoutOf<MenuView>&)> MenuScreenAs(ScreenId id) {
    return [id](LayoutOf<MenuView>& t) {
        DescribeScreenFlags(t);
        // The id comes from the capture while the view is built, so a layout described this way
        // has no "Screen" field to fill in.
        t.OnBuild([id](MenuView& view, UiBuildContext&) { view._id = id; });
    };
}

void RegisterMenuComponents(UiComponentRegistry& registry) {
    registry.Declare<MenuView>("MenuScreen", &DescribeMenuScreen);
    registry.Declare<MenusNavButton>("MenusNavButton", &DescribeNavButton);
    registry.Declare<MenusBackButton>("MenusBackButton", [](LayoutOf<MenusBackButton>& t) {
        t.Inject(&MenusBackButton::BackButtonPressedSignal);
        // Every back button carries the hint of the gamepad's back.
        t.OnLinked([](MenusBackButton& button, UiBuildContext& context) {
            const auto layouts = context.Injected<UiLayouts>();
            // Without the layouts the button still works and merely lacks its hint.
            if (!layouts) return;
            auto& hint = button.GetGameObject().AddComponent<MenuHint>();
            hint.Action = input::BindingIconAction::MenuBack;
            hint.Icon = hint.Place(*layouts);
        });
    });
    registry.Declare<UIMargin>("UIMargin",
                               [](LayoutOf<UIMargin>& t) { t.Inject(&UIMargin::MenuChangedSignal); });
    registry.Declare<CanvasSafeArea>("CanvasSafeArea", [](LayoutOf<CanvasSafeArea>& t) {
        t.OnBuild([](CanvasSafeArea& area, UiBuildContext&) {
            // The fitter works on the rect transform of its own object.
            area._uiArea = &engine::ui::EnsureRectTransform(area.GetGameObject());
        });
    });
    registry.Declare<CanvasAspectRatio>("CanvasAspectRatio", [](LayoutOf<CanvasAspectRatio>& t) {
        t.Part(&CanvasAspectRatio::_canvasScaler, nullptr, UiPartUse::ReuseOrAdd);
    });
    registry.Declare<GamepadCursor>("GamepadCursor", &DescribeGamepadCursor);
}

}  // namespace skyrend::ui
