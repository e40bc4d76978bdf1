#pragma once
// The game's typeface: content/Art/Fonts.json names a regular and a bold face of a free-licence family
// installed from the Debian archive and the family's licence text. They are published into the installed
// game's content folder as Fonts/Regular.ttf, Fonts/Bold.ttf and Fonts/LICENSE once every character of
// every language file (content/Localization/*.lang) has a glyph in the regular face.

#include <filesystem>

namespace skyrend::content {

// Throws ContentError naming the language, the term and the character when the face lacks a glyph for a
// character of a language file in `localization`, and naming the file when one does not read.
void CheckGlyphCoverage(const std::filesystem::path& localization, const std::filesystem::path& face);

// Checks the coverage, then copies the faces and the licence into `outRoot`/Offline/Fonts.
void BuildFonts(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

}  // namespace skyrend::content
