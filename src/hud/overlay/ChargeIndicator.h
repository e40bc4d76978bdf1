#pragma once
// The round weapon and dodge gauge: a radial fill over a backing, tinted with its full colour once
// full and its recharge colour while filling (alpha kept), or, set to use its animator, driven through the
// animator's "Fill" while it is active and enabled (tinted otherwise). "Enabled" and "Pressed" reach the
// animator only while the gauge is active and enabled.

#include "engine/Color.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/overlays/HUDView.h"

namespace skyrend::hud {

class ChargeIndicator final : public zarvo::ZarvoBehaviour, public IChargeGauge {
public:
    // Designer references and values.
    engine::ui::Image* FillImage = nullptr;
    engine::ui::Image* BackgroundImage = nullptr;
    engine::Animator* Animator = nullptr;
    bool UseAnimator = false;
    engine::Color FullColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color RechargeColor{0.55f, 0.55f, 0.6f, 1.0f};

    // The fill image shows the ratio clamped to 0..1; the animator's "Fill" takes it as it is.
    void SetFillAmount(float ratio) override;
    void SetEnabled(bool enabled) override;
    // The animator's "Pressed" while a finger is on the gauge's fire stick.
    void SetPressed(bool pressed);
    bool IsFull() const { return FillImage != nullptr && FillImage->GetFillAmount() == 1.0f; }
};

}  // namespace skyrend::hud
