#pragma once
// A chat row that shows a player's animated emoji: the owner's name and the emoji's still image.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "hud/chat/ChatEntry.h"

namespace skyrend::hud {

// An emoji that a player can send; the row shows its default sprite, or its label where it has none.
struct AnimatedEmoji {
    int EmojiID = 0;
    std::shared_ptr<engine::Sprite> DefaultSprite;
    std::string Label;
};

// Finds a picture by atlas and sprite name; none where it has none.
using EmojiSprites =
    std::function<std::shared_ptr<engine::Sprite>(std::string_view atlas, std::string_view name)>;
// The chat's emojis in id order (ids from 1): each one's picture from `sprites` (its label without one).
std::vector<std::shared_ptr<const AnimatedEmoji>> ChatEmojis(const EmojiSprites& sprites);
// The emoji of `emojiID` among `emojis`; none for an id out of range.
std::shared_ptr<const AnimatedEmoji> ChatEmoji(
    const std::vector<std::shared_ptr<const AnimatedEmoji>>& emojis, std::int32_t emojiID);

// A history line of the chat: the same timer and display time as a text line.
class AnimatedChatEntry final : public ChatEntry {
public:
    // Designer references, optional.
    engine::ui::Image* Image = nullptr;
    engine::ui::Text* EmojiLabel = nullptr;  // the emoji's label, on the picture, while it has no sprite

    // The name is player text: cut and escaped before it reaches the label.
    void InitEntry(std::shared_ptr<const AnimatedEmoji> animatedEmoji, float duration,
                   std::string_view ownerName, engine::Color textColor);

    const AnimatedEmoji* Emoji() const { return _animatedEmoji.get(); }
    const std::shared_ptr<const AnimatedEmoji>& SharedEmoji() const { return _animatedEmoji; }
    const std::string& OwnerName() const { return _ownerName; }  // as it arrived

private:
    std::shared_ptr<const AnimatedEmoji> _animatedEmoji;
    std::string _ownerName;
};

}  // namespace skyrend::hud
