#pragma once
// UTF-8 as the bit stream carries it: text goes out and comes in as well-formed UTF-8, and every ill-formed
// sequence becomes U+FFFD (one replacement per maximal ill-formed subpart), on both the writing and the
// reading side, so a byte count measured before writing always equals the bytes written.

#include <cstddef>
#include <string>
#include <string_view>

namespace vireo::Utf8 {

bool IsValid(std::string_view bytes) noexcept;
// Length of `bytes` after replacement of ill-formed sequences.
std::size_t SanitizedLength(std::string_view bytes) noexcept;
// Appends `bytes` to `out` with ill-formed sequences replaced.
void AppendSanitized(std::string_view bytes, std::string& out);

}  // namespace vireo::Utf8
