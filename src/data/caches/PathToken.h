#pragma once
// One token of an inventory-update path: a plain key ("amount") or an element selector ("weapons(12)").

#include <cstdint>
#include <optional>
#include <string>

namespace skyrend::data {

struct PathToken {
    // The key; for a selector the text before its last "(" (absent when it could not be parsed).
    std::optional<std::string> Identifier;
    bool IsArray = false;
    // A selector's element id: -1 when its text is not a 32-bit number; 0 for a plain key.
    std::int32_t Id = 0;

    friend bool operator==(const PathToken&, const PathToken&) = default;
};

}  // namespace skyrend::data
