/*
 * Writes a JSON value as text in one recursive pass that appends to a single string. Each
 * container is tried on one line first and opened out when it holds another container or its line
 * would be too wide. The recursion is told where the current line began and whether a comma will
 * follow, because both count towards the width.
 */
#include "ui/layout/UiLayoutFormat.h"

#include <algorithm>
#include <string_view>

namespace skyrend::ui {

namespace {

using Json = nlohmann::ordered_json;

std::size_t Columns(std::string_view text) {
    // UTF-8 continuation bytes start no character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void AppendKey(std::string& out, const std::string& key) {
    out += Json(key).dump();
    out += ": ";
}

// `value` (an array or object of scalars) on one line.
std::string OneLine(const Json& value) {
    std::string line(1, value.is_object() ? '{' : '[');
    for (auto member = value.begin(); member != value.end(); ++member) {
        if (member != value.begin()) line += ", ";
        if (value.is_object()) AppendKey(line, member.key());
        line += member.value().dump();
    }
    line += value.is_object() ? '}' : ']';
    return line;
}

// Appends `value` where its line (begun at out[lineStart], indented by `depth` steps) has come to;
// `comma`: a comma follows it on that line.
void Append(std::string& out, std::size_t lineStart, const Json& value, std::size_t depth, bool comma) {
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    // An empty container passes this test too, and the check below then keeps it on one line at
    // whatever width.
    if (std::none_of(value.begin(), value.end(), [](const Json& member) { return member.is_structured(); })) {
        const std::string line = OneLine(value);
        // What is already on the line counts as well: at depth 1, two spaces and the key "Size":
        // with its space take 10 columns, [600, 80] takes 9 and a comma 1, giving 20.
        const std::size_t width =
            Columns(std::string_view(out).substr(lineStart)) + Columns(line) + (comma ? 1 : 0);
        if (value.empty() || width <= UiJsonLineWidth) {
            out += line;
            return;
        }
    }
    out += value.is_object() ? '{' : '[';
    for (auto member = value.begin(); member != value.end();) {
        out += '\n';
        // Taken after the newline, so the nested call measures only its own line.
        const std::size_t start = out.size();
        out.append(2 * (depth + 1), ' ');
        if (value.is_object()) AppendKey(out, member.key());
        const Json& item = member.value();
        // Advancing before the recursive call tells it whether a comma follows; item still refers
        // to the member just passed.
        const bool more = ++member != value.end();
        Append(out, start, item, depth + 1, more);
        if (more) out += ',';
    }
    out += '\n';
    out.append(2 * depth, ' ');
    out += value.is_object() ? '}' : ']';
}

}  // namespace

std::string FormatUiJson(const nlohmann::ordered_json& document) {
    std::string out;
    Append(out, 0, document, 0, false);
    out += '\n';
    return out;
}

}  // namespace skyrend::ui
