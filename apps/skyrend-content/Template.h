#pragma once
// Templates in the generator's sources: a family's or a row's variables, and the substitution of
// "$name" (a whole string becomes the variable's value) and "{name}" (the variable's text inside a
// string) through a JSON value.

#include <string>

#include <nlohmann/json.hpp>

#include "Expression.h"

namespace skyrend::content {

// JSON values for text substitution, numbers also for expressions.
struct Scope {
    nlohmann::json values = nlohmann::json::object();
    Variables numbers;

    void Set(const std::string& name, const nlohmann::json& value) {
        values[name] = value;
        if (value.is_number()) {
            numbers[name] = value.get<double>();
        }
    }
};

// A string as it is, an integer without a fraction, anything else as JSON text.
std::string AsText(const nlohmann::json& value);
// The part of a static-data name after its first dot ("weapons/type.Typhoon" gives "Typhoon"); empty
// without a dot.
std::string AfterDot(const std::string& name);
// Unknown names are left as they are written.
nlohmann::json Substitute(const nlohmann::json& node, const Scope& scope);

}  // namespace skyrend::content
