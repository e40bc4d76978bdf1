/*
 * Turns a JSON token into a boolean by its type, normalizing text first and throwing for whatever
 * does not fit.
 */
#include "game/core/NumericBoolConverter.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace skyrend::game {

namespace {

std::string TrimmedLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Taking unsigned char matters: isspace is undefined for negative char values other than EOF.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For blank or empty text the forward search stops at the end and the backward one at the
    // beginning, so first is not before last and the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

[[noreturn]] void ThrowNotBool(const nlohmann::json& token) {
    throw std::invalid_argument("Cannot read " + token.dump() + " as a boolean");
}

}  // namespace

bool NumericBoolConverter::ReadJson(const nlohmann::json& token) {
    if (token.is_boolean()) return token.get<bool>();
    if (token.is_number()) {
        // Numbers are tested against zero, not against 1, so 0.5, 2 and -1 all read as true.
        if (token.is_number_float()) return token.get<double>() != 0.0;
        return token.is_number_unsigned() ? token.get<std::uint64_t>() != 0 : token.get<std::int64_t>() != 0;
    }
    if (!token.is_string()) ThrowNotBool(token);
    const std::string text = TrimmedLower(token.get<std::string>());
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    ThrowNotBool(token);
}

}  // namespace skyrend::game
