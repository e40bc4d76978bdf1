#pragma once

#include <filesystem>

namespace skyrend::content {

// Checks the menus' tutorial list, Data/MenuTutorials.json, with the client's own reader: every record's
// fields, script and screen, unique names and replay links that end. Throws ContentError naming the record.
// The list ships as it is; a content folder without one passes.
void CheckMenuTutorials(const std::filesystem::path& contentRoot);

}  // namespace skyrend::content
