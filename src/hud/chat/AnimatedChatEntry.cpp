#include "hud/chat/AnimatedChatEntry.h"

#include "foundation/util/PlayerText.h"

namespace skyrend::hud {

void AnimatedChatEntry::InitEntry(std::shared_ptr<const AnimatedEmoji> animatedEmoji, float duration,
                                  std::string_view ownerName, engine::Color textColor) {
    _animatedEmoji = std::move(animatedEmoji);
    _ownerName = std::string(ownerName);
    SetText(zarvo::PlayerText::Name(ownerName) + ":", textColor, duration);
    const bool sprite = _animatedEmoji && _animatedEmoji->DefaultSprite;
    if (Image != nullptr && _animatedEmoji) Image->sprite = _animatedEmoji->DefaultSprite;
    if (EmojiLabel != nullptr) EmojiLabel->SetText(sprite || !_animatedEmoji ? "" : _animatedEmoji->Label);
}

}  // namespace skyrend::hud
