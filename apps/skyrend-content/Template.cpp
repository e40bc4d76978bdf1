/*
 * Fills templates by walking a JSON value recursively and returning a new one, with strings
 * replaced from a Scope and other scalars copied as they are. The source node is never changed, so
 * one template can serve many scopes.
 */
#include "Template.h"

namespace skyrend::content {

using nlohmann::json;

std::string AfterDot(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string AsText(const json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<long long>());
    }
    return value.dump();
}

json Substitute(const json& node, const Scope& scope) {
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        // A whole "$name" string takes the value with its JSON type: with count = 3, "$count"
        // becomes the number 3, while "{count}" becomes the text "3".
        if (text.size() > 1 && text[0] == '$' && scope.values.contains(text.substr(1))) {
            return scope.values.at(text.substr(1));
        }
        std::string out;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t close = text[at] == '{' ? text.find('}', at) : std::string::npos;
            // An unknown or unclosed brace is copied one character at a time. Inserted text is not
            // scanned again, so a value holding "{x}" stays as it is.
            if (close != std::string::npos && scope.values.contains(text.substr(at + 1, close - at - 1))) {
                out += AsText(scope.values.at(text.substr(at + 1, close - at - 1)));
                at = close + 1;
            } else {
                out += text[at++];
            }
        }
        return out;
    }
    if (node.is_array()) {
        json out = json::array();
        for (const json& item : node) {
            out.push_back(Substitute(item, scope));
        }
        return out;
    }
    if (node.is_object()) {
        json out = json::object();
        for (const auto& [key, value] : node.items()) {
            // Only values are substituted; keys are kept as written.
            out[key] = Substitute(value, scope);
        }
        return out;
    }
    return node;
}

}  // namespace skyrend::content
