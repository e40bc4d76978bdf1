/*
 * Plays a UI element's entrance and exit through three injected tweens. Enter and Exit only start
 * tweens; Tick then advances them and copies the running values to the transform, the canvas group
 * and the anchored position. When the fade completes, its callback settles the shown flag from the
 * final alpha. Awake has to run before Enter or Exit, because both work from the resting position
 * it captures.
 */
#include "hud/controls/AnimateUIElement.h"

#include "engine/GameObject.h"
#include "foundation/di/IContainer.h"

namespace skyrend::hud {

namespace {

template <class T>
bool Running(const std::shared_ptr<zarvo::ITween<T>>& tween) {
    return tween && tween->State() == zarvo::TweenState::Running;
}

}  // namespace

void AnimateUIElement::Awake() {
    ZarvoBehaviour::Awake();
    _rectTransform = GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Without a RectTransform the starting position stays zero, and Enter then places the element
    // at its local origin.
    if (_rectTransform != nullptr) {
        const engine::Vector2 anchored = _rectTransform->GetAnchoredPosition();
        _startingPosition = {anchored.x, anchored.y, 0.0f};
    }
    Activate(false);
}

void AnimateUIElement::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    StopTweens();
    // The callback captures `this`, while the tween is shared and may outlive the element, so the
    // registration is taken back here.
    if (Fade && _fadeToken) Fade->RemoveComplete(*_fadeToken);
    _fadeToken.reset();
}

void AnimateUIElement::PullInject(zarvo::IContainer& c) {
    // Scale and position request the same type and need two separate instances: on a shared one,
    // starting the position tween would replace the scale.
    ScaleTween = c.Get<zarvo::ITween<engine::Vector3>>();
    Fade = c.Get<zarvo::ITween<float>>();
    PositionTween = c.Get<zarvo::ITween<engine::Vector3>>();
}

void AnimateUIElement::Initialize() {
    const std::string& name = GetGameObject().GetName();
    if (!ScaleTween) LogError("Scale tween not found! GameObject: {0}", name);
    if (Fade) {
        _fadeToken = Fade->AddComplete([this] { OnFadeComplete(); });
    } else {
        LogError("Fade out not found! GameObject: {0}", name);
    }
    if (!PositionTween) LogError("Position tween not found! GameObject: {0}", name);
}

void AnimateUIElement::Tick() {
    // Tweens are not advanced while the element is inactive or disabled, so an animation resumes
    // where it stood.
    if (!IsActiveAndEnabled()) return;
    if (ScaleTween) ScaleTween->Update(false);
    if (Fade) Fade->Update(false);
    if (PositionTween) PositionTween->Update(false);
    // Only running tweens are written: a tween that ended this frame keeps its last running value.
    if (Running(ScaleTween)) GetTransform().SetLocalScale(ScaleTween->Value());
    if (Running(Fade) && CanvasGroup != nullptr) CanvasGroup->alpha = Fade->Value();
    if (Running(PositionTween) && _rectTransform != nullptr) {
        const engine::Vector3 position = PositionTween->Value();
        _rectTransform->SetAnchoredPosition({position.x, position.y});
    }
}

void AnimateUIElement::Scale(engine::Vector3 from, engine::Vector3 to, float time, zarvo::EasingTypes type) {
    if (ScaleTween) ScaleTween->Start(from, to, type, time);
}

void AnimateUIElement::Alpha(float from, float to, float time, zarvo::EasingTypes type) {
    if (Fade) Fade->Start(from, to, type, time);
}

void AnimateUIElement::Position(engine::Vector3 from, engine::Vector3 to, float time,
                                zarvo::EasingTypes type) {
    if (PositionTween) PositionTween->Start(from, to, type, time);
}

void AnimateUIElement::Enter(engine::Vector3 startScale, engine::Vector3 endScale, float,
                             zarvo::EasingTypes) {
    if (!IsActiveAndEnabled()) return;
    if (CanvasGroup != nullptr) CanvasGroup->alpha = 1.0f;
    Activate(true);
    // Back to where the exit moved it from: the layout keeps the anchored position, not a local one.
    if (_rectTransform != nullptr) {
        _rectTransform->SetAnchoredPosition({_startingPosition.x, _startingPosition.y});
    } else {
        GetTransform().SetLocalPosition(_startingPosition);
    }
    // The caller's time and easing are ignored in favour of the fixed entrance.
    Scale(startScale, endScale, EnterDuration, zarvo::EasingTypes::CubicOut);
}

void AnimateUIElement::Exit(engine::Vector3 position, engine::Vector3 scale, float time,
                            zarvo::EasingTypes type) {
    if (!IsActiveAndEnabled()) return;
    Scale({1.0f, 1.0f, 1.0f}, scale, time, type);
    Alpha(1.0f, 0.0f, time, type);
    // `position` is an offset from the resting place, not a target: from (100, 50) an offset of
    // (0, -200) ends at (100, -150).
    Position(_startingPosition, _startingPosition + position, time, type);
}

void AnimateUIElement::StopTweens() {
    if (Running(ScaleTween)) ScaleTween->Stop();
    if (Running(Fade)) Fade->Stop();
    if (Running(PositionTween)) PositionTween->Stop();
}

bool AnimateUIElement::IsAnimating() const {
    // Reports false unless all three tweens are present, even if one of them is running.
    if (!ScaleTween || !Fade || !PositionTween) return false;
    return Running(ScaleTween) || Running(Fade) || Running(PositionTween);
}

void AnimateUIElement::OnFadeComplete() {
    // A fade that ends at any alpha other than 0 marks the element shown, so Alpha can also be
    // used to fade in.
    Activate(Fade && Fade->Value() != 0.0f);
}

}  // namespace skyrend::hud
