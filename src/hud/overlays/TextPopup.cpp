/*
 * Spawns pooled reward pop-ups, animates them and returns them to their pool. The factory takes a
 * pop-up, places it under the menu root and hooks its completion event; the animation's end, or a
 * menu request, then raises that event and the hook despawns the pop-up. Because instances are
 * reused, state left from the previous use is reset in Create, SetText and OnEnable.
 */
#include "hud/overlays/TextPopup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"

namespace skyrend::hud {

namespace {

int PopupTrigger() {
    static const int id = engine::Animator::StringToHash("Popup");
    return id;
}

}  // namespace

void TextPopup::SetText(const std::string& text, const std::shared_ptr<engine::Sprite>& sprite,
                        bool stopOnMenuChange) {
    _stopOnMenuChange = stopOnMenuChange;
    if (_text != nullptr) _text->SetText(text);
    if (_image != nullptr) {
        // Without a sprite the image is switched off, so the icon of an earlier use does not
        // linger.
        _image->SetEnabled(sprite != nullptr);
        _image->sprite = sprite;
    }
}

void TextPopup::PlayAnimation() {
    // A pooled pop-up plays anew, animated or not.
    _isFinishedPlaying = false;
    // The built-in template sets no animator: there TextPopupRise does the moving, and only the
    // flag above matters.
    if (_animator == nullptr) return;
    _animator->SetTrigger(PopupTrigger());
}

void TextPopup::EndPopupAnimation() {
    AnimationComplete.Invoke(*this);
    _isFinishedPlaying = true;
}

void TextPopup::Create() {
    MonoPoolable::Create();
    // The count restarts with each use, so a menu request that arrives before this use's first
    // LateUpdate finds 0 and does not end the pop-up.
    _startFrameCount = 0;
    // Taken from the pool anew: not finished, whether or not an animator plays it.
    _isFinishedPlaying = false;
    // Create can run more than once on the same instance; _listening keeps it to one registration,
    // which Release undoes.
    if (RequestActiveMenuSignal && !_listening) {
        RequestActiveMenuSignal->Register(this, &TextPopup::OnRequestActiveMenu);
        _listening = true;
    }
}

void TextPopup::Release() {
    if (RequestActiveMenuSignal && _listening) {
        RequestActiveMenuSignal->UnRegister(this, &TextPopup::OnRequestActiveMenu);
        _listening = false;
    }
    MonoPoolable::Release();
}

void TextPopup::LateUpdate() {
    ++_startFrameCount;
}

void TextPopup::OnRequestActiveMenu(app::ScreenTransitionType, vireo::ScreenId, const void*) {
    if (_startFrameCount > 0 && _stopOnMenuChange) EndPopupAnimation();
}

void TextPopupAnimationEvent::PopupAnimationComplete() {
    // The animation may outlast the pop-up it points to, so the pointer is checked for a live
    // object as well as for null.
    if (_popup != nullptr && engine::IsAlive(_popup)) _popup->EndPopupAnimation();
}

void TextPopupRise::OnEnable() {
    // A reused part still holds the risen, faded pose of its last run; posing at once puts it back
    // at the bottom, opaque, before the first Update.
    _elapsed = 0.0f;
    Pose();
}

void TextPopupRise::Update() {
    _elapsed += engine::Time::UnscaledDeltaTime();
    Pose();
    if (_elapsed >= Seconds && _event != nullptr) _event->PopupAnimationComplete();
}

void TextPopupRise::Pose() {
    // The cap at 1 keeps a long frame from overshooting the rise or driving alpha below zero. At
    // 0.25 s, t is 0.25: the part is 15 units up with alpha 0.75.
    const float t = std::min(_elapsed / Seconds, 1.0f);
    GetTransform().SetLocalPosition({0.0f, RiseUnits * t, 0.0f});
    for (engine::ui::Graphic* graphic : {_label, _icon})
        if (graphic != nullptr) graphic->color.a = 1.0f - t;
}

const engine::Prefab& TextPopupTemplate() {
    static const engine::Prefab prefab("TextPopup", [](engine::GameObject& root) {
        engine::ui::EnsureRectTransform(root).SetSizeDelta({240.0f, 64.0f});
        auto& popup = root.AddComponent<TextPopup>();
        // The body is a child of its own because the factory places the root while the rise
        // overwrites the body's local position; on one object the two would fight.
        engine::GameObject& body = engine::GameObject::Create("Body");
        body.GetTransform().SetParent(&root.GetTransform(), false);
        engine::ui::EnsureRectTransform(body).SetSizeDelta({240.0f, 64.0f});
        engine::GameObject& label = engine::GameObject::Create("Amount");
        label.GetTransform().SetParent(&body.GetTransform(), false);
        engine::ui::EnsureRectTransform(label).SetSizeDelta({160.0f, 64.0f});
        auto& text = label.AddComponent<engine::ui::Text>();
        text.settings.font = engine::Font::Default();
        text.settings.fontSize = 40;
        text.settings.alignment = engine::TextAnchor::MiddleRight;
        text.color = {1.0f, 0.86f, 0.3f, 1.0f};
        engine::GameObject& icon = engine::GameObject::Create("Icon");
        icon.GetTransform().SetParent(&body.GetTransform(), false);
        icon.GetTransform().SetLocalPosition({110.0f, 0.0f, 0.0f});
        engine::ui::EnsureRectTransform(icon).SetSizeDelta({48.0f, 48.0f});
        auto& image = icon.AddComponent<engine::ui::Image>();
        popup._text = &text;
        popup._image = &image;
        auto& end = body.AddComponent<TextPopupAnimationEvent>();
        end._popup = &popup;
        auto& rise = body.AddComponent<TextPopupRise>();
        rise._event = &end;
        rise._label = &text;
        rise._icon = &image;
    });
    return prefab;
}

UITextPopFactory::UITextPopFactory(const engine::Prefab* prefab, engine::Transform* menuRoot, int initialSize,
                                   std::shared_ptr<app::RequestActiveMenuSignal> requestActiveMenu)
    : MonoFactory(prefab, initialSize),
      _menuRoot(menuRoot),
      _requestActiveMenu(std::move(requestActiveMenu)) {}

TextPopup* UITextPopFactory::Spawn() {
    TextPopup* popup = MonoFactory::Spawn();
    // The pool makes its copies without the signal: each gets it on its first use and listens from then on.
    if (popup != nullptr && !popup->RequestActiveMenuSignal && _requestActiveMenu) {
        // The signal must be set before Create, which registers only when it has one. Later spawns
        // of this copy skip the branch.
        popup->RequestActiveMenuSignal = _requestActiveMenu;
        popup->Create();
    }
    return popup;
}

void UITextPopFactory::CreateNewPopText(const std::string& text, engine::Vector3 spawnPosition,
                                        const std::shared_ptr<engine::Sprite>& sprite,
                                        bool closeOnMenuChange) {
    TextPopup* popup = Spawn();
    if (popup == nullptr) return;
    engine::Transform& transform = popup->Transform();
    if (_menuRoot != nullptr) transform.SetParent(_menuRoot, true);
    // Scale and position are set after the parent change, so whatever reparenting made of them is
    // overwritten.
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    // The handler needs its own token to remove itself, but Add returns it only once the handler
    // exists; the shared box is filled afterwards and read when the event fires. Without the
    // removal, a reused pop-up would gather one handler per use and be despawned several times.
    auto token = std::make_shared<engine::EventToken>();
    *token = popup->AnimationComplete.Add([this, token](TextPopup& done) {
        done.AnimationComplete.Remove(*token);
        Despawn(&done);
    });
    transform.SetPosition(spawnPosition);
    popup->SetText(text, sprite, closeOnMenuChange);
}

void TextPopupFactoryInstaller::InstallBindings(zarvo::IContainer& container) {
    if (_popupTemplate == nullptr) return;
    // Copied into locals so that the maker holds the two pointers and not the installer.
    const engine::Prefab* prefab = _popupTemplate;
    engine::Transform* root = _menuRoot;
    zarvo::BindMade<UITextPopFactory>(container, [prefab, root](zarvo::IContainer& c) {
        return std::make_shared<UITextPopFactory>(prefab, root, PoolSize,
                                                  c.Get<app::RequestActiveMenuSignal>());
    });
}

}  // namespace skyrend::hud
