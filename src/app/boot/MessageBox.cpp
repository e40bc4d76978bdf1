#include "app/boot/MessageBox.h"

#include <utility>

#include "app/boot/BootUi.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

MessageBox::MessageBox(std::shared_ptr<zarvo::ILocalization> localization,
                       std::shared_ptr<vireo::ApplicationReloadSignal> reload)
    : _localization(std::move(localization)), _reload(std::move(reload)) {
    if (_reload) _reload->AddListener({this, &MessageBox::OnApplicationReload});
}

MessageBox::~MessageBox() {
    if (_reload) _reload->RemoveListener({this, &MessageBox::OnApplicationReload});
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
}

void MessageBox::Close() {
    ++_revision;
    _box.reset();
    _confirm = nullptr;
    _cancel = nullptr;
}

void MessageBox::Confirm() {
    Press(true);
}
void MessageBox::Cancel() {
    Press(false);
}

void MessageBox::Press(bool confirm) {
    if (!_box) return;
    // Taken before closing: the callback may show the next box.
    MessageCallbackHandler callback = std::move(confirm ? _confirm : _cancel);
    Close();
    if (callback) callback();
}

namespace {

engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector2 size,
                          engine::Vector2 position) {
    return bootui::Child(parent, name, {0.5f, 0.5f}, size, position);
}

engine::ui::Button& BoxButton(engine::GameObject& parent, const char* name, engine::Vector2 position,
                              engine::ui::Text*& label) {
    engine::GameObject& object = Child(parent, name, {260.0f, 64.0f}, position);
    auto& image = object.AddComponent<engine::ui::Image>();
    auto& button = object.AddComponent<engine::ui::Button>();
    button.targetGraphic = &image;
    label = &Child(object, "Label", {240.0f, 48.0f}, {}).AddComponent<engine::ui::Text>();
    label->color = engine::Color{0.1f, 0.1f, 0.1f, 1.0f};
    return button;
}

}  // namespace

MessageBoxView& MessageBoxView::Build(std::shared_ptr<MessageBox> box) {
    engine::GameObject& root = engine::GameObject::Create("MessageBox");
    engine::ui::EnsureRectTransform(root);
    root.AddComponent<engine::ui::Canvas>().sortingOrder = 1000;
    root.AddComponent<engine::ui::GraphicRaycaster>();
    engine::GameObject& panel = Child(root, "Panel", {900.0f, 420.0f}, {});
    panel.AddComponent<engine::ui::Image>().color = engine::Color{0.08f, 0.08f, 0.12f, 0.95f};
    auto& title = Child(panel, "Title", {840.0f, 60.0f}, {0.0f, 150.0f}).AddComponent<engine::ui::Text>();
    auto& text =
        Child(panel, "Description", {840.0f, 200.0f}, {0.0f, 20.0f}).AddComponent<engine::ui::Text>();
    engine::ui::Text* confirmLabel = nullptr;
    engine::ui::Text* cancelLabel = nullptr;
    engine::ui::Button& confirm = BoxButton(panel, "Confirm", {150.0f, -150.0f}, confirmLabel);
    engine::ui::Button& cancel = BoxButton(panel, "Cancel", {-150.0f, -150.0f}, cancelLabel);

    // Added last and while inactive: Awake wires the references set here.
    root.SetActive(false);
    MessageBoxView& view = root.AddComponent<MessageBoxView>();
    view._box = std::move(box);
    view.Panel = &panel;
    view.TitleText = &title;
    view.DescriptionText = &text;
    view.ConfirmButton = &confirm;
    view.ConfirmLabel = confirmLabel;
    view.CancelButton = &cancel;
    view.CancelLabel = cancelLabel;
    root.SetActive(true);
    return view;
}

void MessageBoxView::Awake() {
    ZarvoBehaviour::Awake();
    if (ConfirmButton) {
        _confirmToken = ConfirmButton->onClick.Add([this] {
            if (_box) _box->Confirm();
        });
    }
    if (CancelButton) {
        _cancelToken = CancelButton->onClick.Add([this] {
            if (_box) _box->Cancel();
        });
    }
    Redraw();
}

void MessageBoxView::Update() {
    if (_box && _box->Revision() != _shownRevision) Redraw();
}

void MessageBoxView::OnDestroy() {
    if (ConfirmButton && engine::IsAlive(ConfirmButton)) ConfirmButton->onClick.Remove(_confirmToken);
    if (CancelButton && engine::IsAlive(CancelButton)) CancelButton->onClick.Remove(_cancelToken);
    ZarvoBehaviour::OnDestroy();
}

void MessageBoxView::Redraw() {
    const std::optional<MessageBox::Box>* shown = _box ? &_box->Current() : nullptr;
    _shownRevision = _box ? _box->Revision() : -1;
    const bool visible = shown && shown->has_value();
    if (Panel) Panel->SetActive(visible);
    if (!visible) return;
    const MessageBox::Box& box = **shown;
    const bool hasCancel =
        box.Type == MessageBoxType::ConfirmCancel || box.Type == MessageBoxType::ConfirmCancelX;
    const bool hasConfirm = box.Type != MessageBoxType::X;
    if (TitleText) TitleText->SetText(box.Title);
    if (DescriptionText) DescriptionText->SetText(box.Description);
    if (ConfirmLabel) ConfirmLabel->SetText(box.ConfirmText);
    if (CancelLabel) CancelLabel->SetText(box.CancelText);
    if (ConfirmButton) ConfirmButton->GetGameObject().SetActive(hasConfirm);
    if (CancelButton) CancelButton->GetGameObject().SetActive(hasCancel);
}

}  // namespace skyrend::app
