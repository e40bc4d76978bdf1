/*
 * Caps the text before escaping it, so the cap counts the player's own characters and cannot cut
 * an escape in half.
 */
#include "presentation/pawns/PlayerText.h"

#include "engine/text/TextLayout.h"

namespace skyrend::presentation {

std::string ShownPlayerName(std::string_view name) {
    return engine::EscapeMarkup(engine::CapPlayerText(name, MaxShownNameChars));
}

std::string ShownChatLine(std::string_view line) {
    return engine::EscapeMarkup(engine::CapPlayerText(line, MaxShownChatChars));
}

}  // namespace skyrend::presentation
