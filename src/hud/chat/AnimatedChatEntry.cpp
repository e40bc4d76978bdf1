/*
 * Fills a chat row from an emoji and its owner's name, and builds and searches the emoji list by
 * id. ChatEmojis puts id n at index n - 1, and ChatEmoji relies on that order.
 */
#include "hud/chat/AnimatedChatEntry.h"

#include <optional>

#include "foundation/util/PlayerText.h"
#include "hud/overlays/EmojiBubble.h"

namespace skyrend::hud {

void AnimatedChatEntry::InitEntry(std::shared_ptr<const AnimatedEmoji> animatedEmoji, float duration,
                                  std::string_view ownerName, engine::Color textColor) {
    _animatedEmoji = std::move(animatedEmoji);
    _ownerName = std::string(ownerName);
    // SetText leaves the timer at zero and stopped, so whoever fills the row has to resume it.
    SetText(zarvo::PlayerText::Name(ownerName) + ":", textColor, duration);
    const bool sprite = _animatedEmoji && _animatedEmoji->DefaultSprite;
    if (Image != nullptr && _animatedEmoji) Image->sprite = _animatedEmoji->DefaultSprite;
    // Emptied when there is a picture, so that a reused row does not keep its last label.
    if (EmojiLabel != nullptr) EmojiLabel->SetText(sprite || !_animatedEmoji ? "" : _animatedEmoji->Label);
}

std::vector<std::shared_ptr<const AnimatedEmoji>> ChatEmojis(const EmojiSprites& sprites) {
    std::vector<std::shared_ptr<const AnimatedEmoji>> made;
    // Ends at the first id without a label, so labelled ids must run on from 1 without a gap.
    for (std::int32_t id = 1; const std::optional<std::string_view> label = EmojiLabel(id); ++id) {
        std::shared_ptr<engine::Sprite> picture =
            sprites ? sprites(EmojiSpriteAtlas, EmojiSpriteNames[static_cast<std::size_t>(id) - 1]) : nullptr;
        made.push_back(std::make_shared<const AnimatedEmoji>(
            AnimatedEmoji{id, std::move(picture), std::string(*label)}));
    }
    return made;
}

std::shared_ptr<const AnimatedEmoji> ChatEmoji(
    const std::vector<std::shared_ptr<const AnimatedEmoji>>& emojis, std::int32_t emojiID) {
    // Tested before the cast, where 0 or a negative id would wrap. Of five emojis, id 5 gives
    // index 4 and id 6 gives none.
    if (emojiID < 1 || static_cast<std::size_t>(emojiID) > emojis.size()) return nullptr;
    return emojis[static_cast<std::size_t>(emojiID) - 1];
}

}  // namespace skyrend::hud
