#pragma once
// The "+amount" text with a currency icon that pops up where a reward comes from. Pop-ups are pooled under
// a menu root (UITextPopFactory, five made in advance); each plays its designer animation, whose last
// event ends it, and goes back to the pool. A pop-up made to close on a menu change ends at the first menu
// request after its first late frame. Main thread only.

#include <memory>
#include <string>

#include "app/audio/MusicSignals.h"
#include "effects/ParticleAttractor.h"
#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "foundation/di/Factories.h"
#include "foundation/di/Installers.h"

namespace engine {
class Animator;
namespace ui {
class Graphic;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace skyrend::hud {

class TextPopup : public zarvo::MonoPoolable {
public:
    // ---- designer references; each may be missing ----
    engine::Animator* _animator = nullptr;
    engine::ui::Text* _text = nullptr;
    engine::ui::Image* _image = nullptr;
    // Injected.
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;

    // Raised once per use when the animation ends (or the pop-up is cut short by a menu change).
    engine::Event<TextPopup&> AnimationComplete;
    bool IsFinishedPlaying() const { return _isFinishedPlaying; }

    void SetText(const std::string& text, const std::shared_ptr<engine::Sprite>& sprite,
                 bool stopOnMenuChange);
    void PlayAnimation();
    void EndPopupAnimation();

    void Create() override;
    void Release() override;

protected:
    void LateUpdate() override;

private:
    void OnRequestActiveMenu(app::ScreenTransitionType transition, vireo::ScreenId screen,
                             const void* context);

    bool _isFinishedPlaying = false;
    bool _stopOnMenuChange = false;
    bool _listening = false;
    int _startFrameCount = 0;
};

// On the pop-up's animated part: the animation's last event ends the pop-up.
class TextPopupAnimationEvent : public zarvo::ZarvoBehaviour {
public:
    TextPopup* _popup = nullptr;
    void PopupAnimationComplete();
};

// The game's own pop-up animation, on the pop-up's animated part: from its activation the part rises and
// its label and icon fade out over Seconds (unscaled: menus may pause the game), then the end event ends
// the pop-up.
class TextPopupRise final : public engine::MonoBehaviour {
public:
    static constexpr float Seconds = 1.0f;
    static constexpr float RiseUnits = 60.0f;

    TextPopupAnimationEvent* _event = nullptr;
    engine::ui::Graphic* _label = nullptr;
    engine::ui::Graphic* _icon = nullptr;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Pose();

    float _elapsed = 0.0f;
};

// The pop-up the menus scene pools: a "+amount" label beside the currency icon, animated by TextPopupRise.
const engine::Prefab& TextPopupTemplate();

class UITextPopFactory final : public zarvo::MonoFactory<TextPopup>, public presentation::IPopTextFactory {
public:
    UITextPopFactory(const engine::Prefab* prefab, engine::Transform* menuRoot, int initialSize,
                     std::shared_ptr<app::RequestActiveMenuSignal> requestActiveMenu);

    void CreateNewPopText(const std::string& text, engine::Vector3 spawnPosition,
                          const std::shared_ptr<engine::Sprite>& sprite, bool closeOnMenuChange) override;
    TextPopup* Spawn() override;

private:
    engine::Transform* _menuRoot;
    std::shared_ptr<app::RequestActiveMenuSignal> _requestActiveMenu;
};

class TextPopupFactoryInstaller final : public zarvo::MonoInstaller {
public:
    static constexpr int PoolSize = 5;
    // Designer data; without a template nothing is bound.
    const engine::Prefab* _popupTemplate = nullptr;
    engine::Transform* _menuRoot = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
