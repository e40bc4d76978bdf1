#include "skyrend/composition/MessageBoxOverlay.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

namespace {

engine::ui::RectTransform& Child(const char* name, engine::Transform& parent, engine::Vector2 anchorMin,
                                 engine::Vector2 anchorMax) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0, 0});
    return rect;
}

void Label(const char* name, engine::Transform& parent, const std::shared_ptr<engine::Font>& font, int size,
           engine::Vector2 anchorMin, engine::Vector2 anchorMax, const std::string& text) {
    auto& label = Child(name, parent, anchorMin, anchorMax).GetGameObject().AddComponent<engine::ui::Text>();
    label.settings.font = font;
    label.settings.fontSize = size;
    label.settings.alignment = engine::TextAnchor::MiddleCenter;
    label.SetText(text);
}

}  // namespace

MessageBoxOverlay::~MessageBoxOverlay() {
    if (engine::GameObject* view = _view.Get(); view != nullptr && engine::Engine::Current() != nullptr) {
        engine::Object::Destroy(*view);
    }
}

void MessageBoxOverlay::Show(const std::string& title, const std::string& text,
                             const std::string& confirmText, std::function<void()> onConfirm) {
    Show(title, text + "\n\n[" + confirmText + "]", data::MessageBoxType::Confirm);
    _onConfirm = std::move(onConfirm);
}

void MessageBoxOverlay::Confirm() {
    std::function<void()> confirm = std::move(_onConfirm);
    Close();
    if (confirm) confirm();
}

void MessageBoxOverlay::Close() {
    _shown.reset();
    _onConfirm = nullptr;
    if (engine::GameObject* view = _view.Get(); view != nullptr && engine::Engine::Current() != nullptr) {
        engine::Object::Destroy(*view);
    }
    _view = nullptr;
}

void MessageBoxOverlay::Show(const std::string& title, const std::string& text, data::MessageBoxType type) {
    _shown = Shown{title, text, type};
    _onConfirm = nullptr;
    if (Logger) Logger->LogWarning("Message box: {0}: {1}", title, text);
    if (engine::Engine::Current() == nullptr) return;
    if (engine::GameObject* view = _view.Get()) engine::Object::Destroy(*view);

    engine::GameObject& root = engine::GameObject::Create("MessageBox");
    engine::ui::EnsureRectTransform(root);
    root.AddComponent<engine::ui::Canvas>().sortingOrder = 1000;
    engine::Object::DontDestroyOnLoad(root);
    auto& panel = Child("Panel", root.GetTransform(), {0.15f, 0.3f}, {0.85f, 0.7f});
    panel.GetGameObject().AddComponent<engine::ui::Image>().color = {0.12f, 0.12f, 0.16f, 0.95f};
    const auto font = engine::Font::FindSystem("sans-serif");
    Label("Title", panel.GetTransform(), font, 32, {0.0f, 0.6f}, {1.0f, 0.95f}, title);
    Label("Text", panel.GetTransform(), font, 20, {0.05f, 0.05f}, {0.95f, 0.6f}, text);
    _view = engine::ObjectRef<engine::GameObject>(&root);
}

}  // namespace skyrend::app
