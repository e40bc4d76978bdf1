#pragma once
// Where a pilot's squad emoji bubble rides: the object it is made under and the slot that keeps it with the
// pilot (the pilot clears it when it dies). The pawn facade implements it; the HUD finds it on a pawn of the
// client's pawn model.

#include "engine/Transform.h"
#include "presentation/pawns/IPawnView.h"

namespace skyrend::presentation {

class IEmojiBubbleHost {
public:
    virtual ~IEmojiBubbleHost() = default;
    virtual engine::Transform& EmojiAnchor() = 0;
    // The pilot's bubble; none before its first emoji.
    virtual IEmojiChatBubble*& EmojiBubbleSlot() = 0;
};

}  // namespace skyrend::presentation
