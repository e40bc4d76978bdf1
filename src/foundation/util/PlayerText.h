#pragma once
// Player-supplied text (names, clan tags, chat lines) with one pair of limits for every place that shows or
// relays it: cut on a code-point boundary, and for labels made inert as markup, so that a name or a line is
// shown as typed and never styles, resizes or hides the rest of a label.

#include <cstddef>
#include <string>
#include <string_view>

namespace zarvo {

struct PlayerText {
    static constexpr std::size_t NameMaxChars = 32;
    // The room relays no longer line, so no view needs to show one.
    static constexpr std::size_t ChatMaxChars = 80;

    // At most `maxChars` code points; ill-formed bytes read as U+FFFD.
    static std::string Cap(std::string_view text, std::size_t maxChars);
    // Capped and escaped, for a label.
    static std::string Name(std::string_view name);
    static std::string Chat(std::string_view line);
};

}  // namespace zarvo
