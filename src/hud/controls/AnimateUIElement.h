#pragma once
// The base of UI elements that enter and leave the screen by their own scale, fade and position tweens,
// advanced every rendered frame on scaled time. A tween's value is written only while it runs: on the
// frame it ends its exact end value is not written, and the end shows only through the fade's completion
// (which hides an element whose fade ended at 0).

#include <memory>
#include <optional>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/Easing.h"
#include "foundation/util/ITween.h"

namespace skyrend::hud {

class AnimateUIElement : public zarvo::ZarvoBehaviour,
                         public zarvo::IPullInject,
                         public zarvo::IInitialize,
                         public zarvo::ITickable {
public:
    static constexpr float EnterDuration = 1.0f;

    // Designer reference.
    engine::ui::CanvasGroup* CanvasGroup = nullptr;

    // Injected (each element its own); any may be missing.
    std::shared_ptr<zarvo::ITween<engine::Vector3>> ScaleTween;
    std::shared_ptr<zarvo::ITween<float>> Fade;
    std::shared_ptr<zarvo::ITween<engine::Vector3>> PositionTween;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Tick() override;

    virtual bool Visible() const { return _show; }
    virtual void Activate(bool show) { _show = show; }
    // Scales from `startScale` to `endScale` over one second, cubic-out, whatever the time and easing.
    void Enter(engine::Vector3 startScale, engine::Vector3 endScale, float time, zarvo::EasingTypes type);
    virtual void Exit(engine::Vector3 position, engine::Vector3 scale, float time, zarvo::EasingTypes type);

    void Scale(engine::Vector3 from, engine::Vector3 to, float time, zarvo::EasingTypes type);
    void Alpha(float from, float to, float time, zarvo::EasingTypes type);
    void Position(engine::Vector3 from, engine::Vector3 to, float time, zarvo::EasingTypes type);
    void StopTweens();
    bool IsAnimating() const;
    void OnFadeComplete();

    engine::Vector3 StartingPosition() const { return _startingPosition; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::Vector3 _startingPosition{};
    bool _show = false;
    std::optional<zarvo::ITween<void>::CompleteToken> _fadeToken;
};

}  // namespace skyrend::hud
