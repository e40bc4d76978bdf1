#pragma once
// UTF-8 well-formedness (no overlong forms, no surrogates, nothing above U+10FFFF).

#include <string_view>

namespace skyrend::localization {

bool IsValidUtf8(std::string_view text) noexcept;

}  // namespace skyrend::localization
