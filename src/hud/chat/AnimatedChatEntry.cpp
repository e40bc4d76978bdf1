#include "hud/chat/AnimatedChatEntry.h"

#include "foundation/util/PlayerText.h"

namespace skyrend::hud {

void AnimatedChatEntry::InitEntry(std::shared_ptr<const AnimatedEmoji> animatedEmoji, float duration,
                                  std::string_view ownerName, engine::Color textColor) {
    _animatedEmoji = std::move(animatedEmoji);
    _duration = duration;
    if (ChatText != nullptr) {
        ChatText->SetText(zarvo::PlayerText::Name(ownerName) + ":");
        ChatText->color = textColor;
    }
    if (Image != nullptr && _animatedEmoji) Image->sprite = _animatedEmoji->DefaultSprite;
}

}  // namespace skyrend::hud
