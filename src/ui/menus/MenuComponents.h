#pragma once
// The menu framework's layout components: "MenuScreen" (a screen's root: its id and flags), the
// navigation buttons "MenusNavButton" and "MenusBackButton", the
// navigation margin "UIMargin", the canvas fitters "CanvasSafeArea" and "CanvasAspectRatio" and the
// "GamepadCursor".

#include <functional>

#include "ui/layout/UiDeclaration.h"
#include "ui/menus/ScreenIds.h"

namespace skyrend::app {
class AudioEvent;
}

namespace skyrend::ui {

class MenuView;

void RegisterMenuComponents(UiComponentRegistry& registry);
// A screen's "MenuScreen" fields and injected signals, for the declarations of derived screens: the
// screen named by the required "Screen" field, or the one the screen always is.
void DescribeMenuScreen(LayoutOf<MenuView>& t);
std::function<void(LayoutOf<MenuView>&)> MenuScreenAs(ScreenId id);

// A field naming a published sound event, read into the event (through the build's event library); none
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

// A field naming a published sound event, read into a player of it (through the build's audio service);
// the player is empty without the event or the service.
std::function<void()> UiSoundValue(const nlohmann::json& value, const UiBuildContext& context);
template <class T, class C>
requires std::derived_from<T, C>
void SoundField(LayoutOf<T>& t, std::string key, std::function<void()> C::*member) {
    t.Custom(std::move(key), "string",
             [member](T& component, const nlohmann::json& value, UiBuildContext& context) {
                 component.*member = UiSoundValue(value, context);
             });
}

}  // namespace skyrend::ui
