/*
 * Displays two readouts attached to a pawn. FuelGauge maps a fuel fraction to visibility, an
 * animator parameter, bar height and colour, with the colour shared between SetJetpacking and
 * SetFuel. PlayerChatUI uses one label for both messages and the typing indicator; a flag tells
 * which of them owns it, and a coroutine hides a message when its time is up.
 */
#include "hud/overlays/PlayerAttachments.h"

#include "engine/WaitInstructions.h"
#include "rendering/AnimationIDs.h"

namespace skyrend::hud {

namespace {

int PercentageParam() {
    static const int id = engine::Animator::StringToHash("Percentage");
    return id;
}

}  // namespace

void FuelGauge::Awake() {
    ZarvoBehaviour::Awake();
    if (_fuelOffset != nullptr)
        _fuelTransform = &_fuelOffset->GetTransform();
    else
        LogError("Fuel image not set!");
    if (_animator == nullptr) LogError("Animator not set!");
}

void FuelGauge::SetFuel(float fuel) {
    // Comes first because the animator is only written while the object is active in the
    // hierarchy.
    SetActive(fuel < 1.0f);
    if (_animator != nullptr && GetGameObject().ActiveInHierarchy())
        _animator->SetFloat(PercentageParam(), fuel);
    if (fuel == 0.0f && _fillGauge != nullptr) _fillGauge->color = _noFuelColor;
    // Fuel 0.4 gives a bar of 0.4 height. Exactly 0 is drawn at full height, as a bar scaled to 0
    // could not show the no-fuel colour.
    if (_fuelTransform != nullptr) _fuelTransform->SetLocalScale({1.0f, fuel == 0.0f ? 1.0f : fuel, 1.0f});
}

void FuelGauge::SetJetpacking(bool isJetpacking) {
    if (_fillGauge != nullptr) _fillGauge->color = isJetpacking ? _jetpackingColor : _defaultColor;
    if (_animator != nullptr) _animator->SetBool(presentation::AnimationIDs::Get().ActiveParam, isJetpacking);
}

void PlayerChatUI::SetText(const std::string& text, const engine::Color& textColor) {
    if (!IsActiveAndEnabled()) return;
    // Stops the previous message's timer, which would cut this one short: with texts at 0 s and 3
    // s, the label goes at 7 s, not at 4 s.
    if (_hideRoutine) _hideRoutine->Stop();
    _hideRoutine.reset();
    // Has to precede enabling the label, since ending the typing indicator disables it.
    SetTypingEffect(false);
    engine::ui::Text* label = _text.Get();
    if (label == nullptr) return;
    label->SetEnabled(true);
    label->SetText(text);
    label->color = {textColor.r, textColor.g, textColor.b, textColor.a};
    // Each new text stays for the full duration.
    _hideRoutine.emplace(ZarvoStartCoroutine(HideTextRoutine()));
}

engine::Routine PlayerChatUI::HideTextRoutine() {
    co_yield engine::WaitForSeconds{_displayDuration};
    // The label may have gone with its pawn meanwhile.
    if (engine::ui::Text* label = _text.Get()) label->SetEnabled(false);
}

void PlayerChatUI::SetTypingEffect(bool enabled) {
    if (engine::ui::Text* label = _text.Get()) {
        // Acts on changes only: a repeated false leaves a displayed message alone, because the
        // flag is already clear.
        if (enabled && !_typingTextEnabled) {
            label->SetEnabled(true);
            label->SetText(TypingText);
        } else if (!enabled && _typingTextEnabled) {
            label->SetEnabled(false);
        }
    }
    _typingTextEnabled = enabled;
}

void PlayerChatUI::SetActive(bool isVisible) {
    // Switches the label's object, while messages and typing switch the label component; text
    // shows only with both on.
    if (engine::ui::Text* label = _text.Get()) label->GetGameObject().SetActive(isVisible);
}

bool PlayerChatUI::IsActive() const {
    const engine::ui::Text* label = _text.Get();
    return label != nullptr && label->GetGameObject().ActiveSelf();
}

void PlayerChatUI::ClearChatUI() {
    engine::ui::Text* label = _text.Get();
    if (label == nullptr) return;
    label->SetText("");
    label->SetEnabled(false);
}

}  // namespace skyrend::hud
