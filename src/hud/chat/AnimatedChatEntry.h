#pragma once
// A chat row that shows a player's animated emoji: the owner's name and the emoji's still image.

#include <memory>
#include <string_view>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::hud {

// An emoji that a player can send; the row shows its default sprite.
struct AnimatedEmoji {
    int EmojiID = 0;
    std::shared_ptr<engine::Sprite> DefaultSprite;
};

class AnimatedChatEntry final : public zarvo::ZarvoBehaviour {
public:
    // Designer references, optional.
    engine::ui::Text* ChatText = nullptr;
    engine::ui::Image* Image = nullptr;

    // The name is player text: cut and escaped before it reaches the label.
    void InitEntry(std::shared_ptr<const AnimatedEmoji> animatedEmoji, float duration,
                   std::string_view ownerName, engine::Color textColor);

    float Duration() const { return _duration; }
    const AnimatedEmoji* Emoji() const { return _animatedEmoji.get(); }

private:
    std::shared_ptr<const AnimatedEmoji> _animatedEmoji;
    float _duration = 0.0f;
};

}  // namespace skyrend::hud
