#include "hud/overlay/ChargeIndicator.h"

#include <algorithm>

namespace skyrend::hud {

namespace {

void Tint(engine::ui::Image* image, engine::Color colour) {
    if (image == nullptr) return;
    image->color = {colour.r, colour.g, colour.b, image->color.a};
}

}  // namespace

void ChargeIndicator::SetFillAmount(float ratio) {
    const float fill = std::clamp(ratio, 0.0f, 1.0f);
    if (FillImage != nullptr) {
        FillImage->type = engine::ui::Image::Type::Filled;
        FillImage->fillMethod = engine::ui::Image::FillMethod::Radial360;
        FillImage->SetFillAmount(fill);
    }
    if (UseAnimator) {
        if (Animator != nullptr) Animator->SetFloat("Fill", fill);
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
    if (Animator != nullptr) Animator->SetBool("Pressed", pressed);
}

}  // namespace skyrend::hud
