#include "app/boot/BootView.h"

#include <algorithm>

#include "app/boot/BootUi.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace skyrend::app {
namespace {

using bootui::Child;
using bootui::Label;

constexpr float PanelWidth = 1200.0f;
constexpr float BarWidth = 960.0f;
constexpr float BarHeight = 24.0f;

engine::ui::Button& ButtonWithLabel(engine::GameObject& parent, const char* name, const char* text,
                                    engine::Vector2 position) {
    engine::GameObject& object = Child(parent, name, {0.5f, 0.5f}, {320.0f, 72.0f}, position);
    auto& image = object.AddComponent<engine::ui::Image>();
    auto& button = object.AddComponent<engine::ui::Button>();
    button.targetGraphic = &image;
    auto& label = Label(object, "Label", {320.0f, 72.0f}, {0.0f, 0.0f}, 32);
    label.SetText(text);
    label.color = engine::Color{0.1f, 0.1f, 0.1f, 1.0f};
    return button;
}

}  // namespace

BootView& BootView::Build() {
    engine::GameObject& root = engine::GameObject::Create("BootView");
    engine::ui::EnsureRectTransform(root);
    root.AddComponent<engine::ui::Canvas>();
    bootui::ScaleFromReference(root);
    root.AddComponent<engine::ui::GraphicRaycaster>();

    engine::GameObject& sliderPanel = Child(root, "SliderPanel", {0.5f, 0.2f}, {PanelWidth, 240.0f}, {});
    engine::ui::Text& title = Label(sliderPanel, "Title", {PanelWidth, 64.0f}, {0.0f, 72.0f}, 48);
    engine::ui::Text& description = Label(sliderPanel, "Description", {PanelWidth, 48.0f}, {0.0f, 18.0f}, 32);
    engine::GameObject& bar =
        Child(sliderPanel, "ProgressBar", {0.5f, 0.5f}, {BarWidth, BarHeight}, {0.0f, -40.0f});
    bar.AddComponent<engine::ui::Image>().color = engine::Color{0.15f, 0.15f, 0.2f, 1.0f};
    // The slider stretches the fill's anchors over the bar up to the value; no size of its own on top.
    engine::GameObject& fill = Child(bar, "Fill", {0.0f, 0.5f}, {0.0f, 0.0f}, {});
    fill.AddComponent<engine::ui::Image>().color = engine::Color{0.95f, 0.6f, 0.1f, 1.0f};
    auto& slider = bar.AddComponent<engine::ui::Slider>();
    slider.fillRect = fill.GetComponent<engine::ui::RectTransform>();
    slider.SetInteractable(false);
    engine::GameObject& icons =
        Child(sliderPanel, "InputIcons", {0.5f, 0.5f}, {200.0f, 40.0f}, {0.0f, -90.0f});

    engine::GameObject& loginPanel = Child(root, "LoginPanel", {0.5f, 0.3f}, {720.0f, 200.0f}, {});
    engine::ui::Button& guest = ButtonWithLabel(loginPanel, "GuestLogin", "Guest", {-180.0f, 0.0f});
    engine::ui::Button& account = ButtonWithLabel(loginPanel, "KestroLogin", "Account", {180.0f, 0.0f});
    loginPanel.SetActive(false);

    // Added last: Awake wires the references set here.
    root.SetActive(false);
    BootView& view = root.AddComponent<BootView>();
    view.TitleText = &title;
    view.DescriptionText = &description;
    view.ProgressBar = &slider;
    view.LoginPanel = &loginPanel;
    view.SliderPanel = &sliderPanel;
    view.GuestLoginButton = &guest;
    view.KestroLoginButton = &account;
    view.InputIcons = &icons;
    view.GuestLoginSpinnerTarget.Anchor = &guest.GetGameObject();
    root.SetActive(true);
    return view;
}

void BootView::Awake() {
    ZarvoBehaviour::Awake();
    if (TitleText) TitleText->SetText({});
    if (DescriptionText) DescriptionText->SetText({});
    UpdateProgress(0.0f);
    if (GuestLoginButton) {
        _guestToken = GuestLoginButton->onClick.Add([this] {
            if (GuestLoginPressed.Count() > 0) GuestLoginPressed.Invoke();
        });
    }
    if (KestroLoginButton) {
        _kestroToken = KestroLoginButton->onClick.Add([this] {
            if (KestroLoginPressed.Count() > 0) KestroLoginPressed.Invoke();
        });
    }
}

void BootView::OnDestroy() {
    if (GuestLoginButton && engine::IsAlive(GuestLoginButton)) GuestLoginButton->onClick.Remove(_guestToken);
    if (KestroLoginButton && engine::IsAlive(KestroLoginButton))
        KestroLoginButton->onClick.Remove(_kestroToken);
    ZarvoBehaviour::OnDestroy();
}

void BootView::UpdateProgress(const std::string& title, const std::string& description, float progress) {
    if (TitleText) TitleText->SetText(title);
    UpdateDescription(description);
    UpdateProgress(progress);
}

void BootView::UpdateDescription(const std::string& description) {
    if (DescriptionText) DescriptionText->SetText(description);
    if (!description.empty() && InputIcons) InputIcons->SetActive(false);
}

void BootView::UpdateProgress(float progress) {
    if (ProgressBar) ProgressBar->SetValue(std::clamp(progress, 0.0f, 1.0f));
}

void BootView::ToggleLoginPanel(bool enabled) {
    _isLoginPanelShowing = enabled;
    if (enabled) {
        if (LoginPanel) LoginPanel->SetActive(true);
        if (SliderPanel) SliderPanel->SetActive(false);
    } else {
        if (LoginPanel) LoginPanel->SetActive(false);
        if (SliderPanel) SliderPanel->SetActive(true);
    }
}

}  // namespace skyrend::app
