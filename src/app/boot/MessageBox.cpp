#include "app/boot/MessageBox.h"

#include <utility>

#include "app/boot/BootUi.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

MessageBox::MessageBox(std::shared_ptr<zarvo::ILocalization> localization,
                       std::shared_ptr<data::ApplicationReloadSignal> reload)
    : _localization(std::move(localization)), _reload(std::move(reload)) {
    if (_reload) _reload->AddListener({this, &MessageBox::OnApplicationReload});
}

MessageBox::~MessageBox() {
    if (_reload) _reload->RemoveListener({this, &MessageBox::OnApplicationReload});
    if (MessageBoxView* view = _view.Get(); view != nullptr && engine::Engine::Current() != nullptr)
        engine::Object::Destroy(view->GetGameObject());
}

void MessageBox::Show(const std::string& title, const std::string& description, MessageBoxType type,
                      std::optional<std::string> confirmText, std::optional<std::string> cancelText,
                      MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
                      bool showNativeOnMobile) {
    const auto label = [this](std::optional<std::string> text, const char* key) {
        if (text) return std::move(*text);
        return _localization ? _localization->Translate(key) : std::string(key);
    };
    _box = Box{title,
               description,
               type,
               label(std::move(confirmText), "general.confirm"),
               label(std::move(cancelText), "general.cancel"),
               showNativeOnMobile};
    _confirm = std::move(confirmCallback);
    _cancel = std::move(cancelCallback);
    ++_revision;
    EnsureView();
}

void MessageBox::Close() {
    ++_revision;
    _box.reset();
    _confirm = nullptr;
    _cancel = nullptr;
}

void MessageBox::Confirm() {
    if (_box && _box->HasConfirm()) Press(true);
}
void MessageBox::Cancel() {
    if (_box && (_box->HasCancel() || _box->HasClose())) Press(false);
}

void MessageBox::Press(bool confirm) {
    // Taken before closing: the callback may show the next box.
    MessageCallbackHandler callback = std::move(confirm ? _confirm : _cancel);
    Close();
    if (callback) callback();
}

MessageBoxView* MessageBox::View() const {
    return _view.Get();
}

void MessageBox::EnsureView() {
    if (_view.Get() != nullptr || engine::Engine::Current() == nullptr) return;
    // A box that no shared_ptr owns (a test's) has nobody to draw it.
    if (const std::shared_ptr<MessageBox> self = weak_from_this().lock()) MessageBoxView::Build(self);
}

namespace {

constexpr engine::Vector2 PanelSize{1100.0f, 520.0f};
constexpr engine::Vector2 ButtonSize{320.0f, 80.0f};
constexpr float ButtonsY = -175.0f;
constexpr float ButtonsApart = 190.0f;

using bootui::Label;

engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector2 size,
                          engine::Vector2 position) {
    return bootui::Child(parent, name, {0.5f, 0.5f}, size, position);
}

engine::ui::Button& BoxButton(engine::GameObject& parent, const char* name, engine::Vector2 size,
                              engine::Vector2 position, engine::Color colour, engine::ui::Text*& label) {
    engine::GameObject& object = Child(parent, name, size, position);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = colour;
    auto& button = object.AddComponent<engine::ui::Button>();
    button.targetGraphic = &image;
    label = &Label(object, "Label", size, {}, 34);
    label->color = engine::Color{0.1f, 0.08f, 0.06f, 1.0f};
    return button;
}

}  // namespace

MessageBoxView& MessageBoxView::Build(const std::shared_ptr<MessageBox>& box) {
    engine::GameObject& root = engine::GameObject::Create("MessageBox");
    engine::ui::EnsureRectTransform(root);
    root.AddComponent<engine::ui::Canvas>().sortingOrder = 1000;
    bootui::ScaleFromReference(root);
    root.AddComponent<engine::ui::GraphicRaycaster>();
    engine::Object::DontDestroyOnLoad(root);

    // The backdrop covers the screen: the pointer reaches nothing below a shown box.
    engine::GameObject& backdrop = engine::GameObject::Create("Panel");
    backdrop.GetTransform().SetParent(&root.GetTransform(), false);
    engine::ui::RectTransform& cover = engine::ui::EnsureRectTransform(backdrop);
    cover.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    cover.SetSizeDelta({0.0f, 0.0f});
    backdrop.AddComponent<engine::ui::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
    engine::GameObject& panel = Child(backdrop, "Box", PanelSize, {});
    panel.AddComponent<engine::ui::Image>().color = engine::Color{0.09f, 0.1f, 0.15f, 0.97f};
    auto& title = Label(panel, "Title", {PanelSize.x - 160.0f, 80.0f}, {0.0f, 185.0f}, 48);
    title.color = engine::Color{1.0f, 0.8f, 0.35f, 1.0f};
    auto& text = Label(panel, "Description", {PanelSize.x - 120.0f, 220.0f}, {0.0f, 25.0f}, 34);
    engine::ui::Text* confirmLabel = nullptr;
    engine::ui::Text* cancelLabel = nullptr;
    engine::ui::Text* closeLabel = nullptr;
    engine::ui::Button& confirm = BoxButton(panel, "Confirm", ButtonSize, {ButtonsApart, ButtonsY},
                                            engine::Color{0.95f, 0.6f, 0.15f, 1.0f}, confirmLabel);
    engine::ui::Button& cancel = BoxButton(panel, "Cancel", ButtonSize, {-ButtonsApart, ButtonsY},
                                           engine::Color{0.7f, 0.72f, 0.78f, 1.0f}, cancelLabel);
    engine::ui::Button& close =
        BoxButton(panel, "Close", {64.0f, 64.0f}, {PanelSize.x / 2.0f - 48.0f, PanelSize.y / 2.0f - 48.0f},
                  engine::Color{0.7f, 0.72f, 0.78f, 1.0f}, closeLabel);
    closeLabel->SetText("X");

    // Added last and while inactive: Awake wires the references set here.
    root.SetActive(false);
    MessageBoxView& view = root.AddComponent<MessageBoxView>();
    view._box = box;
    view.Panel = &backdrop;
    view.TitleText = &title;
    view.DescriptionText = &text;
    view.ConfirmButton = &confirm;
    view.ConfirmLabel = confirmLabel;
    view.CancelButton = &cancel;
    view.CancelLabel = cancelLabel;
    view.CloseButton = &close;
    if (box) box->_view = engine::ObjectRef<MessageBoxView>(&view);
    root.SetActive(true);
    return view;
}

void MessageBoxView::Awake() {
    ZarvoBehaviour::Awake();
    const auto press = [this](void (MessageBox::*button)()) {
        return [this, button] {
            if (const std::shared_ptr<MessageBox> box = _box.lock()) ((*box).*button)();
        };
    };
    if (ConfirmButton) _confirmToken = ConfirmButton->onClick.Add(press(&MessageBox::Confirm));
    if (CancelButton) _cancelToken = CancelButton->onClick.Add(press(&MessageBox::Cancel));
    if (CloseButton) _closeToken = CloseButton->onClick.Add(press(&MessageBox::Cancel));
    Redraw();
}

void MessageBoxView::Update() {
    const std::shared_ptr<MessageBox> box = _box.lock();
    if (box ? box->Revision() != _shownRevision : _shownRevision != -1) Redraw();
}

void MessageBoxView::LateUpdate() {
    AnswerKeys();
}

void MessageBoxView::AnswerKeys() {
    const std::shared_ptr<MessageBox> box = _box.lock();
    // Only the box drawn on an earlier frame, and still the one drawn: a key answers the box it was
    // pressed over.
    if (!box || !box->Shown() || box->Revision() != _shownRevision ||
        engine::Time::FrameCount() <= _drawnFrame)
        return;
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    if (input == nullptr) return;
    const engine::Gamepad* pad = input->CurrentGamepad();
    const auto padPressed = [pad](engine::GamepadButton button) {
        return pad != nullptr && pad->WasPressedThisFrame(button);
    };
    if (input->GetKeyDown(engine::KeyCode::Return) || input->GetKeyDown(engine::KeyCode::KeypadEnter) ||
        padPressed(engine::GamepadButton::South)) {
        box->Confirm();
    } else if (input->GetKeyDown(engine::KeyCode::Escape) || padPressed(engine::GamepadButton::East)) {
        box->Cancel();
    }
}

void MessageBoxView::OnDestroy() {
    if (ConfirmButton && engine::IsAlive(ConfirmButton)) ConfirmButton->onClick.Remove(_confirmToken);
    if (CancelButton && engine::IsAlive(CancelButton)) CancelButton->onClick.Remove(_cancelToken);
    if (CloseButton && engine::IsAlive(CloseButton)) CloseButton->onClick.Remove(_closeToken);
    ZarvoBehaviour::OnDestroy();
}

void MessageBoxView::Redraw() {
    const std::shared_ptr<MessageBox> box = _box.lock();
    _shownRevision = box ? box->Revision() : -1;
    _drawnFrame = engine::Time::FrameCount();
    const bool visible = box && box->Shown();
    if (Panel) Panel->SetActive(visible);
    if (!visible) return;
    const MessageBox::Box& shown = *box->Current();
    if (TitleText) TitleText->SetText(shown.Title);
    if (DescriptionText) DescriptionText->SetText(shown.Description);
    if (ConfirmLabel) ConfirmLabel->SetText(shown.ConfirmText);
    if (CancelLabel) CancelLabel->SetText(shown.CancelText);
    // One button sits in the middle, two side by side.
    const bool both = shown.HasConfirm() && shown.HasCancel();
    if (ConfirmButton) {
        ConfirmButton->GetGameObject().SetActive(shown.HasConfirm());
        if (auto* rect = ConfirmButton->GetGameObject().GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({both ? ButtonsApart : 0.0f, ButtonsY});
    }
    if (CancelButton) CancelButton->GetGameObject().SetActive(shown.HasCancel());
    if (CloseButton) CloseButton->GetGameObject().SetActive(shown.HasClose());
}

}  // namespace skyrend::app
