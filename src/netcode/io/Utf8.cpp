/*
 * Checks and repairs UTF-8 through one decoder step that measures the sequence at a position.
 * Validation stops at the first ill-formed one, while measuring and appending share a single walk
 * that substitutes the replacement, which is why their lengths agree.
 */
#include "netcode/io/Utf8.h"

#include <cstdint>

namespace vireo::Utf8 {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `i`, or 0 with `consumed` set to the maximal ill-formed subpart.
std::size_t NextSequence(std::string_view s, std::size_t i, std::size_t& consumed) noexcept {
    const auto at = [&](std::size_t k) { return std::uint8_t(s[k]); };
    const std::uint8_t b0 = at(i);
    if (b0 < 0x80) return 1;
    std::size_t need = 0;
    // Bounds of the second byte only; some lead bytes narrow them to shut out overlong forms (E0,
    // F0), surrogates (ED) and values above U+10FFFF (F4). Later bytes use the full 80 to BF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        consumed = 1;
        return 0;
    }
    std::size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= s.size()) break;
        const std::uint8_t b = at(i + k);
        const std::uint8_t low = k == 1 ? lo : 0x80;
        const std::uint8_t high = k == 1 ? hi : 0xBF;
        if (b < low || b > high) break;
    }
    if (k > need) return need + 1;
    // Counts the lead and the continuation bytes accepted, not the byte that failed: E2 82 41
    // consumes 2, and 41 is then read as "A". It is at least 1, so the walk always advances.
    consumed = k;
    return 0;
}

template <class Sink>
void Walk(std::string_view s, Sink&& sink) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t consumed = 0;
        const std::size_t n = NextSequence(s, i, consumed);
        if (n > 0) {
            sink(s.substr(i, n));
            i += n;
        } else {
            sink(Replacement);
            i += consumed;
        }
    }
}

}  // namespace

bool IsValid(std::string_view bytes) noexcept {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t consumed = 0;
        const std::size_t n = NextSequence(bytes, i, consumed);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t SanitizedLength(std::string_view bytes) noexcept {
    std::size_t length = 0;
    Walk(bytes, [&](std::string_view piece) { length += piece.size(); });
    return length;
}

// `bytes` must not view `out` itself, since appending may move its storage.
void AppendSanitized(std::string_view bytes, std::string& out) {
    Walk(bytes, [&](std::string_view piece) { out.append(piece); });
}

}  // namespace vireo::Utf8
