#pragma once

#include <filesystem>

namespace skyrend::content {

// Checks every screen layout of content/Ui against its component table: structure, fields, and that
// each sprite (in the generated atlases under outRoot/Art), term (content/Localization/Keys.txt) and
// layout it names exists. Throws ContentError naming the file. The layouts ship as they are.
void CheckUiLayouts(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

}  // namespace skyrend::content
