/*
 * Splits the text at line breaks, converts each line to code points, lets FriBidi reorder it and
 * encodes it back to UTF-8. The whole text is validated first, and a single failing line leaves
 * the caller without any result.
 */
#include "localization/package/RightToLeft.h"

#include <fribidi.h>

#include <vector>

#include "localization/package/Utf8Validation.h"

namespace skyrend::localization {

namespace {

std::optional<std::string> LineToDisplayOrder(std::string_view line) {
    if (line.empty()) return std::string{};
    // A character takes at least one byte, so the byte count is enough room for the code points.
    std::vector<FriBidiChar> logical(line.size());
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()), logical.data());
    std::vector<FriBidiChar> visual(static_cast<std::size_t>(length) + 1);
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr) == 0) {
        return std::nullopt;
    }
    // Four bytes per character at most, and the terminator FriBidi writes.
    std::string out(static_cast<std::size_t>(length) * 4 + 1, '\0');
    const FriBidiStrIndex bytes =
        fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), length, out.data());
    // Cuts the buffer to the bytes written, removing the spare room and the terminator.
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

}  // namespace

std::optional<std::string> ToDisplayOrder(std::string_view logical) {
    if (!IsValidUtf8(logical)) return std::nullopt;
    std::string display;
    display.reserve(logical.size());
    std::size_t start = 0;
    // Runs once more after a final line break, so "a\n" keeps its break and an empty text yields
    // an empty result.
    while (true) {
        const std::size_t end = logical.find('\n', start);
        const auto line =
            LineToDisplayOrder(logical.substr(start, end == std::string_view::npos ? end : end - start));
        if (!line) return std::nullopt;
        display += *line;
        if (end == std::string_view::npos) break;
        display += '\n';
        start = end + 1;
    }
    return display;
}

}  // namespace skyrend::localization
