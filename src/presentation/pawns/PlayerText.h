#pragma once
// Player-supplied text (names, chat lines) as the presentation shows it: capped on receipt and made inert
// as markup, so that no player can style, resize or hide text through a name or a line of chat.

#include <cstddef>
#include <string>
#include <string_view>

namespace skyrend::presentation {

inline constexpr std::size_t MaxShownNameChars = 24;
inline constexpr std::size_t MaxShownChatChars = 120;

std::string ShownPlayerName(std::string_view name);
std::string ShownChatLine(std::string_view line);

}  // namespace skyrend::presentation
