#pragma once
// Reorders right-to-left text (UTF-8, logical order) into display order with the Unicode
// bidirectional algorithm (FriBidi): runs of digits and left-to-right words keep their reading
// order, mirrored characters such as brackets are mirrored, Arabic letters are shaped. Each line
// is its own paragraph with a right-to-left base direction; lines are never wrapped.

#include <optional>
#include <string>
#include <string_view>

namespace skyrend::localization {

// None when `logical` is not valid UTF-8.
std::optional<std::string> ToDisplayOrder(std::string_view logical);

}  // namespace skyrend::localization
