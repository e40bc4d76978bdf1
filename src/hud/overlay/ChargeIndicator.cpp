#include "hud/overlay/ChargeIndicator.h"

#include <algorithm>

namespace skyrend::hud {

namespace {

// A missing image is left out: the composed gauges tint their fill alone, over a backing of their own colour.
void Tint(engine::ui::Image* image, engine::Color colour) {
    if (image != nullptr) image->color = {colour.r, colour.g, colour.b, image->color.a};
}

}  // namespace

void ChargeIndicator::SetFillAmount(float ratio) {
    if (FillImage != nullptr) {
        // A designer's own fill method stays; a plain image becomes a full-circle fill.
        if (FillImage->type != engine::ui::Image::Type::Filled) {
            FillImage->type = engine::ui::Image::Type::Filled;
            FillImage->fillMethod = engine::ui::Image::FillMethod::Radial360;
        }
        FillImage->SetFillAmount(std::clamp(ratio, 0.0f, 1.0f));
    }
    if (UseAnimator && Animator != nullptr && IsActiveAndEnabled()) {
        Animator->SetFloat("Fill", ratio);
        return;
    }
    const engine::Color colour = ratio >= 1.0f ? FullColor : RechargeColor;
    Tint(FillImage, colour);
    Tint(BackgroundImage, colour);
}

void ChargeIndicator::SetEnabled(bool enabled) {
    if (Animator != nullptr && IsActiveAndEnabled()) Animator->SetBool("Enabled", enabled);
}

void ChargeIndicator::SetPressed(bool pressed) {
    if (Animator != nullptr && IsActiveAndEnabled()) Animator->SetBool("Pressed", pressed);
}

}  // namespace skyrend::hud
