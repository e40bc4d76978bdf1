#pragma once

#include <filesystem>
#include <vector>

namespace skyrend::content {

// Checks every screen layout of content/Ui against its component table: structure, fields, and that
// each sprite (in the generated atlases under outRoot/Art), term (content/Localization/Keys.txt) and
// layout it names exists. Throws ContentError naming the file. The layouts ship as they are.
void CheckUiLayouts(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

// The layout form (ui/layout/UiLayoutFormat.h) over every *.json file of `folder` (content/Ui: the layouts,
// Skin.json and Components.json). Every file is read before any is written: one that is not JSON, or gives
// a key twice in one object (formatting would drop one), throws ContentError naming it, and no file changes.
// UnformattedUiFiles: the files not in the form, sorted. FormatUiFiles rewrites those and returns them.
std::vector<std::filesystem::path> UnformattedUiFiles(const std::filesystem::path& folder);
std::vector<std::filesystem::path> FormatUiFiles(const std::filesystem::path& folder);

}  // namespace skyrend::content
