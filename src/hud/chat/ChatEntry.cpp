#include "hud/chat/ChatEntry.h"

#include "engine/Time.h"

namespace skyrend::hud {

void ChatEntry::SetText(std::string text, engine::Color colour, float duration) {
    _duration = duration;
    if (ChatText != nullptr) {
        ChatText->SetText(std::move(text));
        ChatText->color = colour;
    }
    Display(duration > 0.0f);
    ResetTimer();
}

void ChatEntry::Update() {
    Advance(engine::Time::DeltaTime());
}

void ChatEntry::Advance(float deltaTime) {
    if (!_runTimer) return;
    if (_timer <= _duration) {
        _timer += deltaTime;
        return;
    }
    Display(false);
    _runTimer = false;
}

}  // namespace skyrend::hud
