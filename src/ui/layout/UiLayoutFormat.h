#pragma once
// The one written form of the screen layouts and the tables beside them (content/Ui/*.json), so a diff of
// a layout shows what changed. Engine-free: the content tool formats and checks the files with it, and it
// writes any JSON document.
//
// Every array and object, the document's own included, is written by one rule:
// - one whose members are all scalars (numbers, strings, bools, null) goes on one line,
//   `"AnchorMin": [0.5, 1]`, `{"$type": "Image", "Style": "Popup"}`, when that line, counted with its
//   indentation, its key and the comma after it, is at most UiJsonLineWidth characters (UTF-8 code
//   points); an empty one always does;
// - any other has one member per line, indented two spaces more than the line it opens on, and closes on
//   a line of its own at that line's indentation.
// Keys keep the document's order (parse with nlohmann::ordered_json); scalars are written as nlohmann's
// dump() writes them, so no value changes; on one line members are separated by ", " and a key is followed
// by ": " everywhere. The text ends with one newline. The form depends only on the document's value, so
// formatting a formatted text gives it back unchanged.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace skyrend::ui {

inline constexpr std::size_t UiJsonLineWidth = 110;

std::string FormatUiJson(const nlohmann::ordered_json& document);

}  // namespace skyrend::ui
