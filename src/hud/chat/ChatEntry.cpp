/*
 * Sets a line's text, fits its plate and hides it when its time is up. SetText leaves the timer at
 * zero and stopped; once it is resumed, Update feeds it through Advance.
 */
#include "hud/chat/ChatEntry.h"

#include <algorithm>

#include "engine/Time.h"

namespace skyrend::hud {

void ChatEntry::SetText(std::string text, engine::Color colour, float duration) {
    _duration = duration;
    if (ChatText != nullptr) {
        ChatText->SetText(std::move(text));
        ChatText->color = colour;
    }
    FitPlate();
    Display(duration > 0.0f);
    ResetTimer();
}

void ChatEntry::FitPlate() {
    if (Plate == nullptr || ChatText == nullptr) return;
    engine::ui::RectTransform* text = ChatText->GetGameObject().GetComponent<engine::ui::RectTransform>();
    const float room = text != nullptr ? text->GetRect().width : 0.0f;
    // With 8 of padding a side, a 120 wide text in a room of 300 gets a plate of 136, and a 400
    // wide one 316.
    const float width = ChatText->GetText().empty() ? 0.0f : std::min(ChatText->GetPreferredSize().x, room);
    Plate->SetSizeDelta({width + 2.0f * PlatePadding, Plate->GetSizeDelta().y});
    Plate->GetGameObject().SetActive(width > 0.0f);
}

void ChatEntry::Update() {
    Advance(engine::Time::DeltaTime());
}

void ChatEntry::Advance(float deltaTime) {
    if (!_runTimer) return;
    // Tested before adding, so the frame that passes the duration still shows the line and the
    // next one hides it.
    if (_timer <= _duration) {
        _timer += deltaTime;
        return;
    }
    Display(false);
    _runTimer = false;
}

}  // namespace skyrend::hud
