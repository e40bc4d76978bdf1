#pragma once
// Conversion between the UTF-8 texts the code works with and the UTF-16 units that disconnect
// reasons carry on the wire. Malformed input in either direction becomes U+FFFD; nothing throws.

#include <string>
#include <string_view>

namespace vireo::connection {

std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

}  // namespace vireo::connection
