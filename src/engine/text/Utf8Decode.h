#pragma once
// UTF-8 reading shared by the text engine's parser, escaping and layout.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::detail {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `at`, advancing `at` past it. A malformed sequence (bad lead or
// continuation, overlong form, surrogate, above U+10FFFF) reads as U+FFFD and advances one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& at);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine::detail
