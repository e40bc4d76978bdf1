#pragma once
// A boot view of bare parts, for the boot loader's tests: both labels, the bar, the two panels (the login
// panel hidden) and the login buttons, with no layout or look.

#include "app/boot/BootView.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace skyrend::app::test {

inline BootView& MakeBareBootView() {
    engine::GameObject& root = engine::GameObject::Create("BootView");
    root.SetActive(false);  // wakes with its references set
    const auto part = [&root](const char* name) -> engine::GameObject& {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&root.GetTransform(), false);
        engine::ui::EnsureRectTransform(object);
        return object;
    };
    BootView& view = root.AddComponent<BootView>();
    view.TitleText = &part("Title").AddComponent<engine::ui::Text>();
    view.DescriptionText = &part("Description").AddComponent<engine::ui::Text>();
    view.ProgressBar = &part("ProgressBar").AddComponent<engine::ui::Slider>();
    view.SliderPanel = &part("SliderPanel");
    view.InputIcons = &part("InputIcons");
    view.LoginPanel = &part("LoginPanel");
    view.LoginPanel->SetActive(false);
    view.GuestLoginButton = &part("GuestLogin").AddComponent<engine::ui::Button>();
    view.KestroLoginButton = &part("KestroLogin").AddComponent<engine::ui::Button>();
    view.GuestLoginSpinnerTarget.Anchor = &view.GuestLoginButton->GetGameObject();
    root.SetActive(true);
    return view;
}

}  // namespace skyrend::app::test
