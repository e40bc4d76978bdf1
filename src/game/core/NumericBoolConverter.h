#pragma once
// Reads a boolean written as 1/0 (number or text, surrounding blanks and case ignored) or as an ordinary JSON
// boolean. Read only: writing is never done through it.

#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

namespace skyrend::game {

class NumericBoolConverter {
public:
    static bool CanConvert(const std::type_info& type) noexcept { return type == typeid(bool); }
    static constexpr bool CanWrite = false;

    // Throws std::invalid_argument for a value that is not a boolean in any of those forms (null included).
    static bool ReadJson(const nlohmann::json& token);
};

}  // namespace skyrend::game
