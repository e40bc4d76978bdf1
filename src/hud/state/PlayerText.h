#pragma once
// Player-supplied text as the HUD shows it: cut to its cap on a code-point boundary, then made inert as
// markup, so that a name or a chat line is shown as typed and never styles the rest of a label.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text/TextLayout.h"
#include "game/server/RoomChat.h"

namespace skyrend::hud {

struct PlayerText {
    static constexpr std::size_t NameMaxChars = 32;
    static constexpr std::size_t ChatMaxChars = game::RoomChat::MaxMessageSize;

    static std::string Name(std::string_view name) {
        return engine::EscapeMarkup(engine::CapPlayerText(name, NameMaxChars));
    }
    static std::string Chat(std::string_view line) {
        return engine::EscapeMarkup(engine::CapPlayerText(line, ChatMaxChars));
    }
};

}  // namespace skyrend::hud
